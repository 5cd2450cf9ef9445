#pragma once

#include "data/caserow.h"
#include "data/tabularfile.h"
#include "filtering/concordance.h"

#include <functional>
#include <vector>

// Exporting the visible cases to a file: every case in the order of the view, with all 28
// columns (the hidden ones too) under their titles.

// The cases as a sheet made row by row as it is written (rows must outlive it): the 28 column
// titles, then one row per case; each text as the table shows it, the date also as a date and
// the year also as a number.
SheetSource caseSource(const CaseRows &rows);

// Writes rows to path in format; throws FileWriteError, leaving path as it was. With progress
// (rows written), a cancel ends it with Cancelled, path as it was.
void exportCases(
    const CaseRows &rows, const QString &path, TabularFormat format, Progress *progress = nullptr);

// The titles of the concordance's columns: "ID", "Columna", "Antes", "Coincidencia", "Después".
QStringList concordanceHeader();

// The concordance as a sheet made row by row as it is written: "ID", "Columna", "Antes",
// "Coincidencia", "Después", then one row per line, lineAt(i) giving line i (of the cases of
// table; asked for in order). No line is held: a concordance of millions of lines is written
// in little memory.
SheetSource concordanceSource(
    const CaseTable &table, qint64 count, std::function<concordance::Line(qint64)> lineAt);
