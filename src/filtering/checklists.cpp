#include "filtering/checklists.h"

#include "data/fieldlists.h"
#include "data/textutil.h"
#include "filtering/checklistmodels.h"
#include "forms/checklistdialog.h"

#include <QDialog>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QStringView>

#include <algorithm>

namespace checklists {

namespace {

// A raw piece cleaned as cleanListPiece cleans it (one final period, then white space), but
// as a view: predicates run for every row at every change of any filter.
QStringView cleaned(QStringView piece)
{
    if (!piece.isEmpty() && piece.back() == QLatin1Char('.'))
        piece = piece.chopped(1);
    qsizetype start = 0;
    qsizetype end = piece.size();
    while (start < end && piece.at(start).isSpace())
        ++start;
    while (end > start && piece.at(end - 1).isSpace())
        --end;
    return piece.mid(start, end - start);
}

// Calls visit with each value of cell under rule, as pieces() gives them, until it returns
// true; returns whether it did.
template <class Visit>
bool anyPiece(QStringView cell, PieceRule rule, Visit visit)
{
    const bool semicolons = rule == PieceRule::SemicolonList;
    const QStringView separator = semicolons ? QStringView(u";") : QStringView(u". ");
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = cell.indexOf(separator, start);
        const QStringView raw = cell.mid(start, at < 0 ? -1 : at - start);
        if (!(semicolons && raw.isEmpty()) && visit(cleaned(raw)))
            return true;
        if (at < 0)
            return false;
        start = at + separator.size();
    }
}

bool viewLess(QStringView a, QStringView b)
{
    return a < b;
}

} // namespace

QStringList pieces(const QString &cell, PieceRule rule)
{
    return rule == PieceRule::PeriodList ? sanitizeListInfo(cell) : sanitizeListInfo2(cell);
}

QStringList distinctPieces(const std::vector<CaseRow> &rows, const Checklist &list)
{
    QSet<QString> distinct;
    for (const CaseRow &row : rows) {
        for (const QString &piece : pieces(row.text(list.column), list.rule))
            distinct.insert(piece);
    }
    QStringList sorted(distinct.begin(), distinct.end());
    std::sort(sorted.begin(), sorted.end(), text::codePointLess);
    return sorted;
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
        return anyPiece(row.text(column), rule, [&wanted](QStringView piece) {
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
    QObject::connect(form.buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked,
                     &dialog, onOk);
    QObject::connect(form.buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked,
                     &dialog, onCancel);
    QObject::connect(form.deSelectAllBtn, &QPushButton::clicked, &dialog,
                     [copy] { deSelectAllList(copy); });
    QObject::connect(form.selectAllBtn, &QPushButton::clicked, &dialog,
                     [copy] { selectAllList(copy); });
    dialog.exec();
}

void confirm(const Checklist &list, const QStandardItemModel &workingCopy,
             QStandardItemModel &model, CustomSortFilterProxyModel &proxy)
{
    const QStringList values = checkedEntries(workingCopy);
    copyItemModel(&workingCopy, &model);
    proxy.addFilterFunction(QString::fromLatin1(list.predicateName), predicate(list, values),
                            values);
}

} // namespace checklists
