#pragma once

#include "filtering/caseorder.h"

#include <QObject>
#include <QPointer>

#include <array>

class CaseSession;
class QAction;
class QActionGroup;
class QHeaderView;
class QWidget;
namespace actions {
class Registry;
}

// "Ver → Ordenar casos por": the order of the case table's rows (the database's, relevance to
// the query over the text, date, caption, country, ID) and its direction. The menu shows the
// session's order, offers relevance only while a query over the text has words, and the table's
// header marks the column the order follows. The order itself is the session's.
class OrderController : public QObject {
    Q_OBJECT
public:
    // Does the work of registry's order actions; header: the case table's.
    OrderController(QWidget &window, actions::Registry &registry, QHeaderView &header);

    // The session whose cases are ordered from now on (null: none).
    void follow(CaseSession *session);
    // Orders the session's cases (what the menu's entries do).
    void choose(const CaseOrder &order);

    QAction *keyAction(CaseOrder::Key key) const { return keys_[size_t(key)]; }
    QAction *directionAction(bool descending) const { return directions_[descending ? 1 : 0]; }

private:
    // The menu and the header as the session's order and query are now.
    void show();

    QWidget &window_;
    QHeaderView &header_;
    QPointer<CaseSession> session_;
    std::array<QAction *, caseorder::kKeyCount> keys_ {};
    std::array<QAction *, 2> directions_ {};
    bool marking_ = false; // while the header's mark is set here
};
