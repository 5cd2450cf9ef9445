#pragma once

#include "data/citations.h"

#include <QModelIndexList>
#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;

// What the case table's context menu puts on the clipboard, computed from the visible rows
// (the filter proxy) and the cells the view reports as selected. Each returns an empty
// result when there is nothing to copy, and the clipboard is then left alone.

// The display texts of the cells, in the given order, each followed by one line feed.
// Cell texts are kept as they are, line feeds and tabs included.
QString copyText(const QAbstractItemModel &model, const QModelIndexList &cells);

// The cells as table rows for the tab-separated writer: ordered by row, then column; one
// output row per view row holding only its selected cells (no gaps for unselected ones),
// each text cleaned of line feeds and tabs so that a spreadsheet keeps one cell per field.
QVector<QStringList> copyTableRows(const QAbstractItemModel &model, const QModelIndexList &cells);

// The bibliographic citation of one view row, from its identifier, caption and shown date;
// empty when row is not a row of model (no row under the pointer).
QString citationText(const QAbstractItemModel &model, int row);

// The reference of view row row of model (the case table's rows): its ID, caption and date as
// the table shows them.
citations::CaseReference referenceAt(const QAbstractItemModel &model, int row);

// The view rows that cells fall in, each once, in the view's order.
QVector<int> rowsOf(const QModelIndexList &cells);

// "Copiar citas de los casos seleccionados": the citation in style of every case with a selected
// cell, one per line in the table's order (each ended by a line feed); empty when none is.
QString citationsText(
    const QAbstractItemModel &model, const QModelIndexList &cells, citations::Style style);
