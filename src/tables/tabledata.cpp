/*
 * Computes the columns of a summary table from case rows. tableSeries() chooses the path by the
 * kind's tally: plain year tables go to yearSeries(), which counts rows per year, and the others
 * go through ElementTally. That class is fed one row at a time by add() and emptied once by
 * series(). Its counts are indexed by item id, and the ids of the elements become texts only in
 * series().
 */
#include "tables/tabledata.h"

#include "data/casetable.h"
#include "data/itemindex.h"
#include "data/listrules.h"
#include "data/textutil.h"
#include "data/yearspan.h"

#include <algorithm>
#include <limits>
#include <numeric>

using namespace schema::col;

double mixedSortKey(const QString &element)
{
    // all_of holds for an empty text, hence the first test. A sign or a decimal point makes the
    // element a text: "12" gives 12, while "-3" and "1.5" give minus infinity.
    const bool digits = !element.isEmpty()
        && std::all_of(element.begin(), element.end(),
            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    return digits ? element.toDouble() : -std::numeric_limits<double>::infinity();
}

namespace {

// Every year from the first to the last year of the rows; empty without rows.
struct YearRange {
    int first = 0;
    int count = 0;

    std::vector<int> years() const
    {
        std::vector<int> all(static_cast<size_t>(count));
        std::iota(all.begin(), all.end(), first);
        return all;
    }
};

YearRange yearRange(const CaseRows &rows)
{
    if (rows.empty())
        return {};
    // Rows need not be in year order. From 2015 to 2018 the range has first 2015 and count 4, and
    // year - first indexes the vectors of counts.
    const auto [lo, hi] = std::minmax_element(rows.begin(), rows.end(),
        [](const CaseRow *a, const CaseRow *b) { return a->year < b->year; });
    return { (*lo)->year, yearSpan((*lo)->year, (*hi)->year) };
}

// Counts per element, gathered in one pass over the rows as integer tallies over the column's
// item index; the elements are the items that the rows list, in the ids' (code-point) order.
class ElementTally {
public:
    // Refers to the kind and to the table's index without copying them, so both must outlive the
    // tally.
    ElementTally(const TableKind &kind, const CaseTable &table, int years)
        : kind(kind)
        , index(table.index(kind.column,
              kind.commaList ? listrules::Rule::CleanedCommas : listrules::Rule::PeriodList))
        , years(years)
    {
        const auto n = static_cast<size_t>(index.itemCount());
        present.assign(n, false);
        y.assign(n, 0);
        z.assign(n, 0);
        perYear.resize(kind.tally == Tally::OccurrencesPerYear ? n : 0);
        if (kind.tally == Tally::TopicFormulas) {
            formulaIndex = &table.index(FormulasAbreviadas, listrules::Rule::PeriodList);
            // Placeholders and empty items are not formulas.
            countable.assign(static_cast<size_t>(formulaIndex->itemCount()), true);
            for (const QString &skipped : { QString(), QStringLiteral("No aplica") }) {
                const int id = formulaIndex->idOf(skipped);
                if (id >= 0)
                    countable[static_cast<size_t>(id)] = false;
            }
            formulasOf.resize(n);
            formulaCount.assign(n, 0);
        }
    }

    void add(const CaseRow &row, int yearIndex)
    {
        const ItemIndex::Ids ids = index.ids(row.number);
        // True for the first place of an id within the row: in 4, 7, 4 the last one finds the
        // first 4 and is passed over.
        const auto firstTime
            = [&ids](const quint32 *id) { return std::find(ids.begin(), id, *id) == id; };
        // Marked whatever the tally and its condition, so an element whose rows all fail kind.y
        // still appears, with a count of 0.
        for (const quint32 id : ids)
            present[id] = true;
        switch (kind.tally) {
        case Tally::Occurrences:
            // An item listed twice in a row counts twice here, unlike in the two tallies that ask
            // firstTime.
            for (const quint32 id : ids)
                ++y[id];
            break;
        case Tally::OccurrencesPerYear:
            for (const quint32 id : ids) {
                if (perYear[id].empty())
                    perYear[id].assign(static_cast<size_t>(years), 0);
                ++perYear[id][static_cast<size_t>(yearIndex)];
            }
            break;
        case Tally::RowsWithElement:
            if (kind.y(row)) {
                for (const quint32 *id = ids.begin(); id != ids.end(); ++id) {
                    if (firstTime(id))
                        ++y[*id];
                }
            }
            break;
        case Tally::TopicFormulas: {
            const ItemIndex::Ids formulas = formulaIndex->ids(row.number);
            for (const quint32 *id = ids.begin(); id != ids.end(); ++id) {
                if (!firstTime(id))
                    continue;
                // z counts the rows that list the topic, formulaCount the distinct formulas over
                // all of them. Two rows with formulas A, B and B, C give 2 and 3.
                ++z[*id];
                std::vector<bool> &seen = formulasOf[*id];
                if (seen.empty())
                    seen.assign(countable.size(), false);
                for (const quint32 f : formulas) {
                    if (countable[f] && !seen[f]) {
                        seen[f] = true;
                        ++formulaCount[*id];
                    }
                }
            }
            break;
        }
        case Tally::YearRows:
            // tableSeries() sends this tally to yearSeries() before an ElementTally is made.
            break;
        }
    }

    // The elements in code-point order (then the mixed order when the kind asks for it),
    // with their counts.
    TableSeries series(const YearRange &range) &&
    {
        std::vector<int> order;
        for (size_t id = 0; id < present.size(); ++id) {
            if (present[id])
                order.push_back(static_cast<int>(id));
        }
        const QStringList &items = index.items();
        if (kind.mixedOrder) {
            // Texts all share the key minus infinity, so the stable sort leaves them in code-point
            // order before the numbers, as in B, C, 2, 10.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return mixedSortKey(items.at(a)) < mixedSortKey(items.at(b));
            });
        }
        TableSeries s;
        for (int i : order) {
            const auto k = static_cast<size_t>(i);
            s.x << items.at(i);
            switch (kind.tally) {
            case Tally::OccurrencesPerYear:
                // Moves the counts out, which is why series() can be called only on an rvalue. The
                // element has a full row of years, since add() allocates it on first sight.
                s.perYear.push_back(std::move(perYear[k]));
                break;
            case Tally::TopicFormulas:
                s.y.push_back(formulaCount[k]);
                s.z.push_back(z[k]);
                break;
            default:
                s.y.push_back(y[k]);
            }
        }
        if (kind.tally == Tally::OccurrencesPerYear)
            s.years = range.years();
        return s;
    }

private:
    const TableKind &kind;
    const ItemIndex &index;
    int years;
    std::vector<bool> present;
    std::vector<int> y, z;
    std::vector<std::vector<int>> perYear;
    // The formulas of the topic kind: which item ids are formulas, and per topic the distinct
    // formulas of the rows that list it.
    const ItemIndex *formulaIndex = nullptr;
    std::vector<bool> countable;
    std::vector<std::vector<bool>> formulasOf;
    std::vector<int> formulaCount;
};

TableSeries yearSeries(const TableKind &kind, const CaseRows &rows, const YearRange &range)
{
    TableSeries s;
    for (int year : range.years())
        s.x << QString::number(year);
    // A year without rows keeps its 0, so x, y and z, where the kind has it, stay aligned.
    s.y.assign(static_cast<size_t>(range.count), 0);
    if (kind.z)
        s.z.assign(static_cast<size_t>(range.count), 0);
    for (const CaseRow *row : rows) {
        const auto i = static_cast<size_t>(row->year - range.first);
        s.y[i] += kind.y(*row) ? 1 : 0;
        if (kind.z)
            s.z[i] += kind.z(*row) ? 1 : 0;
    }
    return s;
}

} // namespace

TableSeries tableSeries(TableKindId kind, const CaseRows &rows)
{
    const TableKind &k = tableKind(kind);
    const bool byYear = k.tally == Tally::YearRows || k.tally == Tally::OccurrencesPerYear;
    // Kinds without years get an empty range; add() then receives a year index that its tally
    // doesn't read.
    const YearRange range = byYear ? yearRange(rows) : YearRange {};
    if (k.tally == Tally::YearRows)
        return yearSeries(k, rows, range);
    if (!rows.table())
        return TableSeries();
    ElementTally tally(k, *rows.table(), range.count);
    for (const CaseRow *row : rows)
        tally.add(*row, row->year - range.first);
    return std::move(tally).series(range);
}
