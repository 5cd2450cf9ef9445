#pragma once

#include "data/caserow.h"
#include "filtering/concordance.h"
#include "filtering/textindex.h"
#include "filtering/textquery.h"

#include <QString>
#include <QtAlgorithms>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CaseTable;

// The words of every case as numbers of one vocabulary, read with the whole-text search's own
// word rule (WordReader: case and accents folded, letters and digits), so that what the text
// analyses count is exactly what the search finds. Read once from a loaded table, on any thread,
// then only read (by any number of threads).
class TextWords {
public:
    using Id = quint32;
    // Ends the words of each column of a case that has any: no phrase or window goes past it.
    static constexpr Id kBreak = ~Id(0);

    // The words of one case, column after column (textsearch::kColumns, the empty ones left
    // out), each column's followed by kBreak.
    struct Span {
        const Id *first = nullptr;
        const Id *last = nullptr;
        const Id *begin() const { return first; }
        const Id *end() const { return last; }
        size_t size() const { return size_t(last - first); }
        Id operator[](size_t i) const { return first[i]; }
    };

    // Reads the text columns of every row of table, in parts of at least partRows rows read side
    // by side on the machine's cores; nothing when progress (told from any of those threads)
    // asks to stop. Throws TextSearchError.
    static constexpr int kPartRows = 4096;
    static std::unique_ptr<const TextWords> build(const CaseTable &table,
        const textsearch::Progress &progress = {}, int partRows = kPartRows);

    // The table that was read.
    const CaseTable &table() const { return *table_; }
    int rowCount() const { return int(rows_.size()); }

    size_t vocabularySize() const { return folded_.size(); }
    // A word as the index keeps it (folded), and as tables show it: the form most often
    // written in the table, in lower case ("perú" for "peru"), ties to the first in code-point
    // order.
    const std::string &folded(Id word) const { return folded_[word]; }
    const std::vector<QString> &shown() const { return shown_; }
    // The number of a folded word, when the table has it.
    std::optional<Id> idOf(std::string_view folded) const;
    // Every word whose folded form starts with stem.
    std::vector<Id> startingWith(std::string_view stem) const;

    Span words(int row) const
    {
        const RowWords &r = rows_[size_t(row)];
        return { r.first, r.first + r.size };
    }
    // The columns of row that have words, in the order of its span (bit i for
    // textsearch::kColumns[i]).
    quint32 columns(int row) const { return rows_[size_t(row)].columns; }
    // How many words row has.
    qint64 wordCount(int row) const
    {
        const RowWords &r = rows_[size_t(row)];
        return qint64(r.size) - qint64(qPopulationCount(r.columns));
    }
    // How often each word occurs in the whole table, and the words of the whole table.
    const std::vector<qint64> &occurrences() const { return occurrences_; }
    qint64 totalWords() const { return totalWords_; }

    // The bytes that this takes in memory.
    qint64 memoryUsed() const;

private:
    TextWords() = default;
    struct Part;
    void chooseShownForms(const std::vector<qint64> &plain, const std::vector<std::string> &forms,
        const std::vector<Id> &formWord, const std::vector<qint64> &formCount);

    struct RowWords {
        const Id *first = nullptr;
        quint32 size = 0;
        quint32 columns = 0;
    };

    const CaseTable *table_ = nullptr;
    std::vector<std::string> folded_;
    std::vector<QString> shown_;
    std::vector<Id> buckets_; // open addressing over folded_, kBreak for a free slot
    // The words of the rows, row after row, in blocks that never move once filled, so that
    // reading them never holds two copies.
    std::vector<std::vector<Id>> blocks_;
    std::vector<RowWords> rows_;
    std::vector<qint64> occurrences_;
    qint64 totalWords_ = 0;
};

// Finds the occurrences of a query's terms among the words of a case exactly as TextMatcher
// finds them in its text: a word, a phrase (its words one after the other within one column), a
// prefix (the last word may go on). Not to be shared between threads.
class WordMatcher {
public:
    // Throws TextSearchError.
    WordMatcher(const TextWords &words, const std::vector<textquery::Term> &terms);

    // Whether no term can occur (none given, or none with words).
    bool empty() const { return terms_.empty(); }

    // One occurrence: its first word in the case's span, how many words it has, and which term
    // it is (its index among the terms given).
    struct Hit {
        size_t first = 0;
        size_t size = 0;
        int term = 0;
    };
    // The occurrences in a case's words, by first word then term, appended to out.
    void hits(TextWords::Span words, std::vector<Hit> &out) const;

private:
    struct Pattern {
        std::vector<TextWords::Id> words; // the words but a prefix's last
        std::vector<bool> last; // a prefix's last word: the words that may stand for it
        int term = 0;
    };
    std::vector<Pattern> terms_;
};

namespace textwords {

// How often each word (by its number) occurs in rows, in how many of them, and how many words
// rows have in all.
struct Counts {
    std::vector<qint64> frequency;
    std::vector<int> cases;
    qint64 words = 0;
};
// With progress (rows done of rows.size()), nothing once it asks to stop.
Counts count(
    const TextWords &words, const CaseRows &rows, const textsearch::Progress &progress = {});

// The words within window words before or after each occurrence of matcher's terms in rows,
// counted once per occurrence whose window holds them (the occurrence's own words left out; no
// window goes from one column into another), and the number of occurrences.
struct Beside {
    std::vector<qint64> together;
    qint64 hits = 0;
};
Beside countBeside(const TextWords &words, const WordMatcher &matcher, const CaseRows &rows,
    int window, const textsearch::Progress &progress = {});

// The number of occurrences of matcher's terms in each of rows.
std::vector<qint64> hitsPerRow(const TextWords &words, const WordMatcher &matcher,
    const CaseRows &rows, const textsearch::Progress &progress = {});

// The lines of the concordance of terms in rows (those of concordance::lines, in its order) whose
// window of window words on either side holds the word numbered beside: the occurrences that
// countBeside counted for it. Nothing when progress asks to stop. Throws TextSearchError.
std::vector<concordance::Line> linesBeside(const TextWords &words,
    const std::vector<textquery::Term> &terms, const CaseRows &rows, TextWords::Id beside,
    int window, const textsearch::Progress &progress = {});

// The words of a list among those of words, by number: each line's words read as the search
// reads them (so that "él" stands for "el" too); what follows a "#" is a comment.
std::vector<bool> wordsOfList(const TextWords &words, const QString &list);

} // namespace textwords
