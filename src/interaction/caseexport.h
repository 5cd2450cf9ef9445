#pragma once

#include "data/caserow.h"
#include "data/datapackage.h"
#include "data/provenance.h"
#include "data/tabularfile.h"
#include "filtering/concordance.h"

#include <functional>
#include <optional>
#include <vector>

// Exporting the visible cases to a file: every case in the order of the view, with all 28
// columns (the hidden ones too) under their titles.

// The cases as a sheet made row by row as it is written (rows must outlive it): the 28 column
// titles, then one row per case; each text as the table shows it, the date also as a date and
// the year also as a number. With the terms of a query, a last column "Fragmento" holds each
// case's passage around its best hit (see snippet.h), found on the thread that writes.
SheetSource caseSource(const CaseRows &rows, const std::vector<textquery::Term> &passagesOf = {});

// Writes rows to path in format; throws FileWriteError, leaving path as it was. With progress
// (rows written), a cancel ends it with Cancelled, path as it was. A workbook gets the sheet
// "Procedencia" of provenance, when there is one; with the terms of a query, the cases get the
// column "Fragmento".
void exportCases(const CaseRows &rows, const QString &path, TabularFormat format,
    Progress *progress = nullptr, const std::optional<Provenance> &provenance = std::nullopt,
    const std::vector<textquery::Term> &passagesOf = {});

// The columns of the cases as a data package describes them: Fecha a date (day-month-year) and
// Year an integer, while every text of rows reads as one; the others texts.
QVector<datapackage::Field> caseFields(const CaseRows &rows);

// Writes rows as a data package (casos.csv and datapackage.json) into folder; throws
// FileWriteError, and Cancelled on a cancel (then before the descriptor is written).
void exportCasePackage(const CaseRows &rows, const QString &folder, const Provenance &provenance,
    Progress *progress = nullptr);

// The titles of the concordance's columns: "ID", "Carátula", "Columna", "Antes", "Coincidencia",
// "Después".
QStringList concordanceHeader();

// The concordance as a sheet made row by row as it is written: "ID", "Carátula", "Columna",
// "Antes", "Coincidencia", "Después", then one row per line, lineAt(i) giving line i (of the cases
// of table; asked for in order). No line is held: a concordance of millions of lines is written in
// little memory.
SheetSource concordanceSource(
    const CaseTable &table, qint64 count, std::function<concordance::Line(qint64)> lineAt);
