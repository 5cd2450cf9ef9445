#include "filtering/snippet.h"

#include "data/casetable.h"
#include "filtering/textindex.h"
#include "filtering/textmatch.h"
#include "filtering/textquery.h"

#include <QSet>

#include <algorithm>

namespace snippet {

namespace {

// A hit considered as the passage's centre: at most this many per text, the first ones.
constexpr size_t kMostCandidates = 64;

struct Span {
    int start = 0;
    int end = 0;
};

// The words of text (runs of word characters), as UTF-16 spans.
std::vector<Span> wordsOf(const QString &text)
{
    std::vector<Span> words;
    const int n = text.size();
    int i = 0;
    bool inWord = false;
    while (i < n) {
        const int at = i;
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        ++i;
        const bool word = textquery::isWordCharacter(c);
        if (word && !inWord)
            words.push_back({ at, i });
        else if (word)
            words.back().end = i;
        inWord = word;
    }
    return words;
}

// The index of the word that holds position (or the first after it).
size_t wordAt(const std::vector<Span> &words, int position)
{
    const auto it = std::lower_bound(
        words.begin(), words.end(), position, [](const Span &w, int p) { return w.end <= p; });
    return std::min(size_t(it - words.begin()), words.size() - 1);
}

struct Candidate {
    int column = -1;
    size_t first = 0; // words
    size_t last = 0;
    int terms = 0;
    int hits = 0;
    bool better(const Candidate &o) const
    {
        return terms != o.terms ? terms > o.terms : hits > o.hits;
    }
};

// The passage from word first to word last of text, on one line, with its hits.
Passage passageOf(int column, const QString &text, const std::vector<Span> &words, size_t first,
    size_t last, const std::vector<TextHit> &hits)
{
    Passage p;
    p.column = column;
    const bool cutBefore = first > 0, cutAfter = last + 1 < words.size();
    // Where the text is not cut, its marks before the first word and after the last stay.
    int from = cutBefore ? words[first].start : 0;
    int to = cutAfter ? words[last].end : int(text.size());
    while (from < to && text.at(from).isSpace())
        ++from;
    while (to > from && text.at(to - 1).isSpace())
        --to;
    if (cutBefore)
        p.text = QStringLiteral("… ");
    // Where each position of the span lands in the passage (white space runs become a space).
    std::vector<int> at(size_t(to - from + 1), 0);
    bool space = false;
    for (int i = from; i < to; ++i) {
        at[size_t(i - from)] = int(p.text.size());
        const QChar c = text.at(i);
        if (c.isSpace()) {
            if (!space)
                p.text += QLatin1Char(' ');
            space = true;
            continue;
        }
        space = false;
        p.text += c;
    }
    at[size_t(to - from)] = int(p.text.size());
    if (cutAfter)
        p.text += QStringLiteral(" …");
    for (const TextHit &hit : mergedHits(hits)) {
        if (hit.start >= from && hit.end <= to)
            p.hits.emplace_back(at[size_t(hit.start - from)], at[size_t(hit.end - from)]);
    }
    return p;
}

} // namespace

QString Passage::html() const
{
    QString out;
    int done = 0;
    for (const auto &[start, end] : hits) {
        out += text.mid(done, start - done).toHtmlEscaped();
        out += QStringLiteral("<b>") + text.mid(start, end - start).toHtmlEscaped()
            + QStringLiteral("</b>");
        done = end;
    }
    out += text.mid(done).toHtmlEscaped();
    return out;
}

Passage best(const CaseRow &row, const TextMatcher &matcher, quint32 columns)
{
    Candidate chosen;
    QString chosenText;
    std::vector<Span> chosenWords;
    std::vector<TextHit> chosenHits;
    for (size_t i = 0; i < textsearch::kColumns.size(); ++i) {
        if (!(columns >> i & 1U))
            continue;
        const int column = textsearch::kColumns[i];
        QString text = row.text(column);
        std::vector<TextHit> hits = matcher.hits(text);
        if (hits.empty())
            continue;
        std::vector<Span> words = wordsOf(text);
        if (words.empty())
            continue;
        for (size_t h = 0; h < hits.size() && h < kMostCandidates; ++h) {
            // The hit's words, with words on both sides up to kWords (more on one side where
            // the text ends on the other).
            const size_t hitFirst = wordAt(words, hits[h].start);
            const size_t hitLast = std::max(hitFirst, wordAt(words, hits[h].end - 1));
            const size_t own = hitLast - hitFirst + 1;
            const size_t extra = own < size_t(kWords) ? size_t(kWords) - own : 0;
            size_t before = std::min(extra / 2, hitFirst);
            const size_t after = std::min(extra - before, words.size() - 1 - hitLast);
            before = std::min(extra - after, hitFirst);
            Candidate c { column, hitFirst - before, hitLast + after, 0, 0 };
            QSet<int> terms;
            for (const TextHit &other : hits) {
                if (other.start >= words[c.first].start && other.end <= words[c.last].end) {
                    terms.insert(other.term);
                    ++c.hits;
                }
            }
            c.terms = int(terms.size());
            if (chosen.column < 0 || c.better(chosen)) {
                const bool sameText = chosen.column == column;
                chosen = c;
                if (!sameText) {
                    chosenText = text;
                    chosenWords = words;
                    chosenHits = hits;
                }
            }
        }
    }
    if (chosen.column < 0)
        return Passage();
    return passageOf(chosen.column, chosenText, chosenWords, chosen.first, chosen.last, chosenHits);
}

QString columnTitle()
{
    return QStringLiteral("Fragmento");
}

Passages::Passages(
    std::shared_ptr<const CaseTable> table, const std::vector<textquery::Term> &terms)
    : table_(std::move(table))
    , matcher_(std::make_unique<TextMatcher>(terms))
{
}

Passages::~Passages() = default;

const Passage &Passages::of(int row)
{
    constexpr size_t kMostKept = 4096;
    const auto known = found_.find(row);
    if (known != found_.end())
        return known->second;
    if (found_.size() >= kMostKept)
        found_.clear();
    return found_.emplace(row, best(table_->row(row), *matcher_)).first->second;
}

} // namespace snippet
