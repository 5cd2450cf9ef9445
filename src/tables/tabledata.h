#pragma once

#include "data/error.h"
#include "data/caserow.h"
#include "tables/tablekinds.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// The series of a summary-table kind, computed from the visible cases.

// Why a table cannot be generated from the visible cases; what() is the diagnostic.
class TableError : public Error {
public:
    using Error::Error;
};

struct TableSeries {
    QStringList x; // the elements: years in decimal, or item texts
    std::vector<int> y; // list kinds: first counts, aligned with x
    std::vector<int> z; // three-column kinds: second counts
    std::vector<std::vector<int>> perYear; // year matrices: per element, one count per year
    std::vector<int> years; // year matrices: the year range
};

// Sort key of the mixed order: the value of an element made only of the digits 0-9, minus
// infinity for any other, so that texts come first and numbers follow by value.
double mixedSortKey(const QString &element);

// The series of a table kind over rows (the visible cases). Throws YearSpanError when the years
// of the rows span more years than can be listed.
TableSeries tableSeries(TableKindId kind, const CaseRows &rows);
