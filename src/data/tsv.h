#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Tab-separated text as spreadsheets paste it: cells separated by one tab, every row
// (the last included) ended by CR LF; a cell holding a tab, a double quote, a CR or a LF
// is quoted with its inner quotes doubled; a row of one empty cell is written as "".
QString writeTsv(const QVector<QStringList> &rows);

// Rows of delimited text: the cells of a row written by field and separated by separator, every
// row ended by CR LF, a row of one empty cell written as "" (so that it is not an empty line).
QString joinRows(
    const QVector<QStringList> &rows, QChar separator, QString (*field)(const QString &));

// The cell cleaning of "copy as table": every line feed and tab removed (carriage returns stay).
QString normalizeCopyData(const QString &text);
