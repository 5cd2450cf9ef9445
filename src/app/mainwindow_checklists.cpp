/*
 * Runs the seven checklists through one set of functions that take an id. The table kMembers turns
 * the id into the window's model, working copy and OK and Cancel slots, and the named slots at the
 * end only supply the id. A dialog gets the model and its working copy; accepting passes both to
 * checklists::confirm together with the filter proxy, and cancelling copies the model back over
 * the working copy. A saved search takes the same accepting path without a dialog.
 */
#include "app/mainwindow.h"

#include "data/tablemodel.h"
#include "filtering/checklistmodels.h"
#include "filtering/checklists.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/checklistdialog.h"
#include "filtering/facets.h"

#include <QSet>
#include <QStandardItemModel>

// The seven checklists and the reset of the search panel.

namespace {
// The window's members of each checklist, in the order of checklists::kChecklists.
struct ChecklistMembers {
    // These are pointers to members, not to objects, so each use finds the model the window holds
    // at that moment, even after a rebuild.
    QStandardItemModel *MainWindow::*model;
    QStandardItemModel *MainWindow::*workingCopy;
    void (MainWindow::*accepted)();
    void (MainWindow::*rejected)();
};
using W = MainWindow;
// The index is the id of the checklist: id 1 leads to modelPaises, modelPaisesTemp and the two
// paises slots. Two rows swapped would still compile, but one list's ticks would then be confirmed
// as another's.
const std::array<ChecklistMembers, checklists::kCount> kMembers { {
    { &W::modelTemasSec, &W::modelTemasSecTemp, &W::temasSecAccepted, &W::temasSecRejected },
    { &W::modelPaises, &W::modelPaisesTemp, &W::paisesAccepted, &W::paisesRejected },
    { &W::modelDigenFuncSuj, &W::modelDigenFuncSujTemp, &W::digSujetoAccepted,
        &W::digSujetoRejected },
    { &W::modelFormulas, &W::modelFormulasTemp, &W::formulasAccepted, &W::formulasRejected },
    { &W::modelEtiquetas, &W::modelEtiquetasTemp, &W::etiquetasAccepted, &W::etiquetasRejected },
    { &W::modelFormulasAbrev, &W::modelFormulasAbrevTemp, &W::formulasAbrevAccepted,
        &W::formulasAbrevRejected },
    { &W::modelDigRol, &W::modelDigRolTemp, &W::digRolAccepted, &W::digRolRejected },
} };
} // namespace

void MainWindow::buildChecklist(int id)
{
    const auto i = static_cast<size_t>(id);
    // A reference to the window's own pointer, so that the assignment below replaces the member
    // and not a local copy.
    QStandardItemModel *&checklist = this->*kMembers[i].model;
    // Deleting null is harmless on a first build. Pointers to the old checklist, such as those
    // from checklistModels(), are invalid from here on.
    delete checklist;
    checklist = checklists::makeModel(
        checklists::distinctPieces(model->table(), checklists::kChecklists[i]), this);
}

void MainWindow::openChecklist(ChecklistForm form)
{
    const ChecklistMembers &m = kMembers[static_cast<size_t>(form.id)];
    // Counted once, as the dialog opens: nothing else can change while it is open.
    std::vector<int> counts = facets::entryCounts(
        *filter_proxy_model, checklists::kChecklists[form.id], *(this->*m.model));
    // The working copy is passed as a pointer, unlike the model, because it is null after
    // dropChecklistCopies(). The lambdas can hold m by reference since it names an element of
    // kMembers, which lives as long as the program.
    checklists::openDialog(
        form, this, *(this->*m.model), this->*m.workingCopy, [this, &m] { (this->*m.accepted)(); },
        [this, &m] { (this->*m.rejected)(); }, std::move(counts));
}

// Needs a working copy, which is dereferenced without a check; confirmChecklistWith makes one
// before it comes here.
void MainWindow::acceptChecklist(int id)
{
    const auto i = static_cast<size_t>(id);
    checklists::confirm(checklists::kChecklists[i], *(this->*kMembers[i].workingCopy),
        *(this->*kMembers[i].model), *filter_proxy_model);
}

// Overwrites the working copy with the confirmed ticks, so that changes made before cancelling do
// not come back the next time.
void MainWindow::rejectChecklist(int id)
{
    const auto i = static_cast<size_t>(id);
    copyItemModel(this->*kMembers[i].model, this->*kMembers[i].workingCopy);
}

// Entries are matched by their text, and those not named are ticked. With entries A, B and C and
// unticked holding B and X, A and C end ticked, B unticked, and X has no effect.
void MainWindow::confirmChecklistWith(int id, const QStringList &unticked)
{
    // The dialog's path without the dialog: a fresh working copy, the entries ticked or not,
    // then the list's OK slot.
    const ChecklistMembers &m = kMembers[static_cast<size_t>(id)];
    QStandardItemModel *&copy = this->*m.workingCopy;
    delete copy;
    copy = copyItemModel(this->*m.model, new QStandardItemModel(this));
    const QSet<QString> off(unticked.begin(), unticked.end());
    for (int r = 0; r < copy->rowCount(); ++r) {
        QStandardItem *item = copy->item(r);
        item->setCheckState(off.contains(item->text()) ? Qt::Unchecked : Qt::Checked);
    }
    (this->*m.accepted)();
}

// The models come in id order and remain the window's; each pointer is good until its checklist is
// rebuilt.
std::array<const QStandardItemModel *, checklists::kCount> MainWindow::checklistModels() const
{
    std::array<const QStandardItemModel *, checklists::kCount> models {};
    for (size_t i = 0; i < kMembers.size(); ++i)
        models[i] = this->*kMembers[i].model;
    return models;
}

// The table model must be set before this, as each checklist is built from its table.
void MainWindow::createHelperModels()
{
    createListaTemaSecModel();
    createListaPaises();
    createListaDignenFuncSuj();
    createListaFormulas();
    createListaEtiquetas();
    createListaFormulasAbrev();
    createListaDigRol();
}

void MainWindow::dropChecklistCopies()
{
    for (const ChecklistMembers &m : kMembers) {
        delete (this->*m.workingCopy);
        // Without the null, confirmChecklistWith would delete the same copy a second time.
        this->*m.workingCopy = nullptr;
    }
}

void MainWindow::clearSelections()
{
    resetSearchControls();
    for (const ChecklistMembers &m : kMembers)
        selectAllList(this->*m.model);
    // Comes last, so that any predicate set while the controls and ticks were changing goes too.
    // The ticks above are set without checklists::confirm, so the proxy has to be cleared
    // separately.
    filter_proxy_model->removeAllFilters();
}

// clang-format off
void MainWindow::createListaTemaSecModel() { buildChecklist(checklists::TemasSecundarios); }
void MainWindow::createListaPaises() { buildChecklist(checklists::Paises); }
void MainWindow::createListaDignenFuncSuj() { buildChecklist(checklists::DigSujeto); }
void MainWindow::createListaFormulas() { buildChecklist(checklists::Formulas); }
void MainWindow::createListaEtiquetas() { buildChecklist(checklists::Etiquetas); }
void MainWindow::createListaFormulasAbrev() { buildChecklist(checklists::FormulasAbrev); }
void MainWindow::createListaDigRol() { buildChecklist(checklists::DigRol); }

// Each form type carries the id by which openChecklist finds its row in kMembers, which is why
// none is passed here.
void MainWindow::showTemasSecundariosWindow() { openChecklist(Ui_DialogTemasSecundarios()); }
void MainWindow::showPaisesWindow() { openChecklist(Ui_DialogPaises()); }
void MainWindow::showDigSujetoWindow() { openChecklist(Ui_DialogDignidadSuj()); }
void MainWindow::showFormulasWindow() { openChecklist(Ui_DialogFormulas()); }
void MainWindow::showEtiquetasWindow() { openChecklist(Ui_DialogEtiquetas()); }
void MainWindow::showFormulasAbrevWindow() { openChecklist(Ui_DialogFormulasAbrev()); }
void MainWindow::showDigRolWindow() { openChecklist(Ui_DialogDigRol()); }

// The dialog's callbacks reach these slots through kMembers, so the id in each must be that of the
// row that lists it.
void MainWindow::temasSecAccepted() { acceptChecklist(checklists::TemasSecundarios); }
void MainWindow::temasSecRejected() { rejectChecklist(checklists::TemasSecundarios); }
void MainWindow::paisesAccepted() { acceptChecklist(checklists::Paises); }
void MainWindow::paisesRejected() { rejectChecklist(checklists::Paises); }
void MainWindow::digSujetoAccepted() { acceptChecklist(checklists::DigSujeto); }
void MainWindow::digSujetoRejected() { rejectChecklist(checklists::DigSujeto); }
void MainWindow::formulasAccepted() { acceptChecklist(checklists::Formulas); }
void MainWindow::formulasRejected() { rejectChecklist(checklists::Formulas); }
void MainWindow::etiquetasAccepted() { acceptChecklist(checklists::Etiquetas); }
void MainWindow::etiquetasRejected() { rejectChecklist(checklists::Etiquetas); }
void MainWindow::formulasAbrevAccepted() { acceptChecklist(checklists::FormulasAbrev); }
void MainWindow::formulasAbrevRejected() { rejectChecklist(checklists::FormulasAbrev); }
void MainWindow::digRolAccepted() { acceptChecklist(checklists::DigRol); }
void MainWindow::digRolRejected() { rejectChecklist(checklists::DigRol); }
// clang-format on
