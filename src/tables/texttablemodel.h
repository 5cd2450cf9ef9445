#pragma once

#include "analysis/textanalysis.h"

#include <QAbstractTableModel>

// The table of a text analysis as cells of a view: numbers right-aligned, as they are written to
// CSV. Any column sorts, numbers by value and words by code point, equal rows keeping their order;
// the rows are held typed, so that sorting the words of a large corpus takes no parsing.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextTableModel(QObject *parent = nullptr);

    // The table shown from now on, in its own order.
    void setTable(textanalysis::Table table);
    // The table in the order shown.
    const textanalysis::Table &table() const { return table_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    textanalysis::Table table_;
};
