#pragma once

#include "filtering/checklists.h"
#include "ui_checklistdialog.h"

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
