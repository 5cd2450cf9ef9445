#pragma once

#include "data/casetable.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

// The read-only case table: one row per loaded case, 28 columns.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TableModel(std::vector<CaseRow> rows, std::vector<QString> ids, QObject *parent = nullptr);
    TableModel(std::shared_ptr<const CaseTable> table, std::vector<QString> ids,
        QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const CaseRow &row(int n) const { return table_->row(n); }
    const std::vector<CaseRow> &rows() const { return table_->rows(); }
    // The cases with their folded text and item indexes; shared with whatever computes on them.
    const CaseTable &table() const { return *table_; }
    std::shared_ptr<const CaseTable> sharedTable() const { return table_; }

private:
    std::shared_ptr<const CaseTable> table_;
    std::vector<QString> ids_; // vertical-header labels, read once at loading
};
