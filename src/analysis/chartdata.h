#pragma once

#include "data/caserow.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <variant>
#include <vector>

// Counted series computed from the visible cases, at the moment a chart is asked for.

// Counts by text label, in the order that the operation fixes.
struct LabelCounts {
    QStringList labels;
    std::vector<int> counts;
    bool operator==(const LabelCounts &o) const { return labels == o.labels && counts == o.counts; }
};

// Counts by year, every year of the span once, ascending.
struct YearCounts {
    std::vector<int> years;
    std::vector<int> counts;
    bool operator==(const YearCounts &o) const { return years == o.years && counts == o.counts; }
};

// Two count series over the same ascending years: the cases that mention dignity ("Sí") and
// the others.
struct YearPairCounts {
    std::vector<int> years;
    std::vector<int> first;
    std::vector<int> second;
    bool operator==(const YearPairCounts &o) const
    {
        return years == o.years && first == o.first && second == o.second;
    }
};

// One yearly series per abbreviated formula (the formula-evolution chart).
struct NamedYearCounts {
    QString name;
    YearCounts counts;
    bool operator==(const NamedYearCounts &o) const { return name == o.name && counts == o.counts; }
};
using FormulaSeries = std::vector<NamedYearCounts>;

// The data of one chart; std::monostate when there is no result (nothing can be drawn).
using ChartData
    = std::variant<std::monostate, LabelCounts, YearCounts, YearPairCounts, FormulaSeries>;

// The ten aggregation operations; each chart kind uses one of them.
enum class ChartOperation : int {
    CasesPerYear, // cases per year, every year from the first to the last present
    IndividualConcept, // DignidadIndividuo: each ". " piece up to its first period; cells that
    DignityRole, // (and DignidadRol) are exactly "No aplica." skipped; labels ascending
    DecisionKinds, // TipoSentenciaSimplificado: the items of the semicolon list, by count
    Countries, // Pais: the period-list items, as the countries checklist has them (a case
               // counts once per distinct item), by count
    Mentions, // MencionesDignidad: the whole value, by count
    MentionsPerYear, // cases per year split by MencionesDignidad being exactly "Sí"; no
                     // result without cases
    SubjectConcept, // DignidadSujeto (and FormulasAbreviadas): the ". " pieces of the value
    AbbreviatedFormulas, // followed by one space, empty pieces dropped, the others trimmed;
                         // by count; kept to the first aux + 1 entries when aux (an integer) is
                         // positive (formulas only)
    FormulaPerYear, // the cases per year whose FormulasAbreviadas items include the formula
                    // aux (text), over 1982 to 2018 at least
};
inline constexpr int kChartOperationCount = 10;

// Operation `operation` over rows, in their order. "By count" is largest first, equal counts in
// ascending code-point order of their labels. Throws YearSpanError when the years of the rows
// span more years than can be listed.
ChartData chartSeries(
    const CaseRows &rows, ChartOperation operation, const QVariant &aux = QVariant());

// The column whose items an operation that counts labels counts; -1 for the year operations.
int labelColumn(ChartOperation operation);

// The formula-per-year operation for each of formulas, in their order, in one pass over rows.
FormulaSeries formulaEvolution(const CaseRows &rows, const QStringList &formulas);
