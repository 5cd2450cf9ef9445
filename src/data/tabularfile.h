#pragma once

#include "data/filesafety.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <variant>

// Tables written to files for other programs: CSV (RFC 4180, UTF-8) and XLSX workbooks of one
// sheet (and a second one that says where the first came from). A file is written whole to a
// temporary file beside the target, which replaces the target only once it is complete, so a failed
// write leaves no partial file and an earlier file as it was. Rows are written as they are made, so
// that a large export never holds its whole file in memory.

class Progress;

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

// A sheet whose rows are made one at a time, as they are written.
struct SheetSource {
    QString name;
    QStringList header;
    qsizetype rowCount = 0;
    std::function<void(qsizetype row, QVector<SheetCell> &cells)> row; // sets cells to that row
    // Optional, for a source whose texts are at hand as UTF-8: appends the row's CSV record
    // (appendCsvField for each text, commas, CR LF) to out, the same bytes that row()'s texts
    // make, without making them as QString first.
    std::function<void(qsizetype row, QByteArray &out)> csvRecord;
    // Optional: a second sheet of a workbook, made when the rows are written (the provenance of
    // the file); a CSV file leaves it out.
    std::function<Sheet()> appendix;
};

// Appends one CSV field, quoted as csvText quotes it, to out.
void appendCsvField(QByteArray &out, const char *utf8, qsizetype size);
void appendCsvField(QByteArray &out, const QString &text);

// The rows of a sheet held in memory, as a source.
SheetSource sourceOf(const Sheet &sheet);

// CSV per RFC 4180: fields separated by commas, every record (the last included) ended by CR LF;
// a field holding a comma, a double quote, a CR or a LF is enclosed in double quotes with its
// inner quotes doubled. A record of one empty field is written as "" so that it is not read as
// an empty line.
QString csvText(const QVector<QStringList> &records);

// A file written from a sheet holds: for CSV its header and its rows' texts in UTF-8 after a
// byte-order mark (without it, the spreadsheet most researchers open a CSV with by a double
// click reads it in a legacy code page and garbles every accent; the usual CSV readers of R and
// Python skip it); for XLSX a workbook with the header in bold, frozen above the rows; numbers
// and dates as typed cells (dates shown dd-mm-yyyy), everything else as text kept exactly (an
// underscore that would read as an escape such as _x0041_ is itself escaped, and so is a
// character that XML cannot hold); each column as wide as its texts need, within bounds. A
// workbook refuses (FileWriteError naming the row and column) a text that a cell cannot hold:
// longer than 32 767 UTF-16 units, or with a NUL character.

// The sheet in format, written to path as writeFileAtomically does.
void writeSheet(const QString &path, TabularFormat format, const Sheet &sheet);
// The same for rows made as they are written. With progress (rows written of rowCount), a
// cancel abandons the writing at the next rows with Cancelled, the target as it was.
void writeRows(const QString &path, TabularFormat format, const SheetSource &source,
    Progress *progress = nullptr);

// The CSV file of source without the byte-order mark, for readers that take its encoding from
// elsewhere (a data package's descriptor); written bytes are also given to written, in order.
void writeCsvWithoutMark(const QString &path, const SheetSource &source,
    const std::function<void(const QByteArray &)> &written = {}, Progress *progress = nullptr);

// The file chooser's filters for data files: XLSX first, then CSV.
QStringList tabularFilters();
// The format that a file's extension names (xlsx or csv, in any case), if any.
std::optional<TabularFormat> tabularFormatOf(const QString &path);
