#pragma once

#include "data/caserow.h"

#include <array>

// The thirteen summary-table kinds: what each one counts and the shape it yields. The index
// of a kind is the number of its definition in table_data.json.

enum class TableShape {
    TwoColumnList, // element, value
    ThreeColumnList, // element, value, second value
    YearMatrix, // one row per element, one column per year
};

enum class Tally {
    YearRows, // per year of the year range: the rows that pass y (and z)
    RowsWithElement, // per element: the rows that pass y and list the element
    Occurrences, // per element: the items equal to it, over all rows
    OccurrencesPerYear, // per element and year: the items equal to it
    TopicFormulas, // per element: distinct abbreviated formulas of the rows listing it,
                   // and those rows
};

// The thirteen kinds, by the number of their definition in table_data.json.
enum class TableKindId : int {
    MentionsPerYear, // year, cases with a mention
    MentionsAndCasesPerYear, // year, cases with a mention, all cases
    ArticlesPerYear, // year, articles 5.2, 6.2 or 11.1 considered or not
    SecondaryTopics, // topic, cases with a mention listing it
    MeritsPerYear, // year, judgments on the merits or not
    AbbreviatedFormulas, // formula, occurrences
    FormulasPerYear, // formula by year, occurrences
    ViolatedArticles, // article, cases with a mention listing it
    Labels, // label, occurrences
    LabelsPerYear, // label by year, occurrences
    TopicFormulas, // topic, distinct formulas, cases listing it
    IndividualConcept, // concept of the individual, occurrences
    DignityRole, // role of dignity, occurrences
};

using CountedRow = bool (*)(const CaseRow &);

struct TableKind {
    TableShape shape;
    Tally tally;
    int column = -1; // the multi-valued column whose items are the elements
    bool commaList = false; // its items are separated by ", " rather than ". "
    CountedRow y = nullptr; // the rows counted in the first value column
    CountedRow z = nullptr; // the rows counted in the second (year kinds)
    bool mixedOrder = false; // non-numeric elements first, then numbers by value

    bool yearElements() const { return tally == Tally::YearRows; }
};

inline constexpr int kTableKindCount = 13;
extern const std::array<TableKind, kTableKindCount> kTableKinds;

// The settings of a kind.
inline const TableKind &tableKind(TableKindId id)
{
    return kTableKinds[static_cast<size_t>(id)];
}
