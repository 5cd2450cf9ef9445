/*
 * Turns the text columns of a case table into arrays of word numbers and answers the text analyses
 * from those arrays. Parts of the table are read side by side, each with its own vocabulary; build
 * then renumbers them into one and picks the form in which each word is shown. A WordMatcher
 * translates query terms into the same numbers, so it works only with the TextWords it was made
 * from. The counting functions walk the spans of the chosen rows comparing numbers, and
 * linesBeside alone goes back to the text, to learn where its occurrences stand.
 */
#include "filtering/textwords.h"

#include "data/casetable.h"
#include "data/parallel.h"
#include "data/textutil.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace {

using Id = TextWords::Id;
// The value that ends a column also marks a free bucket, so it can never be the number of a word.
constexpr Id kFree = TextWords::kBreak;
constexpr int kProgressStep = 512;

size_t hashOf(std::string_view s)
{
    return std::hash<std::string_view>()(s);
}

// Strings numbered in the order they were first met, found again through a table of open
// addressing (buckets holds their numbers, kFree where none is), which stays at most half full.
std::optional<Id> lookUp(
    const std::vector<std::string> &strings, const std::vector<Id> &buckets, std::string_view s)
{
    // Before the first word there is no table at all, and the mask below would be taken from size
    // 0.
    if (buckets.empty())
        return std::nullopt;
    // The number of buckets is a power of two (1024, then doubled), so masking with size - 1 gives
    // the remainder of the hash. Growing by another factor would break this.
    const size_t mask = buckets.size() - 1;
    // Steps to the next bucket, around the end if need be, until the string or a free bucket turns
    // up. Half of the buckets at least are free, so the search ends.
    for (size_t at = hashOf(s) & mask;; at = (at + 1) & mask) {
        if (buckets[at] == kFree)
            return std::nullopt;
        if (strings[buckets[at]] == s)
            return buckets[at];
    }
}

// Puts an id whose string is already in strings into the first free bucket of its probe path. It
// checks neither for duplicates nor for room: intern sees to both beforehand.
void place(const std::vector<std::string> &strings, std::vector<Id> &buckets, Id id)
{
    const size_t mask = buckets.size() - 1;
    size_t at = hashOf(strings[id]) & mask;
    while (buckets[at] != kFree)
        at = (at + 1) & mask;
    buckets[at] = id;
}

// Returns the number of s, adding it when new. A new string gets the old strings.size() as its
// number, which is how callers notice it: they keep arrays beside strings and append an entry when
// the number equals the array's size.
Id intern(std::vector<std::string> &strings, std::vector<Id> &buckets, std::string_view s)
{
    if (const std::optional<Id> known = lookUp(strings, buckets, s))
        return *known;
    // Counts the string about to be added: with 1024 buckets the 512th string still fits (512 * 2
    // = 1024), and the 513th (1026) doubles the table to 2048.
    if ((strings.size() + 1) * 2 > buckets.size()) {
        buckets.assign(std::max<size_t>(1024, buckets.size() * 2), kFree);
        // The mask has changed with the size, so every string may belong in another bucket and is
        // placed anew.
        for (Id id = 0; id < Id(strings.size()); ++id)
            place(strings, buckets, id);
    }
    const Id id = Id(strings.size());
    // Must come before place, which hashes strings[id].
    strings.emplace_back(s);
    place(strings, buckets, id);
    return id;
}

// The UTF-8 bytes of a text column of row: the case table's own when it keeps them and they are
// well formed, otherwise the text as shown (malformed bytes read as U+FFFD), as the concordance
// reads them.
std::string_view columnText(const CaseRow &row, int column, QByteArray &converted)
{
    int size = 0;
    const char *utf8 = row.utf8Text(column, &size);
    if (utf8 && text::validUtf8(utf8, size))
        return { utf8, size_t(size) };
    // The view returned now points into converted: the caller has to keep that array alive and be
    // done with the view before passing the same array again.
    converted = row.text(column).toUtf8();
    return { converted.constData(), size_t(converted.size()) };
}

// Where each word of a text is, in bytes.
struct Places {
    std::vector<std::pair<int, int>> words;
    static int found(void *context, int, const char *, int, int start, int end)
    {
        static_cast<Places *>(context)->words.emplace_back(start, end);
        return SQLITE_OK;
    }
};

} // namespace

// The words of a run of rows, read by one thread with a vocabulary of its own (numbered in the
// order met), and the written forms that differ from their folded form ("Perú", "Corte"),
// counted to choose each word's shown form.
struct TextWords::Part {
    // The words of a block; a row longer than that has a block of its own.
    static constexpr size_t kBlock = size_t(1) << 18;

    std::vector<std::string> folded;
    std::vector<Id> buckets;
    // Grows in step with folded, as formWord and formCount grow in step with forms.
    std::vector<qint64> plain; // per word: written exactly as folded
    std::vector<std::string> forms;
    std::vector<Id> formBuckets;
    std::vector<Id> formWord;
    std::vector<qint64> formCount;
    // Each is reserved in full before its first word, because rows holds pointers into it: a
    // reallocation would leave them dangling.
    std::vector<std::vector<Id>> blocks;
    std::vector<RowWords> rows;
    std::vector<Id> row; // the words of the row being read
    const char *text = nullptr; // of the column being read

    static int found(void *context, int, const char *word, int size, int start, int end)
    {
        static_cast<Part *>(context)->add(std::string_view(word, size_t(size)), start, end);
        return SQLITE_OK;
    }

    void add(std::string_view word, int start, int end)
    {
        const Id id = intern(folded, buckets, word);
        // True only when intern has just numbered a new word.
        if (id == plain.size())
            plain.push_back(0);
        row.push_back(id);
        // The offsets count bytes from the start of the column's text, so text has to be set
        // before each call of the reader.
        const std::string_view written(text + start, size_t(end - start));
        if (written == word) {
            ++plain[id];
            return;
        }
        // Forms are told apart byte by byte here, so "Perú" and "PERÚ" are two entries;
        // chooseShownForms joins them once in lower case.
        const Id form = intern(forms, formBuckets, written);
        if (form == formWord.size()) {
            formWord.push_back(id);
            formCount.push_back(0);
        }
        ++formCount[form];
    }

    // Reads the rows of table from first to last; false when stop was set meanwhile.
    bool read(const CaseTable &table, int first, int last, const std::atomic<bool> &stop,
        const std::function<bool(int done)> &progress)
    {
        const WordReader reader;
        QByteArray converted;
        rows.reserve(size_t(last - first));
        for (int r = first; r < last; ++r) {
            // Asked before the first row and then every 512 rows, so a stop raised by one part
            // ends the others within that many rows.
            if ((r - first) % kProgressStep == 0 && (stop || (progress && !progress(r - first))))
                return false;
            const CaseRow &caseRow = table.row(r);
            row.clear();
            quint32 columns = 0;
            for (size_t c = 0; c < textsearch::kColumns.size(); ++c) {
                const std::string_view t = columnText(caseRow, textsearch::kColumns[c], converted);
                if (t.empty())
                    continue;
                const size_t before = row.size();
                text = t.data();
                reader.read(t.data(), int(t.size()), this, &Part::found);
                // A column with text but no words, such as "---", gets neither a break nor a bit.
                // Breaks and bits must stay equal in number: wordCount subtracts the bits to leave
                // the breaks out, and linesBeside matches one with the other.
                if (row.size() == before)
                    continue;
                row.push_back(kBreak);
                columns |= quint32(1) << c;
            }
            // Opens a new block when the row does not fit in what is left of the last one, so the
            // insert below never reallocates. A row of 300000 entries exceeds kBlock (262144) and
            // gets a block of exactly its size.
            if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < row.size())
                blocks.emplace_back().reserve(std::max(kBlock, row.size()));
            std::vector<Id> &block = blocks.back();
            // Taken before the insert: the end of the block now is where the row will begin. A row
            // without words gets this pointer too, with size 0.
            const Id *at = block.data() + block.size();
            block.insert(block.end(), row.begin(), row.end());
            rows.push_back(RowWords { at, quint32(row.size()), columns });
        }
        trimLastBlock();
        return true;
    }

    // The last block as large as its words, the rows in it pointing to the copy: a small table
    // takes no more than its words.
    void trimLastBlock()
    {
        if (blocks.empty() || blocks.back().size() == blocks.back().capacity())
            return;
        std::vector<Id> &last = blocks.back();
        std::vector<Id> exact(last.begin(), last.end());
        const Id *from = last.data(), *to = last.data() + last.size();
        // Goes back from the last row while rows point into this block. The end itself is included
        // because rows without words at the end of the table point there.
        for (auto r = rows.rbegin(); r != rows.rend() && r->first >= from && r->first <= to; ++r)
            r->first = exact.data() + (r->first - from);
        // Moving hands over the buffer of exact, so the pointers just set stay good.
        last = std::move(exact);
    }
};

std::unique_ptr<const TextWords> TextWords::build(
    const CaseTable &table, const textsearch::Progress &progress, int partRows)
{
    // The division below rounds down, so no part has fewer than partRows rows unless the whole
    // table does: 10000 rows with partRows 4096 make at most 2 parts of 5000, however many cores
    // there are.
    const int total = table.size();
    // As many parts as the machine has cores, each of many rows.
    const int parts = std::clamp(
        int(std::thread::hardware_concurrency()), 1, std::max(1, total / std::max(1, partRows)));
    std::vector<Part> read(static_cast<size_t>(parts));
    std::atomic<bool> stop { false };
    std::vector<std::function<void()>> tasks;
    for (int p = 0; p < parts; ++p) {
        // Each part ends where the next begins, so no row is lost or read twice: 10 rows in 3
        // parts give 0-3, 3-6 and 6-10. The product is taken in 64 bits as it may not fit in an
        // int.
        const int first = int(qint64(total) * p / parts),
                  last = int(qint64(total) * (p + 1) / parts);
        // The first part tells how far the reading has gone, as if the others went as fast.
        std::function<bool(int)> told;
        // The first part starts at row 0, so last is also its number of rows: with 512 of 5000
        // done in a table of 10000, it tells 1024. last is copied because the task runs after this
        // turn of the loop has ended.
        if (p == 0 && progress)
            told = [&, last](int done) {
                return progress(int(qint64(done) * total / std::max(1, last)), total);
            };
        tasks.push_back([&read, &table, &stop, p, first, last, told] {
            if (!read[size_t(p)].read(table, first, last, stop, told))
                stop = true;
        });
    }
    runInParallel(tasks);
    // A stopped part holds only some of its rows, so nothing is merged.
    if (stop)
        return nullptr;

    // One vocabulary: each part's words numbered again, in place, in the order of the parts.
    std::unique_ptr<TextWords> words(new TextWords);
    // Only the address is kept: the table has to outlive the words, and linesBeside reads its text
    // again.
    words->table_ = &table;
    words->rows_.reserve(size_t(total));
    std::vector<qint64> plain;
    std::vector<std::string> forms;
    std::vector<Id> formBuckets, formWord;
    std::vector<qint64> formCount;
    for (Part &part : read) {
        // Maps the part's numbers to the common ones. As the parts come in row order, the common
        // numbers follow the order in which words are first met in the table, however many parts
        // there were.
        std::vector<Id> number(part.folded.size());
        for (size_t w = 0; w < number.size(); ++w) {
            number[w] = intern(words->folded_, words->buckets_, part.folded[w]);
            if (number[w] == plain.size())
                plain.push_back(0);
            plain[number[w]] += part.plain[w];
        }
        for (size_t f = 0; f < part.forms.size(); ++f) {
            const Id form = intern(forms, formBuckets, part.forms[f]);
            if (form == formWord.size()) {
                // The form's word is a number of the part's own vocabulary and has to be
                // translated as well.
                formWord.push_back(number[part.formWord[f]]);
                formCount.push_back(0);
            }
            formCount[form] += part.formCount[f];
        }
        for (std::vector<Id> &block : part.blocks) {
            for (Id &id : block) {
                // A break is the same in every part and is no index into number.
                if (id != kBreak)
                    id = number[id];
            }
            words->blocks_.push_back(std::move(block)); // its words stay where they are
        }
        // Appended in the order of the parts, so that rows_[r] is row r of the table, as words(r)
        // expects.
        words->rows_.insert(words->rows_.end(), part.rows.begin(), part.rows.end());
        // Frees the part's vocabulary and counts before the next one is merged, which keeps the
        // peak of memory down.
        part = Part();
    }
    words->chooseShownForms(plain, forms, formWord, formCount);
    words->occurrences_.assign(words->folded_.size(), 0);
    for (const std::vector<Id> &block : words->blocks_) {
        for (const Id id : block) {
            if (id != kBreak) {
                ++words->occurrences_[id];
                ++words->totalWords_;
            }
        }
    }
    // The answer is ignored: the work is done.
    if (progress)
        progress(total, total);
    return words;
}

// Gathers every written form with its count, sorts equal ones together and adds them up per word.
// With "Perú" 3 times, "PERÚ" 2 and "Peru" 4, the word "peru" has "perú" with 5 against "peru"
// with 4, and is shown as "perú".
void TextWords::chooseShownForms(const std::vector<qint64> &plain,
    const std::vector<std::string> &forms, const std::vector<Id> &formWord,
    const std::vector<qint64> &formCount)
{
    // Of each word's written forms in lower case, the most frequent.
    std::vector<std::tuple<Id, QString, qint64>> candidates;
    candidates.reserve(folded_.size() + forms.size());
    for (Id id = 0; id < Id(folded_.size()); ++id) {
        // A word never written as its folded form must not have that form as a candidate.
        if (plain[id] > 0)
            candidates.emplace_back(id, QString::fromStdString(folded_[id]), plain[id]);
    }
    for (Id form = 0; form < Id(forms.size()); ++form)
        candidates.emplace_back(
            formWord[form], QString::fromStdString(forms[form]).toLower(), formCount[form]);
    // By word and then by form, so that the loop below finds each word's equal forms side by side
    // and meets its forms in code-point order, on which ties depend.
    std::sort(candidates.begin(), candidates.end(), [](const auto &a, const auto &b) {
        if (std::get<0>(a) != std::get<0>(b))
            return std::get<0>(a) < std::get<0>(b);
        return text::compareCodePoints(std::get<1>(a), std::get<1>(b)) < 0;
    });
    shown_.assign(folded_.size(), QString());
    std::vector<qint64> best(folded_.size(), 0);
    for (size_t i = 0; i < candidates.size();) {
        const Id id = std::get<0>(candidates[i]);
        const QString &form = std::get<1>(candidates[i]);
        qint64 count = 0;
        size_t j = i;
        for (; j < candidates.size() && std::get<0>(candidates[j]) == id
             && std::get<1>(candidates[j]) == form;
             ++j)
            count += std::get<2>(candidates[j]);
        // In code-point order: a later form wins only with more occurrences.
        if (count > best[id]) {
            best[id] = count;
            shown_[id] = form;
        }
        i = j;
    }
}

// Compares bytes, so the caller has to pass the word already folded: "Perú" is not found where
// "peru" is.
std::optional<TextWords::Id> TextWords::idOf(std::string_view folded) const
{
    return lookUp(folded_, buckets_, folded);
}

// Looks through the whole vocabulary, since the numbers follow the order of meeting and not the
// alphabet. The result is in ascending order, and an empty stem matches every word.
std::vector<TextWords::Id> TextWords::startingWith(std::string_view stem) const
{
    std::vector<Id> found;
    for (Id id = 0; id < Id(folded_.size()); ++id) {
        if (folded_[id].compare(0, stem.size(), stem) == 0)
            found.push_back(id);
    }
    return found;
}

qint64 TextWords::memoryUsed() const
{
    qint64 bytes = qint64(buckets_.capacity() * sizeof(Id) + rows_.capacity() * sizeof(RowWords)
        + occurrences_.capacity() * sizeof(qint64));
    for (const std::vector<Id> &block : blocks_)
        bytes += qint64(sizeof block + block.capacity() * sizeof(Id));
    // Strings of up to 15 bytes are counted as held within the object itself; longer ones add a
    // block of their own with its ending zero.
    for (const std::string &word : folded_)
        bytes += qint64(sizeof word + (word.capacity() > 15 ? word.capacity() + 1 : 0));
    for (const QString &word : shown_)
        bytes += qint64(sizeof word) + 24 + qint64(word.capacity()) * 2; // the shared block
    return bytes;
}

// Translates each term into numbers once, so that hits never compares strings. A term with a word
// that the table lacks cannot occur and gets no pattern.
WordMatcher::WordMatcher(const TextWords &words, const std::vector<textquery::Term> &terms)
{
    const WordReader reader;
    for (size_t t = 0; t < terms.size(); ++t) {
        std::vector<std::string> folded = reader.words(terms[t].text);
        if (folded.empty())
            continue; // nothing to find, as for TextMatcher
        Pattern pattern;
        // The index among the terms given, not among terms_, where the dropped terms leave no gap.
        pattern.term = int(t);
        if (terms[t].prefix) {
            // One flag per word of the vocabulary, so that hits tests a prefix with one look-up.
            // For "vida dign*", words holds "vida" and last marks "digna", "dignidad" and the
            // like.
            pattern.last.assign(words.vocabularySize(), false);
            const std::vector<TextWords::Id> stems = words.startingWith(folded.back());
            if (stems.empty())
                continue;
            for (const TextWords::Id id : stems)
                pattern.last[id] = true;
            // The stem need not be a word of the table itself, so it must not go through the
            // look-up below. A prefix of a single word leaves words empty.
            folded.pop_back();
        }
        bool known = true;
        for (const std::string &word : folded) {
            const std::optional<TextWords::Id> id = words.idOf(word);
            known = known && id.has_value();
            if (id)
                pattern.words.push_back(*id);
        }
        if (known)
            terms_.push_back(std::move(pattern));
    }
}

// Tries every pattern at every position, which gives the order by first word and then term.
// Occurrences may overlap, and each is reported.
void WordMatcher::hits(TextWords::Span words, std::vector<Hit> &out) const
{
    const size_t n = words.size();
    for (size_t i = 0; i < n; ++i) {
        for (const Pattern &p : terms_) {
            const size_t k = p.words.size() + (p.last.empty() ? 0 : 1);
            // Also keeps every index below within the span, the one of the prefix's word included.
            if (i + k > n)
                continue;
            size_t j = 0;
            // A break equals no word's number, so a phrase fails at the end of its column.
            while (j < p.words.size() && words[i + j] == p.words[j])
                ++j;
            if (j < p.words.size())
                continue;
            if (!p.last.empty()) {
                const TextWords::Id last = words[i + j];
                // The break has to be tested first: as an index it would lie far outside p.last.
                if (last == TextWords::kBreak || !p.last[last])
                    continue;
            }
            out.push_back(Hit { i, k, p.term });
        }
    }
}

namespace textwords {

namespace {

// Calls each(row) for each of rows, telling progress every so often; false when it asked to stop.
template <class Each>
bool forEachRow(const CaseRows &rows, const textsearch::Progress &progress, Each each)
{
    const int total = int(rows.size());
    int done = 0;
    for (const CaseRow *row : rows) {
        if (done % kProgressStep == 0 && progress && !progress(done, total))
            return false;
        ++done;
        each(row->number);
    }
    if (progress)
        progress(total, total);
    return true;
}

// Calls each(word) for the words within window words of hit in words, its own left out, within
// its column.
template <class Each>
void forEachBeside(TextWords::Span words, const WordMatcher::Hit &hit, int window, Each each)
{
    const auto n = size_t(window);
    // Goes left from the word before the occurrence: for one that starts at 5 and a window of 2,
    // it visits 4 and 3. A break ends the walk even when the window has room left.
    for (size_t j = hit.first, seen = 0; j > 0 && seen < n; ++seen) {
        const TextWords::Id id = words[--j];
        if (id == TextWords::kBreak)
            break;
        each(id);
    }
    // Starts after the occurrence's last word: one of 2 words at 5 goes on with 7 and 8.
    for (size_t j = hit.first + hit.size, seen = 0; j < words.size() && seen < n; ++j, ++seen) {
        const TextWords::Id id = words[j];
        if (id == TextWords::kBreak)
            break;
        each(id);
    }
}

// Rows are looked up by number, which would pick the words of other cases if the rows came from
// another table. Rows without a table pass.
void checkRows(const TextWords &words, const CaseRows &rows)
{
    if (rows.table() && rows.table() != &words.table())
        throw std::logic_error("the words of another table");
}

} // namespace

Counts count(const TextWords &words, const CaseRows &rows, const textsearch::Progress &progress)
{
    checkRows(words, rows);
    Counts out;
    out.frequency.assign(words.vocabularySize(), 0);
    out.cases.assign(words.vocabularySize(), 0);
    // The last row in which each word was met, so a word counts once per case without clearing a
    // set between rows. It starts at -1, which is no row's number.
    std::vector<int> lastRow(words.vocabularySize(), -1);
    const bool done = forEachRow(rows, progress, [&](int row) {
        for (const TextWords::Id id : words.words(row)) {
            if (id == TextWords::kBreak)
                continue;
            ++out.frequency[id];
            if (lastRow[id] != row) {
                lastRow[id] = row;
                ++out.cases[id];
            }
        }
        out.words += words.wordCount(row);
    });
    // Counts of only some of the rows would mislead, so a stopped run gives empty vectors.
    return done ? out : Counts {};
}

Beside countBeside(const TextWords &words, const WordMatcher &matcher, const CaseRows &rows,
    int window, const textsearch::Progress &progress)
{
    checkRows(words, rows);
    Beside out;
    out.together.assign(words.vocabularySize(), 0);
    std::vector<WordMatcher::Hit> hits;
    const bool done = forEachRow(rows, progress, [&](int row) {
        const TextWords::Span span = words.words(row);
        // matcher.hits appends, so the previous row's occurrences have to go first; the vector is
        // reused to save allocations.
        hits.clear();
        matcher.hits(span, hits);
        out.hits += qint64(hits.size());
        for (const WordMatcher::Hit &hit : hits)
            forEachBeside(span, hit, window, [&](TextWords::Id id) { ++out.together[id]; });
    });
    return done ? out : Beside {};
}

// The result follows the order of rows: entry i belongs to the i-th of them, not to row i of the
// table.
std::vector<qint64> hitsPerRow(const TextWords &words, const WordMatcher &matcher,
    const CaseRows &rows, const textsearch::Progress &progress)
{
    checkRows(words, rows);
    std::vector<qint64> out;
    out.reserve(rows.size());
    std::vector<WordMatcher::Hit> hits;
    const bool done = forEachRow(rows, progress, [&](int row) {
        hits.clear();
        matcher.hits(words.words(row), hits);
        out.push_back(qint64(hits.size()));
    });
    return done ? out : std::vector<qint64> {};
}

// Finds the occurrences by number, keeps those with beside in their window, and only then reads
// the text of the columns that hold one, to turn positions in words into positions in characters.
std::vector<concordance::Line> linesBeside(const TextWords &words,
    const std::vector<textquery::Term> &terms, const CaseRows &rows, TextWords::Id beside,
    int window, const textsearch::Progress &progress)
{
    checkRows(words, rows);
    const WordMatcher matcher(words, terms);
    const WordReader reader;
    std::vector<concordance::Line> out;
    std::vector<WordMatcher::Hit> hits, kept;
    std::vector<TextHit> places;
    Places read;
    QByteArray converted;
    const bool done = forEachRow(rows, progress, [&](int row) {
        const TextWords::Span span = words.words(row);
        hits.clear();
        matcher.hits(span, hits);
        kept.clear();
        for (const WordMatcher::Hit &hit : hits) {
            bool holds = false;
            forEachBeside(span, hit, window, [&](TextWords::Id id) { holds |= id == beside; });
            if (holds)
                kept.push_back(hit);
        }
        if (kept.empty())
            return;
        // The column of each kept occurrence, and its place in the column's text.
        const CaseRow &caseRow = words.table().row(row);
        const quint32 columns = words.columns(row);
        size_t start = 0; // of the column's words in the span
        // Occurrences come in ascending order and columns in the order of the span, so one pass
        // over both is enough.
        auto next = kept.begin();
        for (size_t c = 0; c < textsearch::kColumns.size() && next != kept.end(); ++c) {
            // This column has no words in the span, so start stays where it is.
            if (!(columns >> c & 1))
                continue;
            size_t end = start;
            while (span[end] != TextWords::kBreak)
                ++end;
            // No kept occurrence starts in this column: it is passed over without reading its
            // text, and the next one starts after the break.
            if (next->first >= end) {
                start = end + 1;
                continue;
            }
            const int column = textsearch::kColumns[c];
            const std::string_view text = columnText(caseRow, column, converted);
            read.words.clear();
            reader.read(text.data(), int(text.size()), &read, &Places::found);
            // The positions below index read.words, so the text has to give as many words as the
            // span holds for this column.
            if (read.words.size() != end - start)
                throw std::logic_error("the words of a column changed since they were read");
            places.clear();
            for (; next != kept.end() && next->first < end; ++next) {
                // Counted from the start of the column: with two words and a break before it, the
                // column starts at 3, and an occurrence at 4 is its word 1. The place runs from
                // the start of its first word to the end of its last.
                const size_t first = next->first - start;
                places.push_back(TextHit { read.words[first].first,
                    read.words[first + next->size - 1].second, next->term });
            }
            // The reader gave bytes of UTF-8. The conversion needs the same text, so it comes
            // before the next columnText, which may overwrite converted.
            toUtf16Positions(
                text.data(), int(text.size()), places.data(), places.data() + places.size());
            for (const TextHit &place : places)
                out.push_back(concordance::Line { row, column, place.start, place.end });
            start = end + 1;
        }
    });
    return done ? out : std::vector<concordance::Line> {};
}

std::vector<bool> wordsOfList(const TextWords &words, const QString &list)
{
    std::vector<bool> marked(words.vocabularySize(), false);
    const WordReader reader;
    for (const QString &line : list.split(QLatin1Char('\n'))) {
        // Keeps what stands before the first "#", so "perú # país" marks only "peru". The words of
        // a line are marked one by one, not as a phrase, and those that the table lacks are passed
        // over.
        for (const std::string &word : reader.words(line.section(QLatin1Char('#'), 0, 0))) {
            if (const std::optional<TextWords::Id> id = words.idOf(word))
                marked[*id] = true;
        }
    }
    return marked;
}

} // namespace textwords
