#pragma once

#include "filtering/narrowing.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// A summary table's export rows as cells of a view: the first row gives the column headers, the
// others are the rows, exactly the cells that "Guardar datos…" writes. Sorting by a column
// orders numbers by value and texts by code point (numbers first), keeping equal rows in their
// order.
class SummaryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SummaryTableModel(QObject *parent = nullptr);

    // The table shown from now on (header row first; nothing for no table).
    void setExportRows(const QVector<QStringList> &exportRows);
    // The rows in the order shown, header row first.
    QVector<QStringList> shownRows() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QStringList headers_;
    QVector<QStringList> rows_;
    int columns_ = 0;
};

// The category of a row of table kind `kind` whose first cell is element: its year for the year
// tables, otherwise the element as an item of the kind's column. A row that is no element (a
// total) gives a category that narrows nothing.
narrowing::Category tableCategory(int kind, const QString &element);
