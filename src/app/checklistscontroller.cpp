#include "app/checklistscontroller.h"

#include "filtering/casesession.h"
#include "filtering/checklistmodels.h"
#include "filtering/facets.h"
#include "ui/checklistdialog.h"

#include <QStandardItemModel>

namespace {

QStringList uncheckedEntries(const QStandardItemModel &model)
{
    QStringList unticked;
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.item(r)->checkState() != Qt::Checked)
            unticked << model.item(r)->text();
    }
    return unticked;
}

} // namespace

ChecklistsController::ChecklistsController(QWidget &window)
    : QObject(&window)
    , window_(window)
{
}

ChecklistsController::~ChecklistsController() = default;

void ChecklistsController::follow(CaseSession *session)
{
    session_ = session;
    for (auto &copy : workingCopies_)
        copy.reset();
}

void ChecklistsController::open(checklists::Id list)
{
    if (!session_)
        return;
    const auto i = static_cast<size_t>(list);
    const QStringList &entries = session_->entries(list);
    workingCopies_[i].reset(checklists::makeModel(
        entries, session_->state().unticked[i].value_or(QStringList()), nullptr));
    // Counted once, as the dialog opens: nothing else can change while it is open.
    std::vector<int> counts
        = facets::entryCounts(session_->proxy(), checklists::kChecklists[i], entries);
    ChecklistForm form(list);
    checklists::openDialog(
        form, &window_, *workingCopies_[i], [this, list] { accept(list); },
        [this, list] { reject(list); }, std::move(counts));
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
    copyItemModel(confirmed.get(), copy);
}
