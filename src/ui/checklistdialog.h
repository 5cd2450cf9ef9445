#pragma once

#include "filtering/checklists.h"
#include "ui_checklistdialog.h"

#include <functional>
#include <vector>

// The form of the checklist dialogs: the one layout of checklistdialog.ui, given one
// checklist's object names, initial size, title, icon and texts.
class ChecklistForm : public Ui_ChecklistDialog {
public:
    explicit ChecklistForm(checklists::Id list)
        : id(list)
    {
    }

    // Builds the widgets into dialog; the button box's accepted and rejected signals close it
    // through accept() and reject().
    void setupUi(QDialog *dialog);
    // Sets the texts, translated in the context of the dialog's object name.
    void retranslateUi(QDialog *dialog);

    const checklists::Id id;
};

template <checklists::Id List> class ChecklistFormOf : public ChecklistForm {
public:
    ChecklistFormOf()
        : ChecklistForm(List)
    {
    }
};

using Ui_DialogTemasSecundarios = ChecklistFormOf<checklists::TemasSecundarios>;
using Ui_DialogPaises = ChecklistFormOf<checklists::Paises>;
using Ui_DialogDignidadSuj = ChecklistFormOf<checklists::DigSujeto>;
using Ui_DialogFormulas = ChecklistFormOf<checklists::Formulas>;
using Ui_DialogEtiquetas = ChecklistFormOf<checklists::Etiquetas>;
using Ui_DialogFormulasAbrev = ChecklistFormOf<checklists::FormulasAbrev>;
using Ui_DialogDigRol = ChecklistFormOf<checklists::DigRol>;

class QStandardItemModel;
class QWidget;

namespace checklists {

// Runs the checklist's modal dialog, built with form, over workingCopy (a model of its entries
// and their check states). The OK and Cancel buttons run onOk and onCancel; the two upper buttons
// check or uncheck every entry of the working copy. counts, when given, holds a number of cases
// per entry, row by row, drawn beside each entry's text (see facets::entryCounts). Returns when
// the dialog has closed.
void openDialog(ChecklistForm &form, QWidget *parent, QStandardItemModel &workingCopy,
    const std::function<void()> &onOk, const std::function<void()> &onCancel,
    std::vector<int> counts = {});

} // namespace checklists
