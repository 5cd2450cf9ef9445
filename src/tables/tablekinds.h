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

using RowTest = bool (*)(const CaseRow &);

struct TableKind {
    TableShape shape;
    Tally tally;
    int column = -1; // the multi-valued column whose items are the elements
    bool commaList = false; // its items are separated by ", " rather than ". "
    RowTest y = nullptr; // the rows counted in the first value column
    RowTest z = nullptr; // the rows counted in the second (year kinds)
    bool mixedOrder = false; // non-numeric elements first, then numbers by value

    bool yearElements() const { return tally == Tally::YearRows; }
};

inline constexpr int kTableKindCount = 13;
extern const std::array<TableKind, kTableKindCount> kTableKinds;
