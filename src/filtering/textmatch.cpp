/*
 * Finds where the words of a query occur in a text by running SQLite's tokenizer over it and
 * comparing each folded word with the folded words of the terms. The terms pass through the same
 * reader as the texts, so both sides are folded alike and compare byte by byte. The tokenizer
 * reports each word to Scan, which keeps the last few and adds a hit when a term's last word
 * arrives. Places are UTF-8 byte offsets until toUtf16Positions converts them.
 */
#include "filtering/textmatch.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Name and value pairs, as xCreate takes them. They have to agree with the index's own options, or
// the hits would differ from the cases selected.
const char *const kTokenizerArguments[] = { "remove_diacritics", "2" };

} // namespace

// FTS5 hands out its interface by writing through a bound pointer: the step fills fts5. Without
// the module the statement does not prepare, fts5 stays null, and finalizing a null statement does
// nothing.
fts5_api *fullTextApi(sqlite3 *db)
{
    fts5_api *fts5 = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, &fts5, "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return fts5;
}

// SQLite's unicode61 tokenizer, reached through a private in-memory connection: the same code
// that reads the words of the index.
struct WordReader::Tokenizer {
    sqlite3 *db = nullptr;
    fts5_tokenizer api {};
    Fts5Tokenizer *instance = nullptr;

    // Also runs when the WordReader constructor throws halfway, so each member may still be null.
    // The instance goes before the connection whose module made it.
    ~Tokenizer()
    {
        if (instance)
            api.xDelete(instance);
        sqlite3_close(db);
    }
};

WordReader::WordReader()
    : tokenizer_(std::make_unique<Tokenizer>())
{
    const auto fail = [](const char *why) {
        throw TextSearchError(QStringLiteral("la búsqueda en el texto no está disponible (%1)")
                                  .arg(QLatin1String(why)));
    };
    Tokenizer &t = *tokenizer_;
    if (sqlite3_open_v2(":memory:", &t.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        fail("no se pudo abrir una base de datos en memoria");
    fts5_api *fts5 = fullTextApi(t.db);
    void *userData = nullptr;
    if (!fts5 || fts5->xFindTokenizer(fts5, "unicode61", &userData, &t.api) != SQLITE_OK
        || t.api.xCreate(userData, const_cast<const char **>(kTokenizerArguments),
               int(std::size(kTokenizerArguments)), &t.instance)
            != SQLITE_OK)
        fail("SQLite no tiene el lector de palabras unicode61");
}

WordReader::~WordReader() = default;

void WordReader::read(const char *text, int n, void *context, Found found) const
{
    tokenizer_->api.xTokenize(
        tokenizer_->instance, context, FTS5_TOKENIZE_DOCUMENT, text, n, found);
}

std::vector<std::string> WordReader::words(const QString &text) const
{
    std::vector<std::string> out;
    const QByteArray utf8 = text.toUtf8();
    tokenizer_->api.xTokenize(tokenizer_->instance, &out, FTS5_TOKENIZE_QUERY, utf8.constData(),
        utf8.size(), [](void *context, int, const char *word, int size, int, int) {
            // The tokenizer's buffer holds the word only during the call, hence the copy.
            static_cast<std::vector<std::string> *>(context)->emplace_back(word, size_t(size));
            return SQLITE_OK;
        });
    return out;
}

// The state of one pass over a text: the last words seen (as many as the longest term has),
// where each started, and where the hits go.
struct TextMatcher::Scan {
    const TextMatcher &matcher;
    std::vector<TextHit> &out;
    std::vector<std::string> words;
    std::vector<int> starts;
    size_t count = 0;

    static int found(void *context, int, const char *word, int size, int start, int end)
    {
        static_cast<Scan *>(context)->next(word, size_t(size), start, end);
        return SQLITE_OK;
    }

    // The size is checked before the bytes, so memcmp stays within word: the prefix "derech" (6)
    // accepts "derechos" (8), while a whole word needs equal sizes.
    static bool same(const Word &w, const char *word, size_t size)
    {
        const size_t n = w.folded.size();
        return (w.prefix ? size >= n : size == n) && std::memcmp(word, w.folded.data(), n) == 0;
    }

    void next(const char *word, size_t size, int start, int end)
    {
        const size_t ring = matcher.longest_;
        const size_t slot = count % ring;
        // When no term has more than one word, earlier words are never compared and the copy is
        // spared.
        if (ring > 1)
            words[slot].assign(word, size);
        starts[slot] = start;
        for (size_t t = 0; t < matcher.terms_.size(); ++t) {
            const std::vector<Word> &pattern = matcher.terms_[t].words;
            const size_t k = pattern.size();
            // The word just read can only end a term, so it is tried against the term's last word,
            // the one that may be a prefix.
            if (k == 0 || k > count + 1 || !same(pattern[k - 1], word, size))
                continue;
            // In "los derechos humanos" with the phrase "derechos humanos", ring is 2; at
            // "humanos" count is 2 and first is 1, so slot 1 holds "derechos" and its start, and
            // the hit runs from 4 to 20.
            const size_t first = count + 1 - k;
            bool all = true;
            for (size_t j = 0; all && j + 1 < k; ++j)
                all = words[(first + j) % ring] == pattern[j].folded;
            if (all)
                out.push_back(TextHit { starts[first % ring], end, int(t) });
        }
        ++count;
    }
};

TextMatcher::TextMatcher(const std::vector<textquery::Term> &terms)
{
    for (const textquery::Term &term : terms) {
        Pattern pattern;
        for (std::string &folded : reader_.words(term.text))
            pattern.words.push_back(Word { std::move(folded), false });
        if (term.prefix && !pattern.words.empty())
            pattern.words.back().prefix = true;
        longest_ = std::max(longest_, pattern.words.size());
        // A term without words still takes its place, so that TextHit::term stays an index into
        // the list given; Scan skips it.
        terms_.push_back(std::move(pattern));
    }
    // Scan divides by this number, so it cannot be zero.
    longest_ = std::max<size_t>(longest_, 1);
}

TextMatcher::~TextMatcher() = default;

void TextMatcher::hitsUtf8(const char *text, int n, std::vector<TextHit> &out) const
{
    if (terms_.empty() || n <= 0)
        return;
    const size_t before = out.size();
    Scan scan { *this, out, std::vector<std::string>(longest_), std::vector<int>(longest_) };
    reader_.read(text, n, &scan, &Scan::found);
    // Hits arrive by where they end, so a phrase comes after a shorter term inside it. Only the
    // hits added by this call are sorted; those already in out keep their places.
    std::sort(
        out.begin() + std::ptrdiff_t(before), out.end(), [](const TextHit &a, const TextHit &b) {
            return a.start != b.start ? a.start < b.start : a.term < b.term;
        });
}

namespace {

// The UTF-16 length of the UTF-8 sequence that starts with lead.
int utf16Units(unsigned char lead)
{
    if ((lead & 0xC0) == 0x80)
        return 0; // a continuation byte
    // Four-byte sequences decode to a surrogate pair, the others to one unit.
    return lead >= 0xF0 ? 2 : 1;
}

} // namespace

void toUtf16Positions(const char *utf8, int n, TextHit *begin, TextHit *end)
{
    // Starts and ends are sorted together by offset so that one pass over the text converts them
    // all, each place being overwritten on its turn. In "Perú y" the "y" at bytes 6 to 7 becomes 5
    // to 6, as "ú" takes two bytes but one unit.
    std::vector<int *> places;
    places.reserve(size_t(end - begin) * 2);
    for (TextHit *hit = begin; hit != end; ++hit) {
        places.push_back(&hit->start);
        places.push_back(&hit->end);
    }
    std::sort(places.begin(), places.end(), [](const int *a, const int *b) { return *a < *b; });
    int byte = 0, unit = 0;
    for (int *place : places) {
        for (; byte < *place && byte < n; ++byte)
            unit += utf16Units(static_cast<unsigned char>(utf8[byte]));
        *place = unit;
    }
}

std::vector<TextHit> TextMatcher::hits(const QString &text) const
{
    std::vector<TextHit> found;
    if (terms_.empty() || text.isEmpty())
        return found;
    const QByteArray utf8 = text.toUtf8();
    hitsUtf8(utf8.constData(), utf8.size(), found);
    toUtf16Positions(utf8.constData(), utf8.size(), found.data(), found.data() + found.size());
    return found;
}

std::vector<TextHit> mergedHits(std::vector<TextHit> hits)
{
    std::sort(hits.begin(), hits.end(),
        [](const TextHit &a, const TextHit &b) { return a.start < b.start; });
    std::vector<TextHit> merged;
    for (const TextHit &hit : hits) {
        // A hit may lie inside the previous one, so the larger end wins: 0–8, 0–16 and 20–25 give
        // 0–16 and 20–25. The merged hit keeps the term of the one that opened it.
        if (!merged.empty() && hit.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, hit.end);
        else
            merged.push_back(hit);
    }
    return merged;
}
