#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "data/schema.h"
#include "filtering/textquery.h"

class CustomSortFilterProxyModel;
class QClipboard;
class QLabel;
class TextMatcher;
namespace Ui {
class CaseRecordDialog;
}

// "Ficha del caso": every field of one case, hidden columns included, each value under its
// column's header, as the case table shows it (dates as day-month-year). Read-only; every text
// can be selected and copied. An ordinary window, titled with the case's ID and caption: several
// may be open, and the search goes on changing meanwhile. "Anterior" and "Siguiente" move
// through the visible cases in the table's order (the rows of cases); a case that the search has
// left out stays shown, and its bar says so. "Copiar cita" puts the case's citation on the
// clipboard, in the style chosen for citations (see citationstyle). Ctrl+W and Escape close it,
// and it closes when its cases go (another database).
//
// Given the words and phrases of a text query, it highlights every occurrence of them in every
// field of each case it shows, and opens each case scrolled to the first (or to a chosen one).
class CaseRecordDialog : public QDialog {
    Q_OBJECT
public:
    // The record of the case at source row sourceRow of cases.
    CaseRecordDialog(const CustomSortFilterProxyModel &cases, int sourceRow, QClipboard &clipboard,
        QWidget *parent = nullptr);
    ~CaseRecordDialog() override;

    // The case shown: its row among the visible cases (-1 while the search leaves it out), and
    // its row in the table of cases.
    int row() const;
    int sourceRow() const { return sourceRow_; }
    // Shows the visible case at row (nothing happens for a row that there is not).
    void showRow(int row);

    // A place in a case's text: a column and a position (UTF-16) in its text.
    struct Place {
        int column = 0;
        int position = 0;
    };
    // Highlights the occurrences of terms from now on, and shows the case again scrolled to the
    // first of them, or to the one that starts at place (for this case only), which stands out.
    // Throws TextSearchError.
    void highlight(const std::vector<textquery::Term> &terms, std::optional<Place> place = {});
    // How many occurrences the case shown has.
    int hitCount() const { return hitCount_; }
    // The field that the record is scrolled to (the first occurrence's), or -1.
    int hitColumn() const { return hitColumn_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shows the case of sourceRow_.
    void display();
    // The bar and the buttons, as the visible cases are now.
    void showPosition();
    // The value of column in the label, its occurrences highlighted; counts them.
    void showValue(int column, const QString &text);
    void scrollToHit();
    std::unique_ptr<Ui::CaseRecordDialog> ui;
    const CustomSortFilterProxyModel &cases_;
    QClipboard &clipboard_;
    int sourceRow_ = -1;
    std::array<QLabel *, schema::kColumnCount> values_ {};
    std::unique_ptr<TextMatcher> matcher_;
    std::optional<Place> place_;
    int hitCount_ = 0;
    int hitColumn_ = -1; // where the record scrolls to
    int hitPosition_ = 0;
};

// Opens, over parent, the record of the case at source row sourceRow of cases (visible or not),
// highlighting terms (and scrolled to place, when given); returns it, shown (null for a row that
// there is not). It goes when it is closed, and when cases go.
CaseRecordDialog *openCaseRecord(QWidget *parent, const CustomSortFilterProxyModel &cases,
    int sourceRow, QClipboard &clipboard, const std::vector<textquery::Term> &terms = {},
    std::optional<CaseRecordDialog::Place> place = {});
