#pragma once

#include "data/error.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <stdexcept>
#include <variant>

// Tables written to files for other programs: CSV (RFC 4180, UTF-8) and XLSX workbooks of one
// sheet. A file is written whole to a temporary file beside the target, which replaces the
// target only once it is complete, so a failed write leaves no partial file and an earlier
// file as it was.

// A write that failed; what() is the reason in Spanish, without the file's name.
class FileWriteError : public Error {
public:
    using Error::Error;
};

enum class TabularFormat { Csv, Xlsx };

// One cell: the text as the application shows it (what CSV writes), and the typed value that a
// workbook stores instead, when there is one.
struct SheetCell {
    QString text;
    std::variant<std::monostate, double, QDate> value;
    const char *numberFormat = nullptr; // of a number in a workbook; nullptr: "General"

    SheetCell(QString t = QString())
        : text(std::move(t))
    {
    }
};

struct Sheet {
    QString name; // of the workbook's sheet: at most 31 characters, none of []:*?/\ .
    QStringList header; // the first row; bold and frozen in a workbook
    QVector<QVector<SheetCell>> rows;
};

// CSV per RFC 4180: fields separated by commas, every record (the last included) ended by CR LF;
// a field holding a comma, a double quote, a CR or a LF is enclosed in double quotes with its
// inner quotes doubled. A record of one empty field is written as "" so that it is not read as
// an empty line.
QString csvText(const QVector<QStringList> &records);

// The CSV file of a sheet: its header and its rows' texts, in UTF-8 after a byte-order mark
// (without it, the spreadsheet most researchers open a CSV with by a double click reads it in
// a legacy code page and garbles every accent; the usual CSV readers of R and Python skip it).
QByteArray csvFile(const Sheet &sheet);

// The XLSX workbook of a sheet: the header in bold, frozen above the rows; numbers and dates as
// typed cells (dates shown dd-mm-yyyy), everything else as text; each column as wide as its
// texts need, within bounds. Throws FileWriteError (a text too long for a cell, for example).
QByteArray xlsxFile(const Sheet &sheet);

// Writes bytes to path through a temporary file in the same folder that replaces path only once
// everything is written. Throws FileWriteError; path is then left as it was.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// The sheet in format, written to path as writeFileAtomically does.
void writeSheet(const QString &path, TabularFormat format, const Sheet &sheet);

// The file chooser's filters for data files: XLSX first, then CSV.
QStringList tabularFilters();
// The format that a file's extension names (xlsx or csv, in any case), if any.
std::optional<TabularFormat> tabularFormatOf(const QString &path);
