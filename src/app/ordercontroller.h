#pragma once

#include "filtering/caseorder.h"

#include <QObject>
#include <QPointer>

#include <array>

class CaseSession;
class QAction;
class QActionGroup;
class BackgroundTask;
class QHeaderView;
class QStatusBar;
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
    // Does the work of registry's order actions; header: the case table's; bar: where the
    // reading of an order's key for the first time shows its progress.
    OrderController(
        QWidget &window, actions::Registry &registry, QHeaderView &header, QStatusBar &bar);

    // The session whose cases are ordered from now on (null: none).
    void follow(CaseSession *session);
    // Orders the session's cases (what the menu's entries do): at once when the order's key was
    // read before, otherwise once a worker thread has read and sorted every case's key.
    void choose(const CaseOrder &order);
    // Whether an order's key is being read.
    bool working() const { return !working_.isNull(); }

    QAction *keyAction(CaseOrder::Key key) const { return keys_[size_t(key)]; }
    QAction *directionAction(bool descending) const { return directions_[descending ? 1 : 0]; }

private:
    // The menu and the header as the session's order and query are now.
    void show();

    QWidget &window_;
    QHeaderView &header_;
    QStatusBar &bar_;
    QPointer<BackgroundTask> working_;
    QPointer<CaseSession> session_;
    std::array<QAction *, caseorder::kKeyCount> keys_ {};
    std::array<QAction *, 2> directions_ {};
    bool marking_ = false; // while the header's mark is set here
};
