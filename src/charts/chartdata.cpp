#include "charts/chartdata.h"

#include "data/fieldlists.h"
#include "data/schema.h"
#include "data/textutil.h"
#include "data/yearspan.h"
#include "filtering/visiblerows.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <numeric>

namespace {

using Rows = std::vector<const CaseRow *>;
using Pieces = void (*)(const QString &value, QStringList &out);

const QString kPeriodSeparator = QStringLiteral(". ");

// Operations 1 and 2: every ". " piece up to its first period, untrimmed.
void categoryPieces(const QString &value, QStringList &out)
{
    if (value == QLatin1String("No aplica."))
        return;
    for (const QString &piece : text::splitExact(value, kPeriodSeparator)) {
        const int period = piece.indexOf(QLatin1Char('.'));
        out << (period < 0 ? piece : piece.left(period));
    }
}

// Operation 3: the items of a semicolon list, as everywhere else.
void semicolonItems(const QString &value, QStringList &out)
{
    out << sanitizeListInfo2(value);
}

// Operations 4 and 5.
void wholeValue(const QString &value, QStringList &out)
{
    out << value;
}

// Operations 7 and 8. The appended space turns a final "." into a separator; trimming makes
// "X" and "X " one label.
void periodPieces(const QString &value, QStringList &out)
{
    for (const QString &piece : text::splitExact(value + QLatin1Char(' '), kPeriodSeparator)) {
        if (!piece.isEmpty())
            out << text::trimUnicode(piece);
    }
}

enum class Order { Ascending, ByCount };

struct LabelOperation {
    int column;
    Pieces pieces;
    Order order;
};

// Operations 1 to 5, 7 and 8, by number; the others read years.
const LabelOperation *labelOperation(int operation)
{
    using namespace schema::col;
    static const std::map<int, LabelOperation> table {
        { 1, { DignidadIndividuo, categoryPieces, Order::Ascending } },
        { 2, { DignidadRol, categoryPieces, Order::Ascending } },
        { 3, { TipoSentenciaSimplificado, semicolonItems, Order::ByCount } },
        { 4, { Pais, wholeValue, Order::ByCount } },
        { 5, { MencionesDignidad, wholeValue, Order::ByCount } },
        { 7, { DignidadSujeto, periodPieces, Order::ByCount } },
        { 8, { FormulasAbreviadas, periodPieces, Order::ByCount } },
    };
    const auto it = table.find(operation);
    return it == table.end() ? nullptr : &it->second;
}

// Tally in ascending label order, then (optionally) a stable reorder by count.
LabelCounts countLabels(const Rows &rows, const LabelOperation &op)
{
    // Cells repeat a few values: count the distinct cells first, then cut each one once.
    QHash<QString, int> cells;
    for (const CaseRow *row : rows)
        ++cells[row->text(op.column)];
    QHash<QString, int> tally;
    QStringList pieces;
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell) {
        const int times = cell.value();
        pieces.clear();
        op.pieces(cell.key(), pieces);
        for (const QString &piece : pieces)
            tally[piece] += times;
    }
    std::vector<std::pair<QString, int>> entries(tally.keyValueBegin(), tally.keyValueEnd());
    std::sort(entries.begin(), entries.end(),
        [](const auto &a, const auto &b) { return text::codePointLess(a.first, b.first); });
    if (op.order == Order::ByCount) {
        std::stable_sort(entries.begin(), entries.end(),
            [](const auto &a, const auto &b) { return a.second > b.second; });
    }
    LabelCounts result;
    result.labels.reserve(static_cast<int>(entries.size()));
    result.counts.reserve(entries.size());
    for (const auto &[label, count] : entries) {
        result.labels << label;
        result.counts.push_back(count);
    }
    return result;
}

// Every year from the first to the last key, ascending, 0 where the map has none.
YearCounts gapFilled(const std::map<int, int> &tally)
{
    YearCounts result;
    if (tally.empty())
        return result;
    const int first = tally.begin()->first;
    const int span = yearSpan(first, tally.rbegin()->first);
    result.years.resize(static_cast<size_t>(span));
    std::iota(result.years.begin(), result.years.end(), first);
    result.counts.assign(static_cast<size_t>(span), 0);
    for (const auto &[year, count] : tally)
        result.counts[static_cast<size_t>(static_cast<long long>(year) - first)] = count;
    return result;
}

// Operation 0.
YearCounts casesPerYear(const Rows &rows)
{
    std::map<int, int> tally;
    for (const CaseRow *row : rows)
        ++tally[row->year];
    return gapFilled(tally);
}

// Operation 6.
ChartData mentionsPerYear(const Rows &rows)
{
    if (rows.empty())
        return std::monostate();
    const auto [lo, hi] = std::minmax_element(rows.begin(), rows.end(),
        [](const CaseRow *a, const CaseRow *b) { return a->year < b->year; });
    const int first = (*lo)->year;
    YearPairCounts result;
    result.years.resize(static_cast<size_t>(yearSpan(first, (*hi)->year)));
    std::iota(result.years.begin(), result.years.end(), first);
    result.first.assign(result.years.size(), 0);
    result.second.assign(result.years.size(), 0);
    const QString yes = QStringLiteral("Sí");
    for (const CaseRow *row : rows) {
        auto &series
            = row->text(schema::col::MencionesDignidad) == yes ? result.first : result.second;
        ++series[static_cast<size_t>(static_cast<long long>(row->year) - first)];
    }
    return result;
}

// Operation 9, for several formulas in one pass over the rows: a row counts once for each
// formula among its column 27 items.
FormulaSeries formulasPerYear(const Rows &rows, const QStringList &formulas)
{
    QHash<QString, int> index;
    for (int i = 0; i < formulas.size(); ++i)
        index.insert(formulas[i], i);
    std::vector<std::map<int, int>> tallies(static_cast<size_t>(formulas.size()));
    std::vector<int> seen;
    // The formulas of each distinct cell, found once (see countLabels).
    QHash<QString, std::vector<int>> formulasOf;
    for (const CaseRow *row : rows) {
        const QString &cell = row->text(schema::col::FormulasAbreviadas);
        auto it = formulasOf.find(cell);
        if (it == formulasOf.end()) {
            seen.clear();
            for (const QString &item : sanitizeListInfo(cell)) {
                const int i = index.value(item, -1);
                if (i >= 0 && std::find(seen.begin(), seen.end(), i) == seen.end())
                    seen.push_back(i);
            }
            it = formulasOf.insert(cell, seen);
        }
        for (int i : *it)
            ++tallies[static_cast<size_t>(i)][row->year];
    }
    FormulaSeries result;
    for (int i = 0; i < formulas.size(); ++i) {
        std::map<int, int> &tally = tallies[static_cast<size_t>(i)];
        if (!tally.empty())
            padDict(tally.begin()->first, tally.rbegin()->first, tally);
        result.push_back({ formulas[i], gapFilled(tally) });
    }
    return result;
}

} // namespace

ChartData getDataForGraphics(const QAbstractItemModel &visible, int operation, const QVariant &aux)
{
    const Rows rows = visibleRows(visible);
    if (const LabelOperation *op = labelOperation(operation)) {
        LabelCounts counts = countLabels(rows, *op);
        const int limit = operation == 8 ? aux.toInt() : 0;
        if (limit > 0 && counts.labels.size() > limit + 1) {
            counts.labels = counts.labels.mid(0, limit + 1);
            counts.counts.resize(static_cast<size_t>(limit + 1));
        }
        return counts;
    }
    switch (operation) {
    case 0:
        return casesPerYear(rows);
    case 6:
        return mentionsPerYear(rows);
    case 9:
        return formulasPerYear(rows, { aux.toString() }).front().counts;
    default:
        return std::monostate();
    }
}

FormulaSeries formulaEvolution(const QAbstractItemModel &visible, const QStringList &formulas)
{
    return formulasPerYear(visibleRows(visible), formulas);
}
