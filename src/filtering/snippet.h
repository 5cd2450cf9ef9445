#pragma once

#include "filtering/textquery.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CaseTable;
struct CaseRow;
class TextMatcher;

// Why a case matched a query over the whole text: the passage around its best hit, as the
// column "Fragmento" of the case table and of exports shows it.
namespace snippet {

// About this many words around the hit.
inline constexpr int kWords = 12;

struct Passage {
    int column = -1; // the column the passage comes from; -1: the case has no hit
    QString text; // on one line, "…" where the text was cut
    std::vector<std::pair<int, int>> hits; // [start, end) of each occurrence in text, apart

    // The text as rich text: escaped, each occurrence in bold.
    QString html() const;
};

// The passage of row around its best hit of matcher's terms: the place where the most different
// terms (then the most occurrences) fall within kWords words, the first such in the order of the
// searched columns and of the text. Its words are whole: the passage is cut between words. Only
// the columns whose bit is set in columns are read (bit i for textsearch::kColumns[i]).
Passage best(const CaseRow &row, const TextMatcher &matcher, quint32 columns = ~quint32(0));

// The title of the column that holds passages ("Fragmento"), and the role under which a model
// gives a passage as rich text (Passage::html).
QString columnTitle();
inline constexpr int kHtmlRole = Qt::UserRole + 1;

// The passages of one table's cases for one query, each found once and kept while it is shown
// (a few thousand at most). For the thread that made it.
class Passages {
public:
    // Throws TextSearchError.
    Passages(std::shared_ptr<const CaseTable> table, const std::vector<textquery::Term> &terms);
    ~Passages();
    const Passage &of(int row);

private:
    std::shared_ptr<const CaseTable> table_;
    std::unique_ptr<TextMatcher> matcher_;
    std::unordered_map<int, Passage> found_;
};

} // namespace snippet
