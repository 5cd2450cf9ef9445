/*
 * Fits the one generated checklist form to the entry of kChecklists that id selects, first
 * building the widgets and then setting their names, size, icon and texts.
 */
#include "filtering/checklistdialog.h"

#include "data/resourcepath.h"

#include <QCoreApplication>
#include <QIcon>

void ChecklistForm::setupUi(QDialog *dialog)
{
    const checklists::Checklist &list = checklists::kChecklists[id];
    dialog->setObjectName(QString::fromLatin1(list.dialog)); // kept by the generated setupUi
    Ui_ChecklistDialog::setupUi(dialog);
    dialog->resize(list.width, list.height);
    listView->setObjectName(QString::fromLatin1(list.listView));
    buttonBox->setObjectName(QString::fromLatin1(list.buttonBox));
    dialog->setWindowIcon(applicationIcon());
    // The generated setupUi has already run its own retranslateUi, which is not virtual, so this
    // call must follow it to put the checklist's title and texts in place.
    retranslateUi(dialog);
}

void ChecklistForm::retranslateUi(QDialog *dialog)
{
    const checklists::Checklist &list = checklists::kChecklists[id];
    dialog->setWindowTitle(QCoreApplication::translate(list.dialog, list.title));
    selectAllBtn->setText(QCoreApplication::translate(list.dialog, "Seleccionar Todo"));
    deSelectAllBtn->setText(QCoreApplication::translate(list.dialog, "Deseleccionar Todo"));
}
