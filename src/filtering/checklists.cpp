/*
 * Turns a column of the case table into checklist entries, and checked entries back into a row
 * test. Both directions read the item index chosen by the checklist's column and piece rule, so an
 * entry's text is found again as an item. makeModel stands between them and needs just the texts.
 */
#include "filtering/checklists.h"

#include "data/casetable.h"
#include "data/listrules.h"

#include <QSet>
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

QStandardItemModel *makeModel(
    const QStringList &entries, const QStringList &unticked, QObject *parent)
{
    auto *model = new QStandardItemModel(parent);
    const QSet<QString> off(unticked.begin(), unticked.end());
    QList<QStandardItem *> items;
    items.reserve(entries.size());
    for (const QString &entry : entries) {
        auto *item = new QStandardItem(entry);
        item->setCheckable(true);
        item->setCheckState(off.contains(entry) ? Qt::Unchecked : Qt::Checked);
        item->setEditable(false);
        items << item;
    }
    // The items go in with one insertion, so the model announces its rows once; from here on it
    // owns them.
    model->invisibleRootItem()->appendRows(items);
    return model;
}

RowTest test(
    const Checklist &list, const QStringList &values, std::shared_ptr<const CaseTable> table)
{
    const ItemIndex &index = table->index(list.column, listRule(list.rule));
    // One flag per item id. With five items and values naming ids 1 and 3, the flags are 0 1 0 1
    // 0, and a row with ids 0 and 3 is kept.
    std::vector<bool> wanted(static_cast<size_t>(index.itemCount()), false);
    for (const QString &value : values) {
        const int id = index.idOf(value);
        // A value without an id in this column is skipped; if none has one, no row is kept.
        if (id >= 0)
            wanted[static_cast<size_t>(id)] = true;
    }
    // The cases kept, read once from the index: every later filtering combines the set.
    auto kept = std::make_shared<RowSet>(static_cast<size_t>(table->size()));
    for (int row = 0; row < table->size(); ++row) {
        for (const quint32 id : index.ids(row)) {
            if (wanted[id]) {
                kept->set(static_cast<size_t>(row));
                break;
            }
        }
    }
    return RowTest::of(std::shared_ptr<const RowSet>(std::move(kept)));
}

} // namespace checklists
