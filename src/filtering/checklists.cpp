#include "filtering/checklists.h"

#include "data/casetable.h"
#include "data/listrules.h"
#include "data/tablemodel.h"
#include "data/textutil.h"
#include "filtering/checklistmodels.h"
#include "filtering/checklistdialog.h"
#include "filtering/facetdelegate.h"

#include <QDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringView>

#include <algorithm>

namespace checklists {

namespace {

listrules::Rule listRule(PieceRule rule)
{
    return rule == PieceRule::PeriodList ? listrules::Rule::PeriodList
                                         : listrules::Rule::SemicolonList;
}

} // namespace

QStringList pieces(const QString &cell, PieceRule rule)
{
    return listrules::items(cell, listRule(rule));
}

QStringList distinctPieces(const CaseTable &table, const Checklist &list)
{
    return table.index(list.column, listRule(list.rule)).items();
}

const ItemIndex &itemIndex(const CaseTable &table, const Checklist &list)
{
    return table.index(list.column, listRule(list.rule));
}

QStandardItemModel *makeModel(const QStringList &entries, QObject *parent)
{
    auto *model = new QStandardItemModel(parent);
    QList<QStandardItem *> items;
    items.reserve(entries.size());
    for (const QString &entry : entries) {
        auto *item = new QStandardItem(entry);
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
        item->setEditable(false);
        items << item;
    }
    model->invisibleRootItem()->appendRows(items);
    return model;
}

Predicate predicate(
    const Checklist &list, const QStringList &values, std::shared_ptr<const CaseTable> table)
{
    const ItemIndex &index = table->index(list.column, listRule(list.rule));
    std::vector<bool> wanted(static_cast<size_t>(index.itemCount()), false);
    for (const QString &value : values) {
        const int id = index.idOf(value);
        if (id >= 0)
            wanted[static_cast<size_t>(id)] = true;
    }
    return [table = std::move(table), &index, wanted = std::move(wanted)](
               const CaseRow &row, const FilterArg &) {
        for (const quint32 id : index.ids(row.number)) {
            if (wanted[id])
                return true;
        }
        return false;
    };
}

void openDialog(ChecklistForm &form, QWidget *parent, const QStandardItemModel &model,
    QStandardItemModel *&workingCopy, const std::function<void()> &onOk,
    const std::function<void()> &onCancel, std::vector<int> counts)
{
    QDialog dialog(parent);
    delete workingCopy;
    QStandardItemModel *copy = copyItemModel(&model, new QStandardItemModel(parent));
    workingCopy = copy;
    form.setupUi(&dialog);
    form.listView->setModel(copy);
    if (!counts.empty()) // drawn only: the entries themselves stay as they are
        form.listView->setItemDelegate(new FacetDelegate(std::move(counts), form.listView));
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

void confirm(const Checklist &list, const QStandardItemModel &workingCopy,
    QStandardItemModel &model, CustomSortFilterProxyModel &proxy)
{
    const QStringList values = checkedEntries(workingCopy);
    copyItemModel(&workingCopy, &model);
    proxy.addFilterFunction(QString::fromLatin1(list.predicateName),
        predicate(list, values, proxy.caseModel()->sharedTable()), values);
}

} // namespace checklists
