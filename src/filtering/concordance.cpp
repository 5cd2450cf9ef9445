/*
 * Finds the places of a query's terms in the cases and cuts out the text around each.
 * appendLinesOf searches one case, both for lines(), which collects the result, and for
 * PagedLines, which keeps running totals. PagedLines::Reader uses those totals to find the case of
 * a line number and searches that case again, so rows, terms and columns must give the same hits
 * both times. context() then works on one line and the text of its cell.
 */
#include "filtering/concordance.h"

#include "data/casetable.h"
#include "data/textutil.h"

#include <algorithm>
#include <stdexcept>

namespace concordance {

namespace {

constexpr int kProgressStep = 256;

// The code point that starts at i, and the one that ends just before i.
char32_t codePointAt(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

char32_t codePointBefore(const QString &text, int i)
{
    // Needs i to be at least 1, which insideWord and the loop in context() check first.
    const QChar c = text.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 2), c);
    return c.unicode();
}

int width(char32_t c)
{
    return c > 0xFFFF ? 2 : 1;
}

// A cut at i that falls inside a word.
bool insideWord(const QString &text, int i)
{
    return i > 0 && i < text.size() && textquery::isWordCharacter(codePointBefore(text, i))
        && textquery::isWordCharacter(codePointAt(text, i));
}

QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}

// The columns of row where any term may occur (bit i for textsearch::kColumns[i]).
quint32 columnsOf(const CaseRow &row, const std::vector<quint32> *columns)
{
    const auto n = static_cast<size_t>(row.number);
    // Null columns means that any column may hold a term, while a row past the end of the vector
    // has none. A mask of 5 names kColumns[0] and kColumns[2].
    return !columns ? ~quint32(0) : n < columns->size() ? (*columns)[n] : 0;
}

// Appends the lines of row to out, in the order of its columns, then of the text.
void appendLinesOf(const CaseRow &row, quint32 where, const TextMatcher &matcher,
    std::vector<TextHit> &hits, QByteArray &converted, std::vector<Line> &out)
{
    for (size_t c = 0; where != 0 && c < textsearch::kColumns.size(); ++c) {
        if (!(where >> c & 1))
            continue;
        const int column = textsearch::kColumns[c];
        int size = 0;
        const char *utf8 = row.utf8Text(column, &size);
        if (!utf8 || !text::validUtf8(utf8, size)) {
            // Positions are those of the text as shown: malformed bytes read as U+FFFD.
            converted = row.text(column).toUtf8();
            utf8 = converted.constData();
            size = converted.size();
        }
        hits.clear();
        matcher.hitsUtf8(utf8, size, hits);
        if (hits.empty())
            continue;
        // The matcher reports byte offsets but a Line holds UTF-16 positions: in "día x" the x is
        // at byte 5 and at position 4.
        toUtf16Positions(utf8, size, hits.data(), hits.data() + hits.size());
        for (const TextHit &hit : hits)
            out.push_back(Line { row.number, column, hit.start, hit.end });
    }
}

} // namespace

std::vector<Line> lines(const CaseRows &rows, const std::vector<textquery::Term> &terms,
    const textsearch::Progress &progress, const std::vector<quint32> *columns)
{
    std::vector<Line> out;
    const TextMatcher matcher(terms);
    if (matcher.empty())
        return out;
    std::vector<TextHit> hits;
    QByteArray converted;
    const int total = int(rows.size());
    int done = 0;
    for (const CaseRow *row : rows) {
        // Asked before rows 0, 256, 512 and so on, with the number of rows finished: 300 rows
        // report 0, 256 and, at the end, 300. A stop discards the lines found so far.
        if (done++ % kProgressStep == 0 && progress && !progress(done - 1, total))
            return {};
        appendLinesOf(*row, columnsOf(*row, columns), matcher, hits, converted, out);
    }
    if (progress)
        progress(total, total);
    return out;
}

PagedLines::PagedLines(CaseRows rows, std::vector<textquery::Term> terms,
    std::vector<quint32> columns, const textsearch::Progress &progress)
    : rows_(std::move(rows))
    , terms_(std::move(terms))
    , columns_(std::move(columns))
{
    // Built from terms_, since the parameter terms has been moved from by now.
    const TextMatcher matcher(terms_);
    std::vector<TextHit> hits;
    QByteArray converted;
    std::vector<Line> found;
    const int total = int(rows_.size());
    ends_.reserve(rows_.size());
    qint64 count = 0;
    for (const CaseRow *row : rows_) {
        const int done = int(ends_.size());
        if (done % kProgressStep == 0 && progress && !progress(done, total)) {
            stopped_ = true;
            // Without the totals size() is 0, so a part of the cases does not pass for the whole.
            ends_.clear();
            return;
        }
        found.clear();
        if (!matcher.empty())
            appendLinesOf(*row, columnsOf(*row, &columns_), matcher, hits, converted, found);
        count += qint64(found.size());
        casesWithLines_ += found.empty() ? 0 : 1;
        // A case without lines still gets an entry, equal to the one before, so that ends_ and
        // rows_ share their indexes. Cases with 2, 0 and 3 lines give 2, 2, 5.
        ends_.push_back(count);
    }
    if (progress)
        progress(total, total);
}

std::vector<Line> PagedLines::all(::Progress *progress) const
{
    constexpr qint64 kStep = 4096;
    if (progress)
        progress->setTotal(size());
    std::vector<Line> out;
    out.reserve(size_t(size()));
    Reader reader(*this);
    for (qint64 i = 0; i < size(); ++i) {
        if (progress && i % kStep == 0)
            progress->advance(i);
        out.push_back(reader.at(i));
    }
    return out;
}

PagedLines::Reader::Reader(const PagedLines &lines)
    : lines_(lines)
    , matcher_(lines.terms_)
{
}

// The reference points into found_, so it holds until a line of another case is asked for.
const Line &PagedLines::Reader::at(qint64 i)
{
    if (case_ >= lines_.rows_.size() || i < first_ || i >= first_ + qint64(found_.size())) {
        const auto &ends = lines_.ends_;
        // The first case whose lines end after i.
        case_ = size_t(std::upper_bound(ends.begin(), ends.end(), i) - ends.begin());
        if (case_ >= ends.size())
            throw std::out_of_range("line of a concordance");
        // With ends 2, 2, 5 and i = 2 the search lands on case 2, past the empty case 1, and
        // first_ becomes 2.
        first_ = case_ == 0 ? 0 : ends[case_ - 1];
        found_.clear();
        const CaseRow &row = *lines_.rows_[case_];
        appendLinesOf(row, columnsOf(row, &lines_.columns_), matcher_, hits_, converted_, found_);
        // The earlier count must match, or the index below could fall outside found_.
        if (qint64(found_.size()) != ends[case_] - first_)
            throw std::logic_error("the lines of a case changed since they were counted");
    }
    return found_[size_t(i - first_)];
}

Context context(const QString &text, const Line &line)
{
    const int n = text.size();
    // Clamped so that positions beyond the text still give valid cuts.
    const int start = std::clamp(line.start, 0, n);
    const int end = std::clamp(line.end, start, n);

    int from = std::max(0, start - kContextLength);
    // The cut would split a surrogate pair; moving towards the hit stays within kContextLength.
    if (from > 0 && text.at(from).isLowSurrogate())
        ++from;
    // A word cut in two is dropped: a cut after "dig" in "dignidad" skips "nidad". The walk stops
    // at the hit, so one long word reaching up to it leaves nothing before.
    if (insideWord(text, from)) {
        while (from < start && textquery::isWordCharacter(codePointAt(text, from)))
            from += width(codePointAt(text, from));
    }
    int to = std::min(n, end + kContextLength);
    if (to < n && text.at(to).isLowSurrogate())
        --to;
    // The same on the right, walking back to the start of the cut word but not into the hit.
    if (insideWord(text, to)) {
        while (to > end && textquery::isWordCharacter(codePointBefore(text, to)))
            to -= width(codePointBefore(text, to));
    }
    // Each part is trimmed, so the spaces next to the hit are gone and whoever joins the parts has
    // to put them back.
    return Context { oneLine(text.mid(from, start - from)), oneLine(text.mid(start, end - start)),
        oneLine(text.mid(end, to - end)) };
}

Context context(const CaseRow &row, const Line &line)
{
    return context(row.text(line.column), line);
}

QString columnTitle(int column)
{
    return QString::fromUtf8(schema::kColumns[static_cast<size_t>(column)].header);
}

} // namespace concordance
