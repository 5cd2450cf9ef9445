/*
 * Computes word frequencies, collocates, keywords and the trend by year, and stores them in Table,
 * which keeps raw texts and numbers and formats them only on output. The three word functions walk
 * parallel vectors by word index, skip the words for which left() is true, add a row for each of
 * the others that has enough occurrences and sort by one measure. trend instead sums case tallies
 * by year, for all cases or by group, and takes the table rows and the figure's lines from the
 * same totals.
 */
#include "analysis/textanalysis.h"

#include "data/itemindex.h"
#include "data/textutil.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

namespace textanalysis {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("textanalysis", text);
}

// The number of decimals in the text cells; kMeasureFormat gives workbooks the same four, so the
// two must change together.
constexpr int kMeasureDecimals = 4;
const char *const kMeasureFormat = "0.0000";

// Word rows in the order of measure (highest first), then of the word.
void sortByMeasure(Table &table, int column)
{
    table.sort([&](int a, int b) {
        const double x = table.number(a, column), y = table.number(b, column);
        if (x != y)
            return x > y;
        return table.cellLess(0, a, b);
    });
}

} // namespace

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Frequencies:
        return tr("Frecuencia de palabras");
    case Kind::Trend:
        return tr("Tendencia de la consulta");
    case Kind::Collocates:
        return tr("Colocaciones de la consulta");
    case Kind::Keywords:
        return tr("Palabras clave de los casos visibles");
    }
    return QString();
}

QString sheetName(Kind kind)
{
    // Indexed by the value of kind, so the names must stay in the order of the enumerators.
    static const char *const names[kKindCount]
        = { "Frecuencias", "Tendencia", "Colocaciones", "Palabras clave" };
    return tr(names[int(kind)]);
}

QStringList kindNames()
{
    QStringList names;
    for (int k = 0; k < kKindCount; ++k)
        names << kindName(Kind(k));
    return names;
}

// Gives 0 when there are no words, which avoids a division by zero. 3 hits in 1500 words give 20.
double per10000(double count, double words)
{
    return words > 0 ? count / words * 10000 : 0;
}

// The size of the corpus plays no part. 5 times together, with 10 hits and frequency 10, gives 14
// + log2(10 / 20) = 13. together must be above 0, which collocates ensures.
double logDice(double together, double hits, double frequency)
{
    return 14 + std::log2(2 * together / (hits + frequency));
}

// Compares together with the number expected by chance, hits * frequency * 2 * window / words,
// where 2 * window is the count of positions on both sides of a hit. For 8 together, 10000 words,
// 10 hits, frequency 20 and window 5, chance gives 0.2 and the result is log2(40), about 5.32.
double mutualInformation(double together, double words, double hits, double frequency, int window)
{
    return std::log2(together * words / (hits * frequency * 2 * window));
}

// Compares a and b with the counts expected if both parts used the word at the same rate. For a =
// 10 in 1000 words and b = 10 in 3000, these are 5 and 15, and the result is about 5.75.
double logLikelihood(double a, double words, double b, double rest)
{
    const double all = words + rest;
    const double expectedA = words * (a + b) / all, expectedB = rest * (a + b) / all;
    const auto term = [](double observed, double expected) {
        // An observed 0 adds nothing; computing 0 * log(0) would give NaN.
        return observed > 0 ? observed * std::log(observed / expected) : 0.0;
    };
    const double g2 = 2 * (term(a, expectedA) + term(b, expectedB));
    // The sign tells the direction: negative when the word is rarer in the first part.
    // Cross-multiplying compares a / words with b / rest without dividing.
    return a * rest < b * words ? -g2 : g2;
}

// Adding 0.5 to both counts keeps the ratio finite for a word missing from one of two non-empty
// parts. With parts of equal size, 7 against 0 gives log2(7.5 / 0.5), about 3.91.
double logRatio(double a, double words, double b, double rest)
{
    return std::log2(((a + 0.5) / words) / ((b + 0.5) / rest));
}

Table::Table(QStringList headers, std::vector<int> decimals)
    : headers_(std::move(headers))
    , decimals_(std::move(decimals))
{
    if (decimals_.size() != size_t(headers_.size()))
        throw std::logic_error("a decimal count per column");
    // Only the leading kText columns count as text and the rest are stored as numbers, so text
    // columns must come first.
    while (textColumns_ < columnCount() && decimals_[size_t(textColumns_)] == kText)
        ++textColumns_;
}

void Table::addRow(std::initializer_list<QString> texts, std::initializer_list<double> numbers)
{
    // Texts and numbers lie in two flat stores without row marks, so one row of the wrong length
    // would shift the cells of those after it.
    if (int(texts.size()) != textColumns_ || int(numbers.size()) != columnCount() - textColumns_)
        throw std::logic_error("a row of another table");
    texts_.insert(texts_.end(), texts);
    numbers_.insert(numbers_.end(), numbers);
    ++rows_;
}

QString Table::text(int row, int column) const
{
    if (!isNumber(column))
        return texts_[size_t(row) * size_t(textColumns_) + size_t(column)];
    const double value = number(row, column);
    const int decimals = decimals_[size_t(column)];
    // Going through qint64 keeps a count such as 1234567 whole; the default format of a double
    // would give 1.23457e+06.
    return decimals == 0 ? QString::number(qint64(value)) : QString::number(value, 'f', decimals);
}

// The column must be a number column, or the offset goes negative. With one text column and three
// number columns, row 2, column 3 is at 2 * 3 + 2 = 8.
double Table::number(int row, int column) const
{
    const auto numberColumns = size_t(columnCount() - textColumns_);
    return numbers_[size_t(row) * numberColumns + size_t(column - textColumns_)];
}

// Numbers compare by stored value, not as shown, so 9 comes before 10, and two measures that look
// alike at four decimals can still differ.
bool Table::cellLess(int column, int a, int b) const
{
    if (isNumber(column))
        return number(a, column) < number(b, column);
    return text::compareCodePoints(text(a, column), text(b, column)) < 0;
}

// Sorts row indices while the stores stay untouched, so less can read cells by their old row
// numbers. The result gives the old row for each new position: { 2, 0, 1 } means that old row 2 is
// now first. Equal rows keep their order.
std::vector<int> Table::sort(const std::function<bool(int a, int b)> &less)
{
    std::vector<int> order(static_cast<size_t>(rows_));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    const auto numberColumns = size_t(columnCount() - textColumns_);
    std::vector<QString> texts;
    std::vector<double> numbers;
    texts.reserve(texts_.size());
    numbers.reserve(numbers_.size());
    for (const int row : order) {
        const auto r = size_t(row);
        // Moving is possible because each old row occurs once in order.
        for (size_t c = 0; c < size_t(textColumns_); ++c)
            texts.push_back(std::move(texts_[r * size_t(textColumns_) + c]));
        for (size_t c = 0; c < numberColumns; ++c)
            numbers.push_back(numbers_[r * numberColumns + c]);
    }
    texts_ = std::move(texts);
    numbers_ = std::move(numbers);
    return order;
}

Sheet Table::sheet(const QString &name) const
{
    Sheet sheet;
    sheet.name = name;
    sheet.header = headers_;
    sheet.rows.reserve(rows_);
    for (int r = 0; r < rows_; ++r) {
        QVector<SheetCell> cells;
        cells.reserve(columnCount());
        for (int c = 0; c < columnCount(); ++c) {
            SheetCell cell(text(r, c));
            if (isNumber(c)) {
                // The cell carries the unrounded number beside its rounded text.
                cell.value = number(r, c);
                if (decimals_[size_t(c)] > 0)
                    cell.numberFormat = kMeasureFormat;
            }
            cells << cell;
        }
        sheet.rows << cells;
    }
    return sheet;
}

QVector<QStringList> Table::textRows() const
{
    QVector<QStringList> rows { headers_ };
    rows.reserve(rows_ + 1);
    for (int r = 0; r < rows_; ++r) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << text(r, c);
        rows << cells;
    }
    return rows;
}

Table frequencies(const Words &words, const std::vector<qint64> &frequency,
    const std::vector<int> &cases, qint64 total)
{
    Table table({ tr("Palabra"), tr("Frecuencia"), tr("Casos"), tr("Por 10 000 palabras") },
        { Table::kText, 0, 0, kMeasureDecimals });
    for (size_t w = 0; w < frequency.size(); ++w) {
        if (frequency[w] == 0 || words.left(w))
            continue;
        table.addRow({ words.shown[w] },
            { double(frequency[w]), double(cases[w]),
                per10000(double(frequency[w]), double(total)) });
    }
    // Sorting by frequency also sorts by rate, since the rows share one total.
    sortByMeasure(table, 1);
    return table;
}

Table collocates(const Words &words, const std::vector<qint64> &together,
    const std::vector<qint64> &frequency, qint64 hits, qint64 total, int window, int minimum)
{
    Table table({ tr("Palabra"), tr("Junto"), tr("Frecuencia"), tr("LogDice"), tr("MI") },
        { Table::kText, 0, 0, kMeasureDecimals, kMeasureDecimals });
    // At least 1 even when minimum is 0 or negative, because a word never found near a hit would
    // take log2 of 0 in both measures.
    const qint64 fewest = std::max(1, minimum);
    for (size_t w = 0; w < together.size(); ++w) {
        if (together[w] < fewest || words.left(w))
            continue;
        const auto fnc = double(together[w]), fc = double(frequency[w]);
        table.addRow({ words.shown[w] },
            { fnc, fc, logDice(fnc, double(hits), fc),
                mutualInformation(fnc, double(total), double(hits), fc, window) });
    }
    sortByMeasure(table, 3);
    return table;
}

Table keywords(const Words &words, const std::vector<qint64> &a, const std::vector<qint64> &b,
    qint64 total, qint64 rest)
{
    Table table({ tr("Palabra"), tr("Frecuencia"), tr("Frecuencia en el resto"), tr("G2"),
                    tr("Log Ratio") },
        { Table::kText, 0, 0, kMeasureDecimals, kMeasureDecimals });
    for (size_t w = 0; w < a.size(); ++w) {
        // Words found only in the rest stay in; when total is above 0 their G2 is negative, so
        // they sort towards the end.
        if ((a[w] == 0 && b[w] == 0) || words.left(w))
            continue;
        const auto x = double(a[w]), y = double(b[w]);
        table.addRow({ words.shown[w] },
            { x, y, logLikelihood(x, double(total), y, double(rest)),
                logRatio(x, double(total), y, double(rest)) });
    }
    sortByMeasure(table, 3);
    return table;
}

namespace {

struct YearTotals {
    qint64 cases = 0;
    qint64 casesWithHits = 0;
    qint64 hits = 0;
    qint64 words = 0;
    void add(const CaseTally &c)
    {
        ++cases;
        // A case with 5 hits adds 1 here and 5 to hits.
        casesWithHits += c.hits > 0 ? 1 : 0;
        hits += c.hits;
        words += c.words;
    }
};

using ByYear = std::map<int, YearTotals>;

// The table's rows and the figure's line of one group of cases.
void addGroup(Trend &trend, const QString &name, const ByYear &years, bool named)
{
    TrendLine line { named ? name : QString(), {}, {} };
    // The map yields the years in ascending order; a year without cases has no entry, hence no row
    // and no point.
    for (const auto &[year, t] : years) {
        const double rate = per10000(double(t.hits), double(t.words));
        const std::initializer_list<double> numbers { double(year), double(t.cases),
            double(t.casesWithHits), double(t.hits), double(t.words), rate };
        // addRow throws unless the texts match the text columns, so named must agree with the
        // table that trend has built: one text column with groups, none without.
        if (named)
            trend.table.addRow({ name }, numbers);
        else
            trend.table.addRow({}, numbers);
        line.years.push_back(year);
        line.values.push_back(rate);
    }
    trend.lines.push_back(std::move(line));
}

} // namespace

// With groups, it goes over the cases twice: first to rank the entries by hits, then to sum the
// leading kMostLines by year and gather the others in "Otros". A case listing several entries
// counts in full under each, so the groups can add up to more than the total.
Trend trend(const std::vector<CaseTally> &cases, const ItemIndex *groups, const QString &groupTitle)
{
    const QStringList headers { tr("Año"), tr("Casos"), tr("Casos con coincidencias"),
        tr("Coincidencias"), tr("Palabras"), tr("Por 10 000 palabras") };
    const std::vector<int> decimals { 0, 0, 0, 0, 0, kMeasureDecimals };
    Trend out;
    if (!groups) {
        out.table = Table(headers, decimals);
        ByYear years;
        for (const CaseTally &c : cases)
            years[c.year].add(c);
        addGroup(out, QString(), years, false);
        return out;
    }

    std::vector<int> withTitle { Table::kText };
    withTitle.insert(withTitle.end(), decimals.begin(), decimals.end());
    out.table = Table(QStringList { groupTitle } + headers, withTitle);
    // Each case once per distinct entry of its cell.
    const auto entriesOf = [groups](int row) {
        std::vector<quint32> ids;
        for (const quint32 id : groups->ids(row))
            ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    const auto entries = size_t(groups->itemCount());
    std::vector<qint64> hits(entries, 0), count(entries, 0);
    for (const CaseTally &c : cases) {
        for (const quint32 id : entriesOf(c.row)) {
            hits[id] += c.hits;
            ++count[id];
        }
    }
    std::vector<quint32> order;
    for (quint32 id = 0; id < entries; ++id) {
        if (count[id] > 0)
            order.push_back(id);
    }
    // Equal hits are settled by the number of cases, then by the lower id, as order starts in id
    // order and the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        return hits[a] != hits[b] ? hits[a] > hits[b] : count[a] > count[b];
    });
    const size_t shown = std::min(order.size(), size_t(kMostLines));
    // -1 marks an entry without a line of its own.
    std::vector<int> lineOf(entries, -1);
    for (size_t i = 0; i < shown; ++i)
        lineOf[order[i]] = int(i);
    std::vector<ByYear> lines(shown + 1); // the last: "Otros"
    for (const CaseTally &c : cases) {
        // A flag, so that a case with two entries beyond the leading ones enters "Otros" once. It
        // can also be in a leading line, while a case without entries is in none.
        bool other = false;
        for (const quint32 id : entriesOf(c.row)) {
            if (lineOf[id] >= 0)
                lines[size_t(lineOf[id])][c.year].add(c);
            else
                other = true;
        }
        if (other)
            lines.back()[c.year].add(c);
    }
    for (size_t i = 0; i < shown; ++i)
        addGroup(out, text::shownValue(groups->items().at(int(order[i]))), lines[i], true);
    if (!lines.back().empty())
        addGroup(out, tr("Otros"), lines.back(), true);
    return out;
}

} // namespace textanalysis
