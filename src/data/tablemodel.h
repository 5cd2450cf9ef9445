#pragma once

#include "data/caserow.h"

#include <QAbstractTableModel>

#include <vector>

// The read-only case table: one row per loaded case, 28 columns.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TableModel(std::vector<CaseRow> rows, std::vector<QString> ids, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const CaseRow &row(int n) const { return rows_[static_cast<size_t>(n)]; }
    const QString &getItem(int row, int column) const { return this->row(row).text(column); }
    const std::vector<CaseRow> &rows() const { return rows_; }

private:
    std::vector<CaseRow> rows_;
    std::vector<QString> ids_; // vertical-header labels, read once at loading
};
