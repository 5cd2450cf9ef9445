#pragma once

#include "filtering/caseorder.h"
#include "filtering/checklists.h"
#include "filtering/facets.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class CaseSession;
class QLabel;
class QPushButton;
class QStatusBar;

// What the main window says about the cases it shows, kept true after every change of the
// search: the counter "N de M casos" with the number of active criteria and checklists and the
// order of the cases, a
// permanent widget of the status bar (messages come and go beside it), and on the button of each
// checklist that restricts the cases, how many of its entries are ticked.
class ReadingStatus : public QObject {
    Q_OBJECT
public:
    // buttons: the main-window buttons of the checklists, in the order of checklists::kChecklists;
    // their texts now are the ones shown while a list restricts nothing.
    ReadingStatus(QStatusBar &bar, const std::array<QPushButton *, checklists::kCount> &buttons,
        QObject *parent);

    // Follows session from now on (the window has one for each database it opens).
    void follow(const CaseSession *session);
    // Brings the counter and the buttons up to date with the session's search.
    void refresh();

    QLabel *counter() const { return counter_; }

    // "37 de 397 casos · criterios activos: 2 · listas activas: 1", then the order of the
    // cases when it is not the database's (" · orden: fecha, de la más reciente…").
    static QString counterText(
        int visible, int total, int criteria, int lists, const CaseOrder &order = {});
    // "Lista de Países (3 de 25)".
    static QString figure(int ticked, int total);

private:
    void showSelection(size_t list, const facets::Selection &selection);

    QLabel *counter_;
    std::array<QPushButton *, checklists::kCount> buttons_;
    QStringList baseTexts_;
    QPointer<const CaseSession> session_;
    // The selection of each list as last worked out, and the unticked entries it was worked out
    // from; these are shared with the search, so seeing that they have not changed costs nothing.
    struct Known {
        std::optional<QStringList> unticked;
        facets::Selection selection;
        bool valid = false;
    };
    std::array<Known, checklists::kCount> known_;
};
