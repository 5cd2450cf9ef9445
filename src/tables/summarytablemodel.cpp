/*
 * Serves a summary table to Qt views and turns one of its rows into a narrowing category.
 * setExportRows() splits the header from the rows; sort() really reorders rows_, so data() and
 * shownRows() follow the sorted order without a mapping. tableCategory() stands apart from the
 * model and needs only a kind and the text of a first cell.
 */
#include "tables/summarytablemodel.h"

#include "data/textutil.h"
#include "analysis/tablekinds.h"

#include <algorithm>

namespace {

// Numbers before texts; numbers by value, texts by code point.
bool cellLess(const QString &a, const QString &b)
{
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // Exactly one of the two is a number, and it comes first. An empty cell doesn't convert, so it
    // sorts among the texts.
    if (aNumber != bNumber)
        return aNumber;
    if (aNumber)
        return x < y;
    return text::codePointLess(a, b);
}

} // namespace

SummaryTableModel::SummaryTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void SummaryTableModel::setExportRows(const QVector<QStringList> &exportRows)
{
    beginResetModel();
    headers_ = exportRows.isEmpty() ? QStringList() : exportRows.first();
    rows_ = exportRows.mid(1);
    columns_ = headers_.size();
    // Rows may be longer or shorter than the header; the widest sets the column count, and data()
    // and headerData() give empty texts for the missing cells.
    for (const QStringList &row : rows_)
        columns_ = std::max(columns_, static_cast<int>(row.size()));
    endResetModel();
}

QVector<QStringList> SummaryTableModel::shownRows() const
{
    if (headers_.isEmpty() && rows_.isEmpty())
        return {};
    return QVector<QStringList> { headers_ } + rows_;
}

int SummaryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SummaryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant SummaryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const QStringList &row = rows_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return index.column() < row.size() ? row[index.column()] : QString();
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SummaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < headers_.size() ? headers_[section] : QString();
}

void SummaryTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columns_)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, because views may create persistent indexes while handling it, and
    // before rows_ changes.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> positions(static_cast<size_t>(rows_.size()));
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int>(i);
    const auto cell = [&](int row) {
        const QStringList &r = rows_[row];
        return column < r.size() ? r[column] : QString();
    };
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        // Descending swaps the arguments instead of negating the result: a negated test would hold
        // for equal cells, which stable_sort doesn't allow. Equal rows thus keep their present
        // order both ways.
        return order == Qt::AscendingOrder ? cellLess(cell(a), cell(b))
                                           : cellLess(cell(b), cell(a));
    });
    QVector<QStringList> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRow(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        sorted << rows_[positions[i]];
        // The inverse of positions: with positions 2, 0, 1 the old row 2 moves to the top and
        // newRow is 1, 2, 0. It tells where each persistent index goes.
        newRow[static_cast<size_t>(positions[i])] = static_cast<int>(i);
    }
    rows_ = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after << this->index(newRow[static_cast<size_t>(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

narrowing::Category tableCategory(int kind, const QString &element)
{
    narrowing::Category category;
    // kind indexes kTableKinds below, so a value outside it returns here with the category as
    // constructed.
    if (kind < 0 || kind >= kTableKindCount)
        return category;
    const TableKind &k = kTableKinds[static_cast<size_t>(kind)];
    if (k.yearElements()) {
        bool ok = false;
        const int year = element.toInt(&ok);
        if (ok)
            category.year = year;
        return category;
    }
    // The articles' table shows its elements converted into display texts; no checklist offers
    // its column, so the converted text is never looked up.
    category.column = k.column;
    category.label = element;
    return category;
}
