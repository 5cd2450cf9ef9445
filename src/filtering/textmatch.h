#pragma once

#include "data/error.h"
#include "filtering/textquery.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

// Where the words and phrases of a query occur in a text, found with the same word rule as the
// index that selects the cases (SQLite's own tokenizer, unicode61 without diacritics), so that
// what is highlighted and listed is exactly what made a case match.

// The search over the text could not be done (SQLite without its full-text module, a failed
// statement); the message is in Spanish.
class TextSearchError : public Error {
public:
    using Error::Error;
};

struct fts5_api;
struct sqlite3;

// The full-text module's interface on a connection; nothing when SQLite lacks the module.
fts5_api *fullTextApi(sqlite3 *db);

// Reads words as the index does: case and diacritics folded away ("Perú" and "PERU" give
// "peru"), any character that is not a letter or a digit separating them. Not to be shared
// between threads: each thread makes its own.
class WordReader {
public:
    WordReader(); // throws TextSearchError
    ~WordReader();
    WordReader(const WordReader &) = delete;
    WordReader &operator=(const WordReader &) = delete;

    // Calls found(context, start, end, word, size) for each word of the n bytes of UTF-8 at
    // text, with its place (byte offsets) and its folded form.
    using Found = int (*)(void *context, int flags, const char *word, int size, int start, int end);
    void read(const char *text, int n, void *context, Found found) const;
    // The folded words of text.
    std::vector<std::string> words(const QString &text) const;

private:
    struct Tokenizer;
    std::unique_ptr<Tokenizer> tokenizer_;
};

// One occurrence of a term: its place in the text (UTF-16 positions, end excluded) and which
// term it is (its index among the matcher's terms).
struct TextHit {
    int start = 0;
    int end = 0;
    int term = 0;
    bool operator==(const TextHit &o) const
    {
        return start == o.start && end == o.end && term == o.term;
    }
};

// Finds the occurrences of a list of terms: a word (its folded form equal), a phrase (its
// words one after the other), a prefix (the last word may go on). Not to be shared between
// threads.
class TextMatcher {
public:
    explicit TextMatcher(const std::vector<textquery::Term> &terms); // throws TextSearchError
    ~TextMatcher();

    bool empty() const { return terms_.empty(); }

    // Every occurrence of every term in text, by start then term; occurrences of different terms
    // may overlap ("derechos" and "derechos humanos").
    std::vector<TextHit> hits(const QString &text) const;
    // The same in the n bytes of UTF-8 at text, as byte offsets.
    void hitsUtf8(const char *text, int n, std::vector<TextHit> &out) const;

private:
    struct Word {
        std::string folded;
        bool prefix = false; // the last word of a prefix term
    };
    struct Pattern {
        std::vector<Word> words;
    };
    struct Scan;

    WordReader reader_;
    std::vector<Pattern> terms_;
    size_t longest_ = 0; // the most words of a term
};

// The hits of one text merged where they overlap or touch, for highlighting: sorted, apart.
std::vector<TextHit> mergedHits(std::vector<TextHit> hits);

// Turns the byte offsets of hits in the n bytes of well-formed UTF-8 at utf8 into the UTF-16
// positions of the same places in the decoded text.
void toUtf16Positions(const char *utf8, int n, TextHit *begin, TextHit *end);
