#pragma once

#include "analysis/tabledata.h"
#include "analysis/tabledefinitions.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A summary table assembled for drawing and for the clipboard.
struct SummaryTable {
    TableShape shape = TableShape::TwoColumnList;
    QString title;
    QStringList headers; // drawn column headers: a list's headers, or a matrix's years (and
                         // "Total"); a matrix's row-label column has none
    QStringList rowLabels; // year matrix: the label of each drawn row
    QVector<QStringList> rows; // drawn rows: a list row begins with its element; a matrix row
                               // holds only its values
    bool totals = false; // a list's last drawn row is its total row; a matrix's last
                         // column its total column
    QVector<QStringList> exportRows; // header row first, every row, never cut
};

// A percentage rounded to two decimals as "%.2f" rounds (ties to even), read back.
double roundPercentage(double value);
// A percentage written with its two decimals, trailing zeros dropped but one decimal kept:
// 12.5, 33.33, 100.0.
QString formatPercentage(double value);

// Assembles a table from its definition and series: conversion of the elements, percentages,
// totals, sorting, the cut to PrintSpecificNumberofN rows and the export rows. Throws TableError.
SummaryTable assembleSummaryTable(
    const TableDefinition &definition, TableSeries series, const ConversionList &conversion);

// Definition `kind` and its conversion list read afresh, and the table assembled from rows (the
// visible cases). Throws DefinitionError, TableError or YearSpanError.
SummaryTable buildSummaryTable(int kind, const CaseRows &rows);
