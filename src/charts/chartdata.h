#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <variant>
#include <vector>

class QAbstractItemModel;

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

// The ten aggregation operations over the rows of visible (a filter proxy over the case
// table, or the case table itself), in its order:
//   0  cases per year (column 6), every year from the first to the last present
//   1  column 18 and 2  column 19: each ". " piece up to its first period; rows that are
//      exactly "No aplica." are skipped; labels ascending
//   3  column 24: the items of the semicolon list, by count
//   4  column 23 and 5  column 11: the whole value, by count
//   6  cases per year split by column 11 being exactly "Sí"; no result without rows
//   7  column 17 and 8  column 27: the ". " pieces of the value followed by one space, empty
//      pieces dropped, the others trimmed; by count; operation 8 keeps only the first
//      aux + 1 entries when aux (an integer) is positive
//   9  the cases per year of the rows whose column 27 items include the formula aux (text),
//      over 1982 to 2018 at least
// "By count" is largest first, equal counts in ascending code-point order of their labels.
// Any other operation number gives no result.
ChartData getDataForGraphics(
    const QAbstractItemModel &visible, int operation, const QVariant &aux = QVariant());

// Operation 9 for each of formulas, in their order, computed in one pass over the rows.
FormulaSeries formulaEvolution(const QAbstractItemModel &visible, const QStringList &formulas);
