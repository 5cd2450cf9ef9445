#pragma once

#include "filtering/casesession.h"
#include "filtering/checklists.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

class QPushButton;
class QStandardItemModel;
class QWidget;

// The seven checklists of the search panel. Their confirmed states are the session's (its
// SearchState); while a checklist's dialog is open it edits a working copy, made afresh at each
// opening, which OK confirms into the session and Cancel drops.
class ChecklistsController : public QObject {
    Q_OBJECT
public:
    // buttons: the window's buttons of the lists, in the order of checklists::kChecklists; each
    // opens its list.
    ChecklistsController(
        QWidget &window, const std::array<QPushButton *, checklists::kCount> &buttons);
    ~ChecklistsController() override;

    // The session whose checklists these are, from now on; working copies of another end.
    void follow(CaseSession *session);

    // Opens the list's dialog over a fresh working copy, with the number of cases beside each
    // entry; returns when it has closed.
    void open(checklists::Id list);
    // OK: the working copy's unticked entries become the list's confirmed selection.
    void accept(checklists::Id list);
    // Cancel: the working copy goes back to the confirmed states.
    void reject(checklists::Id list);

private:
    QWidget &window_;
    QPointer<CaseSession> session_;
    // The working copy of each list's open dialog (null while none has been opened).
    std::array<std::unique_ptr<QStandardItemModel>, checklists::kCount> workingCopies_;
};
