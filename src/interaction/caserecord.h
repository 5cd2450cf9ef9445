#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "data/schema.h"
#include "filtering/textquery.h"

class QAbstractItemModel;
class QClipboard;
class QLabel;
class TextMatcher;
namespace Ui {
class CaseRecordDialog;
}

// "Ficha del caso": every field of one case, hidden columns included, each value under its
// column's header, as the case table shows it (dates as day-month-year). Read-only; every text
// can be selected and copied. "Anterior" and "Siguiente" move through the rows of the model (the
// visible cases, in the table's order), and "Copiar cita" puts the case's citation on the
// clipboard, in the style chosen for citations (see citationstyle). The rows cannot change
// meanwhile: the dialog is modal.
//
// Given the words and phrases of a text query, it highlights every occurrence of them in every
// field of each case it shows, and opens each case scrolled to the first (or to a chosen one).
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

    // A place in a case's text: a column and a position (UTF-16) in its text.
    struct Place {
        int column = 0;
        int position = 0;
    };
    // Highlights the occurrences of terms from now on, and shows the row again scrolled to the
    // first of them, or to the one that starts at place (for this row only), which stands out.
    // Throws TextSearchError.
    void highlight(const std::vector<textquery::Term> &terms, std::optional<Place> place = {});
    // How many occurrences the row shown has.
    int hitCount() const { return hitCount_; }
    // The field that the record is scrolled to (the first occurrence's), or -1.
    int hitColumn() const { return hitColumn_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shows the row of row_.
    void display();
    // The value of column in the label, its occurrences highlighted; counts them.
    void showValue(int column, const QString &text);
    void scrollToHit();
    std::unique_ptr<Ui::CaseRecordDialog> ui;
    const QAbstractItemModel &model_;
    QClipboard &clipboard_;
    int row_ = -1;
    std::array<QLabel *, schema::kColumnCount> values_ {};
    std::unique_ptr<TextMatcher> matcher_;
    std::optional<Place> place_;
    int hitCount_ = 0;
    int hitColumn_ = -1; // where the record scrolls to
    int hitPosition_ = 0;
};

// Runs the record of view row row of model over parent until the user closes it, highlighting
// terms (and opening at place, when given).
void runCaseRecord(QWidget *parent, const QAbstractItemModel &model, int row, QClipboard &clipboard,
    const std::vector<textquery::Term> &terms = {},
    std::optional<CaseRecordDialog::Place> place = {});
