#include "analysis/chartdata.h"

#include "data/casetable.h"
#include "data/itemindex.h"
#include "data/listrules.h"
#include "data/schema.h"
#include "data/textutil.h"
#include "data/yearspan.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

using Rows = CaseRows;
using listrules::Rule;

enum class Order { Ascending, ByCount };

// An operation that counts the items of a column: the rule that cuts the cells, whether a
// case counts once per distinct item (else once per occurrence), whether cells that are exactly
// "No aplica." are left out, and the order of the labels.
struct LabelOperation {
    int column;
    Rule rule;
    bool oncePerCase;
    bool skipNotApplicable;
    Order order;
};

// The operations that count labels; the others count years.
const LabelOperation *labelOperation(ChartOperation operation)
{
    using namespace schema::col;
    using Op = ChartOperation;
    static const std::map<Op, LabelOperation> table {
        // Each ". " piece up to its first period.
        { Op::IndividualConcept,
            { DignidadIndividuo, Rule::Categories, false, true, Order::Ascending } },
        { Op::DignityRole, { DignidadRol, Rule::Categories, false, true, Order::Ascending } },
        // The items of a semicolon list, as everywhere else.
        { Op::DecisionKinds,
            { TipoSentenciaSimplificado, Rule::SemicolonList, false, false, Order::ByCount } },
        // The States as the countries checklist lists them, each once per case.
        { Op::Countries, { Pais, Rule::PeriodList, true, false, Order::ByCount } },
        { Op::Mentions, { MencionesDignidad, Rule::WholeCell, false, false, Order::ByCount } },
        // The appended space turns a final "." into a separator; trimming makes "X" and "X "
        // one label.
        { Op::SubjectConcept,
            { DignidadSujeto, Rule::SpacedPeriods, false, false, Order::ByCount } },
        { Op::AbbreviatedFormulas,
            { FormulasAbreviadas, Rule::SpacedPeriods, false, false, Order::ByCount } },
    };
    const auto it = table.find(operation);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

int labelColumn(ChartOperation operation)
{
    const LabelOperation *op = labelOperation(operation);
    return op ? op->column : -1;
}

namespace {

// An integer tally over the column's item index, in ascending label order (the ids' order),
// then (optionally) a stable reorder by count.
LabelCounts countLabels(const Rows &rows, const LabelOperation &op)
{
    LabelCounts result;
    if (!rows.table())
        return result;
    const ItemIndex &index = rows.table()->index(op.column, op.rule);
    std::vector<int> tally(static_cast<size_t>(index.itemCount()), 0);
    for (const CaseRow *row : rows) {
        if (op.skipNotApplicable && row->text(op.column) == QLatin1String("No aplica."))
            continue;
        const ItemIndex::Ids ids = index.ids(row->number);
        for (const quint32 *id = ids.begin(); id != ids.end(); ++id) {
            if (!op.oncePerCase || std::find(ids.begin(), id, *id) == id)
                ++tally[*id];
        }
    }
    std::vector<int> order;
    for (size_t id = 0; id < tally.size(); ++id) {
        if (tally[id] > 0)
            order.push_back(static_cast<int>(id));
    }
    if (op.order == Order::ByCount) {
        std::stable_sort(order.begin(), order.end(),
            [&tally](int a, int b) { return tally[size_t(a)] > tally[size_t(b)]; });
    }
    result.labels.reserve(static_cast<int>(order.size()));
    result.counts.reserve(order.size());
    for (int id : order) {
        result.labels << index.items().at(id);
        result.counts.push_back(tally[static_cast<size_t>(id)]);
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

YearCounts casesPerYear(const Rows &rows)
{
    std::map<int, int> tally;
    for (const CaseRow *row : rows)
        ++tally[row->year];
    return gapFilled(tally);
}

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

// The formula-per-year operation for several formulas in one pass over the rows: a case counts
// once for each formula among its abbreviated formulas.
FormulaSeries formulasPerYear(const Rows &rows, const QStringList &formulas)
{
    // Series i for the item id of formula i; formulas that no case has stay empty.
    std::vector<int> seriesOf;
    std::vector<std::map<int, int>> tallies(static_cast<size_t>(formulas.size()));
    if (rows.table()) {
        const ItemIndex &index
            = rows.table()->index(schema::col::FormulasAbreviadas, Rule::PeriodList);
        seriesOf.assign(static_cast<size_t>(index.itemCount()), -1);
        for (int i = 0; i < formulas.size(); ++i) {
            const int id = index.idOf(formulas[i]);
            if (id >= 0)
                seriesOf[static_cast<size_t>(id)] = i; // a name given twice: its last series
        }
        for (const CaseRow *row : rows) {
            const ItemIndex::Ids ids = index.ids(row->number);
            for (const quint32 *id = ids.begin(); id != ids.end(); ++id) {
                const int series = seriesOf[*id];
                if (series >= 0 && std::find(ids.begin(), id, *id) == id)
                    ++tallies[static_cast<size_t>(series)][row->year];
            }
        }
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

ChartData chartSeries(const CaseRows &rows, ChartOperation operation, const QVariant &aux)
{
    if (const LabelOperation *op = labelOperation(operation)) {
        LabelCounts counts = countLabels(rows, *op);
        const int limit = operation == ChartOperation::AbbreviatedFormulas ? aux.toInt() : 0;
        if (limit > 0 && counts.labels.size() > limit + 1) {
            counts.labels = counts.labels.mid(0, limit + 1);
            counts.counts.resize(static_cast<size_t>(limit + 1));
        }
        return counts;
    }
    switch (operation) {
    case ChartOperation::CasesPerYear:
        return casesPerYear(rows);
    case ChartOperation::MentionsPerYear:
        return mentionsPerYear(rows);
    case ChartOperation::FormulaPerYear:
        return formulasPerYear(rows, { aux.toString() }).front().counts;
    default:
        return std::monostate();
    }
}

FormulaSeries formulaEvolution(const CaseRows &rows, const QStringList &formulas)
{
    return formulasPerYear(rows, formulas);
}
