/*
 * Copies, ticks and reads checklist models, working on the items of column 0 from the first row to
 * the last.
 */
#include "filtering/checklistmodels.h"

#include "data/textutil.h"

#include <QStandardItemModel>

#include <algorithm>

QStandardItemModel *copyItemModel(const QStandardItemModel *from, QStandardItemModel *to)
{
    // The two models must be different ones: emptying to would otherwise empty from before it is
    // read.
    to->clear();
    for (int r = 0; r < from->rowCount(); ++r)
        to->appendRow(from->item(r)->clone());
    return to;
}

static void setAll(QStandardItemModel *model, Qt::CheckState target)
{
    for (int r = 0; r < model->rowCount(); ++r) {
        QStandardItem *item = model->item(r);
        // Entries already in the target state are skipped, so the model announces no change for
        // them.
        if (item->checkState() != target)
            item->setCheckState(target);
    }
}

void selectAllList(QStandardItemModel *model)
{
    setAll(model, Qt::Checked);
}

void deSelectAllList(QStandardItemModel *model)
{
    setAll(model, Qt::Unchecked);
}

QStringList checkedEntries(const QStandardItemModel &model)
{
    QStringList checked;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QStandardItem *item = model.item(r);
        if (item->checkState() == Qt::Checked)
            checked << item->text();
    }
    return checked;
}

QStringList getListofDifferentElements(const QStandardItemModel &model)
{
    QStringList checked = checkedEntries(model);
    // QString's own order compares UTF-16 units and would put U+1F600 (first unit D83D) before
    // U+FF01; by code point it comes after.
    std::sort(checked.begin(), checked.end(), text::codePointLess);
    return checked;
}
