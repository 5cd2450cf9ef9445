#pragma once

#include "data/caserow.h"
#include "data/progress.h"
#include "filtering/textindex.h"
#include "filtering/textmatch.h"
#include "filtering/textquery.h"

#include <QString>

#include <vector>

// The concordance of a query (keyword in context): every occurrence of its words and phrases in
// a list of cases, one line each, with the words around it.
namespace concordance {

// One occurrence: the case (its row in the table), the column and the hit's place in the cell's
// text (UTF-16 positions, end excluded).
struct Line {
    int row = 0;
    int column = 0;
    int start = 0;
    int end = 0;
    bool operator==(const Line &o) const
    {
        return row == o.row && column == o.column && start == o.start && end == o.end;
    }
};

// The most characters of context on each side of a hit.
inline constexpr int kContextLength = 60;

// What a line shows: the words before the hit (at most kContextLength characters of the same
// cell, cut at a word boundary), the hit as written, the words after; each on one line (any
// line break or tab is a space).
struct Context {
    QString before;
    QString hit;
    QString after;
};

// Every occurrence of terms in the text columns (textsearch::kColumns) of rows: in the order of
// rows, then of the columns, then of the text; an occurrence of two terms at once (a word and a
// phrase that starts with it) gives a line for each. Given columns (TextIndex::columnsWith of
// the same terms), only the texts of the columns it names are read. Nothing when progress asks
// to stop. Throws TextSearchError.
std::vector<Line> lines(const CaseRows &rows, const std::vector<textquery::Term> &terms,
    const textsearch::Progress &progress = {}, const std::vector<quint32> *columns = nullptr);

// The lines of a concordance (as lines() gives them) without holding them: how many each case
// has is counted once, and a case's lines are found again when they are read. Its memory grows
// with the number of cases, never with the number of lines, so that a concordance of the
// commonest word of a million cases is read and written in little memory.
class PagedLines {
public:
    PagedLines() = default;
    // Counts the lines of rows; stopped() when progress asked to stop. Throws TextSearchError.
    PagedLines(CaseRows rows, std::vector<textquery::Term> terms, std::vector<quint32> columns,
        const textsearch::Progress &progress = {});

    qint64 size() const { return ends_.empty() ? 0 : ends_.back(); }
    bool stopped() const { return stopped_; }
    // How many cases have a line.
    int casesWithLines() const { return casesWithLines_; }
    // Every line at once (what lines() gives). With progress (lines found of size()), a
    // cancel ends it with Cancelled.
    std::vector<Line> all(::Progress *progress = nullptr) const;

    // Reads lines by their number, quickest in order: it keeps the lines of the last case read.
    // One reader per thread; the lines read must outlive it.
    class Reader {
    public:
        explicit Reader(const PagedLines &lines);
        const Line &at(qint64 i);

    private:
        const PagedLines &lines_;
        TextMatcher matcher_;
        size_t case_ = size_t(-1); // of found_
        qint64 first_ = 0; // the number of found_'s first line
        std::vector<Line> found_;
        std::vector<TextHit> hits_;
        QByteArray converted_;
    };

private:
    CaseRows rows_;
    std::vector<textquery::Term> terms_;
    std::vector<quint32> columns_;
    std::vector<qint64> ends_; // ends_[k]: the lines of rows_[0] to rows_[k]
    int casesWithLines_ = 0;
    bool stopped_ = false;
};

// The context of line in text, the text of its cell.
Context context(const QString &text, const Line &line);
// The same, reading the cell from the case's row.
Context context(const CaseRow &row, const Line &line);

// The title of a column as the case table shows it.
QString columnTitle(int column);

} // namespace concordance
