#pragma once

#include "data/provenance.h"
#include "data/tabularfile.h"

#include <QStringList>
#include <QVector>

#include <optional>

// Exporting a summary table to a file: exactly its export rows, the cells of its clipboard text.

// The export rows as a sheet: the first row is the header; in the other rows, every cell after
// the first (the element or row label) whose text is a decimal number is also that number, so
// that a workbook stores counts and percentages as numbers, shown as the table writes them.
Sheet tableSheet(const QVector<QStringList> &exportRows);

// Writes the export rows to path in format, a workbook with the sheet of provenance when there
// is one; throws FileWriteError, leaving path as it was.
void exportTable(const QVector<QStringList> &exportRows, const QString &path, TabularFormat format,
    const std::optional<Provenance> &provenance = std::nullopt);
