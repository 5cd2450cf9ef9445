#include "tables/tabledata.h"

#include "data/listrules.h"
#include "data/textutil.h"
#include "data/yearspan.h"
#include "filtering/visiblerows.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>

using namespace schema::col;

TableError::TableError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

double mixedSortKey(const QString &element)
{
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

YearRange yearRange(const std::vector<const CaseRow *> &rows)
{
    if (rows.empty())
        return {};
    const auto [lo, hi] = std::minmax_element(rows.begin(), rows.end(),
        [](const CaseRow *a, const CaseRow *b) { return a->year < b->year; });
    return { (*lo)->year, yearSpan((*lo)->year, (*hi)->year) };
}

// Counts per distinct element, gathered in one pass over the rows; elements get their index
// as they are first met and are put in order at the end.
class ElementTally {
public:
    ElementTally(const TableKind &kind, int years)
        : kind(kind)
        , rule(kind.commaList ? listrules::Rule::CleanedCommas : listrules::Rule::PeriodList)
        , years(years)
    {
    }

    // Index of an element, registering it when new.
    int indexOf(QStringView item)
    {
        const QString element = item.toString();
        auto it = index.constFind(element);
        if (it != index.constEnd())
            return *it;
        const int i = elements.size();
        index.insert(element, i);
        elements << element;
        y.push_back(0);
        z.push_back(0);
        perYear.emplace_back(kind.tally == Tally::OccurrencesPerYear ? years : 0, 0);
        formulas.emplace_back();
        return i;
    }

    void add(const CaseRow &row, int yearIndex)
    {
        const Listed &cell = itemsOf(row.text(kind.column));
        const std::vector<int> &listed = cell.all;
        switch (kind.tally) {
        case Tally::Occurrences:
            for (int e : listed)
                ++y[static_cast<size_t>(e)];
            break;
        case Tally::OccurrencesPerYear:
            for (int e : listed)
                ++perYear[static_cast<size_t>(e)][static_cast<size_t>(yearIndex)];
            break;
        case Tally::RowsWithElement:
            if (kind.y(row)) {
                for (int e : cell.distinct)
                    ++y[static_cast<size_t>(e)];
            }
            break;
        case Tally::TopicFormulas: {
            const std::vector<int> &rowFormulas = formulasOf(row);
            for (int e : cell.distinct) {
                ++z[static_cast<size_t>(e)];
                for (int f : rowFormulas)
                    formulas[static_cast<size_t>(e)].insert(f);
            }
            break;
        }
        case Tally::YearRows:
            break;
        }
    }

    // The elements in code-point order (then the mixed order when the kind asks for it),
    // with their counts.
    TableSeries series(const YearRange &range) &&
    {
        std::vector<int> order(static_cast<size_t>(elements.size()));
        std::iota(order.begin(), order.end(), 0);
        const auto at = [this](int i) -> const QString & { return elements.at(i); };
        std::sort(order.begin(), order.end(),
            [&](int a, int b) { return text::codePointLess(at(a), at(b)); });
        if (kind.mixedOrder) {
            std::stable_sort(order.begin(), order.end(),
                [&](int a, int b) { return mixedSortKey(at(a)) < mixedSortKey(at(b)); });
        }
        TableSeries s;
        for (int i : order) {
            const auto k = static_cast<size_t>(i);
            s.x << elements.at(i);
            switch (kind.tally) {
            case Tally::OccurrencesPerYear:
                s.perYear.push_back(std::move(perYear[k]));
                break;
            case Tally::TopicFormulas:
                s.y.push_back(formulas[k].size());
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
    // The element indexes of a cell's items, all and without repeats.
    struct Listed {
        std::vector<int> all, distinct;
    };

    // Cells of these columns repeat a few values: each distinct cell is cut into items once.
    const Listed &itemsOf(const QString &cell)
    {
        auto it = listedCells.find(cell);
        if (it == listedCells.end()) {
            Listed listed;
            listrules::forEachItem(
                cell, rule, [&](QStringView item) { listed.all.push_back(indexOf(item)); });
            listed.distinct = listed.all;
            std::sort(listed.distinct.begin(), listed.distinct.end());
            listed.distinct.erase(
                std::unique(listed.distinct.begin(), listed.distinct.end()), listed.distinct.end());
            it = listedCells.insert(cell, std::move(listed));
        }
        return *it;
    }

    // The abbreviated formulas of a row (as indexes into formulaNames), placeholders and
    // empty items left out.
    const std::vector<int> &formulasOf(const CaseRow &row)
    {
        const QString &cell = row.text(FormulasAbreviadas);
        auto it = formulaCells.find(cell);
        if (it == formulaCells.end()) {
            std::vector<int> ids;
            listrules::forEachItem(cell, listrules::Rule::PeriodList, [&](QStringView item) {
                if (item.isEmpty() || item == QLatin1String("No aplica"))
                    return;
                auto name = formulaNames.constFind(item.toString());
                if (name == formulaNames.constEnd())
                    name = formulaNames.insert(item.toString(), formulaNames.size());
                ids.push_back(*name);
            });
            it = formulaCells.insert(cell, std::move(ids));
        }
        return *it;
    }

    const TableKind &kind;
    const listrules::Rule rule;
    int years;
    QHash<QString, int> index;
    QStringList elements;
    std::vector<int> y, z;
    std::vector<std::vector<int>> perYear;
    std::vector<QSet<int>> formulas;
    QHash<QString, Listed> listedCells;
    QHash<QString, std::vector<int>> formulaCells;
    QHash<QString, int> formulaNames;
};

TableSeries yearSeries(
    const TableKind &kind, const std::vector<const CaseRow *> &rows, const YearRange &range)
{
    TableSeries s;
    for (int year : range.years())
        s.x << QString::number(year);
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
    const YearRange range = byYear ? yearRange(rows) : YearRange {};
    if (k.tally == Tally::YearRows)
        return yearSeries(k, rows, range);
    ElementTally tally(k, range.count);
    for (const CaseRow *row : rows)
        tally.add(*row, row->year - range.first);
    return std::move(tally).series(range);
}

TableSeries generateTableData(int kind, const CustomSortFilterProxyModel &visible)
{
    if (kind < 0 || kind >= kTableKindCount)
        throw TableError(QStringLiteral("no hay ningún tipo de tabla %1").arg(kind));
    return tableSeries(static_cast<TableKindId>(kind), visibleRows(visible));
}
