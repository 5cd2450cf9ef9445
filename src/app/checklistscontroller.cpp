/*
 * Lets the user edit each checklist on a working copy, so that the session changes only on
 * acceptance. A button leads to open(), which builds the copy from the session's state and shows
 * the dialog; accept() sends the unticked entries to the session, and reject() sets the copy back
 * to the session's state.
 */
#include "app/checklistscontroller.h"

#include "data/diagnostics.h"
#include "filtering/casesession.h"
#include "filtering/checklistmodels.h"
#include "filtering/facets.h"
#include "ui/checklistdialog.h"

#include <QPushButton>
#include <QStandardItemModel>

namespace {

QStringList uncheckedEntries(const QStandardItemModel &model)
{
    QStringList unticked;
    for (int r = 0; r < model.rowCount(); ++r) {
        // A partly checked item counts as unticked. Each row must have an item in the first
        // column.
        if (model.item(r)->checkState() != Qt::Checked)
            unticked << model.item(r)->text();
    }
    return unticked;
}

} // namespace

ChecklistsController::ChecklistsController(
    QWidget &window, const std::array<QPushButton *, checklists::kCount> &buttons)
    : QObject(&window)
    , window_(window)
{
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The position in the array is the list's id, so the buttons must come in the order of
        // checklists::Id.
        const auto list = static_cast<checklists::Id>(i);
        connect(buttons[i], &QPushButton::clicked, this,
            [this, list] { diagnostics::runAction(&window_, QString(), [&] { open(list); }); });
    }
}

ChecklistsController::~ChecklistsController() = default;

void ChecklistsController::follow(CaseSession *session)
{
    session_ = session;
    // The copies hold the old session's entries; once they are gone, accept() and reject() do
    // nothing until the next open().
    for (auto &copy : workingCopies_)
        copy.reset();
}

void ChecklistsController::open(checklists::Id list)
{
    if (!session_)
        return;
    const auto i = static_cast<size_t>(list);
    const QStringList &entries = session_->entries(list);
    // Built anew each time. A list without a stored value is treated as having nothing unticked.
    workingCopies_[i].reset(checklists::makeModel(
        entries, session_->state().unticked[i].value_or(QStringList()), nullptr));
    // Counted once, as the dialog opens: nothing else can change while it is open.
    std::vector<int> counts
        = facets::entryCounts(*session_, static_cast<checklists::Id>(i), entries);
    // Lives on this stack frame, so the dialog must not outlast the call.
    ChecklistForm form(list);
    checklists::openDialog(
        form, &window_, *workingCopies_[i],
        [this, list] { diagnostics::runAction(&window_, QString(), [&] { accept(list); }); },
        [this, list] { diagnostics::runAction(&window_, QString(), [&] { reject(list); }); },
        std::move(counts));
}

void ChecklistsController::accept(checklists::Id list)
{
    const QStandardItemModel *copy = workingCopies_[static_cast<size_t>(list)].get();
    if (session_ && copy)
        session_->setUnticked(list, uncheckedEntries(*copy));
}

void ChecklistsController::reject(checklists::Id list)
{
    QStandardItemModel *copy = workingCopies_[static_cast<size_t>(list)].get();
    if (!session_ || !copy)
        return;
    const QStringList unticked
        = session_->state().unticked[static_cast<size_t>(list)].value_or(QStringList());
    std::unique_ptr<QStandardItemModel> confirmed(
        checklists::makeModel(session_->entries(list), unticked, nullptr));
    // Refilled in place: the dialog was given a reference to this very model, which a replacement
    // would destroy.
    copyItemModel(confirmed.get(), copy);
}
