#include "filtering/checklists.h"

#include "data/listrules.h"
#include "data/textutil.h"
#include "filtering/checklistmodels.h"
#include "filtering/checklistdialog.h"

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

bool viewLess(QStringView a, QStringView b)
{
    return a < b;
}

} // namespace

QStringList pieces(const QString &cell, PieceRule rule)
{
    return listrules::items(cell, listRule(rule));
}

QStringList distinctPieces(const std::vector<CaseRow> &rows, const Checklist &list)
{
    return listrules::distinctItems(allRows(rows), list.column, listRule(list.rule));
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

Predicate predicate(const Checklist &list, const QStringList &values)
{
    // Sorted once here, so that a row costs a binary search per piece and no allocation.
    std::vector<QString> wanted(values.begin(), values.end());
    std::sort(wanted.begin(), wanted.end(), viewLess);
    return [column = list.column, rule = list.rule, wanted = std::move(wanted)](
               const CaseRow &row, const FilterArg &) {
        return listrules::anyItem(row.text(column), listRule(rule), [&wanted](QStringView piece) {
            return std::binary_search(wanted.begin(), wanted.end(), piece, viewLess);
        });
    };
}

void openDialog(ChecklistForm &form, QWidget *parent, const QStandardItemModel &model,
    QStandardItemModel *&workingCopy, const std::function<void()> &onOk,
    const std::function<void()> &onCancel)
{
    QDialog dialog(parent);
    delete workingCopy;
    QStandardItemModel *copy = copyItemModel(&model, new QStandardItemModel(parent));
    workingCopy = copy;
    form.setupUi(&dialog);
    form.listView->setModel(copy);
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
    proxy.addFilterFunction(
        QString::fromLatin1(list.predicateName), predicate(list, values), values);
}

} // namespace checklists
