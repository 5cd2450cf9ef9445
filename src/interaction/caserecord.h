#pragma once

#include <QDialog>

#include <array>
#include <memory>

#include "data/schema.h"

class QAbstractItemModel;
class QClipboard;
class QLabel;
namespace Ui {
class CaseRecordDialog;
}

// "Ficha del caso": every field of one case, hidden columns included, each value under its
// column's header, as the case table shows it (dates as day-month-year). Read-only; every text
// can be selected and copied. "Anterior" and "Siguiente" move through the rows of the model (the
// visible cases, in the table's order), and "Copiar Cita" puts the case's citation on the
// clipboard, the same text as the table's context menu. The rows cannot change meanwhile: the
// dialog is modal.
class CaseRecordDialog : public QDialog {
    Q_OBJECT
public:
    CaseRecordDialog(
        const QAbstractItemModel &model, int row, QClipboard &clipboard, QWidget *parent = nullptr);
    ~CaseRecordDialog() override;

    // The row shown now.
    int row() const { return row_; }
    // Shows row of the model (nothing happens for a row that it does not have).
    void showRow(int row);

private:
    std::unique_ptr<Ui::CaseRecordDialog> ui;
    const QAbstractItemModel &model_;
    QClipboard &clipboard_;
    int row_ = -1;
    std::array<QLabel *, schema::kColumnCount> values_ {};
};

// Runs the record of view row row of model over parent until the user closes it.
void runCaseRecord(
    QWidget *parent, const QAbstractItemModel &model, int row, QClipboard &clipboard);
