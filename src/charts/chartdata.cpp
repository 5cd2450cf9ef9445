#include "charts/chartdata.h"

#include "data/listrules.h"
#include "data/schema.h"
#include "data/textutil.h"
#include "data/yearspan.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <map>
#include <numeric>

namespace {

using Rows = CaseRows;
using listrules::Rule;

// How an operation cuts a cell into labels.
enum class Labels {
    Categories, // each ". " piece up to its first period; "No aplica." cells skipped
    Semicolons, // the items of a semicolon list, as everywhere else
    WholeValue,
    DistinctPeriodItems, // the period-list items, each once per case, as the countries checklist
    SpacedPeriods, // the appended space turns a final "." into a separator; trimming makes "X"
                   // and "X " one label
};

enum class Order { Ascending, ByCount };

struct LabelOperation {
    int column;
    Labels labels;
    Order order;
};

// Calls add(label) for each label that cell gives under labels.
template <class Add> void forEachLabel(const QString &cell, Labels labels, Add add)
{
    switch (labels) {
    case Labels::Categories:
        if (cell != QLatin1String("No aplica."))
            listrules::forEachItem(cell, Rule::Categories, add);
        break;
    case Labels::Semicolons:
        listrules::forEachItem(cell, Rule::SemicolonList, add);
        break;
    case Labels::WholeValue:
        add(QStringView(cell));
        break;
    case Labels::DistinctPeriodItems: {
        QVarLengthArray<QStringView, 4> seen;
        listrules::forEachItem(cell, Rule::PeriodList, [&](QStringView item) {
            if (std::find(seen.begin(), seen.end(), item) == seen.end()) {
                seen.append(item);
                add(item);
            }
        });
        break;
    }
    case Labels::SpacedPeriods:
        listrules::forEachItem(cell, Rule::SpacedPeriods, add);
        break;
    }
}

// The operations that count labels; the others count years.
const LabelOperation *labelOperation(ChartOperation operation)
{
    using namespace schema::col;
    using Op = ChartOperation;
    static const std::map<Op, LabelOperation> table {
        { Op::IndividualConcept, { DignidadIndividuo, Labels::Categories, Order::Ascending } },
        { Op::DignityRole, { DignidadRol, Labels::Categories, Order::Ascending } },
        { Op::DecisionKinds, { TipoSentenciaSimplificado, Labels::Semicolons, Order::ByCount } },
        { Op::Countries, { Pais, Labels::DistinctPeriodItems, Order::ByCount } },
        { Op::Mentions, { MencionesDignidad, Labels::WholeValue, Order::ByCount } },
        { Op::SubjectConcept, { DignidadSujeto, Labels::SpacedPeriods, Order::ByCount } },
        { Op::AbbreviatedFormulas, { FormulasAbreviadas, Labels::SpacedPeriods, Order::ByCount } },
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
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell) {
        const int times = cell.value();
        forEachLabel(cell.key(), op.labels,
            [&tally, times](QStringView label) { tally[label.toString()] += times; });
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
            listrules::forEachItem(cell, Rule::PeriodList, [&](QStringView item) {
                const int i = index.value(item.toString(), -1);
                if (i >= 0 && std::find(seen.begin(), seen.end(), i) == seen.end())
                    seen.push_back(i);
            });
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
