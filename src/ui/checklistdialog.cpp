/*
 * Gives one generated form the look of any checklist and runs it as a modal dialog. The form's id
 * picks a row of the checklist table, from which the object names, size and title come; the dialog
 * then works straight on the caller's model, so that ticks land there at once and the two
 * callbacks decide what becomes of them. The form must be set up before its widgets are connected.
 */
#include "ui/checklistdialog.h"

#include "filtering/checklistmodels.h"
#include "ui/appicon.h"
#include "ui/facetdelegate.h"
#include "ui/keyboardorder.h"

#include <QCoreApplication>
#include <QDialog>
#include <QIcon>
#include <QPushButton>
#include <QStandardItemModel>

void ChecklistForm::setupUi(QDialog *dialog)
{
    // The id is the index into the table, so the table's rows must keep the order of the ids.
    const checklists::Checklist &list = checklists::kChecklists[id];
    dialog->setObjectName(QString::fromLatin1(list.dialog)); // kept by the generated setupUi
    Ui_ChecklistDialog::setupUi(dialog);
    dialog->resize(list.width, list.height);
    listView->setObjectName(QString::fromLatin1(list.listView));
    buttonBox->setObjectName(QString::fromLatin1(list.buttonBox));
    dialog->setWindowIcon(applicationIcon());
    // The generated setupUi has called its own retranslateUi, which is not virtual, so this
    // checklist's title and texts still have to be set.
    retranslateUi(dialog);
}

void ChecklistForm::retranslateUi(QDialog *dialog)
{
    const checklists::Checklist &list = checklists::kChecklists[id];
    dialog->setWindowTitle(QCoreApplication::translate(list.dialog, list.title));
    selectAllBtn->setText(QCoreApplication::translate(list.dialog, "Seleccionar Todo"));
    deSelectAllBtn->setText(QCoreApplication::translate(list.dialog, "Deseleccionar Todo"));
}

namespace checklists {

// The dialog lives on the stack, so the form's widget pointers are valid only until this returns.
void openDialog(ChecklistForm &form, QWidget *parent, QStandardItemModel &workingCopy,
    const std::function<void()> &onOk, const std::function<void()> &onCancel,
    std::vector<int> counts)
{
    QDialog dialog(parent);
    form.setupUi(&dialog);
    form.listView->setModel(&workingCopy);
    keyboard::leaveWithTab(*form.listView); // one stop of Tab; the arrows move inside
    if (!counts.empty()) {
        // The count is drawn beside each entry, and said by its accessible text and tool tip;
        // the entries' texts and check states stay as they are.
        for (int row = 0; row < workingCopy.rowCount() && static_cast<size_t>(row) < counts.size();
             ++row) {
            QStandardItem *item = workingCopy.item(row);
            const QString said
                = FacetDelegate::describe(item->text(), counts[static_cast<size_t>(row)]);
            item->setData(said, Qt::AccessibleTextRole);
            item->setToolTip(said);
        }
        // The view does not take ownership of its delegate; as a child of the view it is deleted
        // with it. The counts are moved only here, after the loop has read them.
        form.listView->setItemDelegate(new FacetDelegate(std::move(counts), form.listView));
    }
    // Reads the title that setupUi has set, so it must come after it.
    form.listView->setAccessibleName(dialog.windowTitle());
    QStandardItemModel *copy = &workingCopy;
    QObject::connect(
        form.buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, &dialog, onOk);
    QObject::connect(
        form.buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, &dialog, onCancel);
    QObject::connect(
        form.deSelectAllBtn, &QPushButton::clicked, &dialog, [copy] { deSelectAllList(copy); });
    QObject::connect(
        form.selectAllBtn, &QPushButton::clicked, &dialog, [copy] { selectAllList(copy); });
    dialog.exec();
}

} // namespace checklists
