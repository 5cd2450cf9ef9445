#pragma once

#include "data/tabularfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// Files read back as other programs read them, to check what the application writes.
namespace fixture {

// Delimited text read strictly after RFC 4180 (delimiter ',' for CSV, '\t' for the clipboard's
// tab-separated text): records ended by CR LF, quoted fields with doubled inner quotes. Nothing
// when the text breaks the rules (a bare LF, a quote inside an unquoted field, text after a
// closing quote, an unterminated quote or a last record without its CR LF).
std::optional<QVector<QStringList>> parseDelimited(const QString &text, QChar delimiter);

// The bytes of the file that writeSheet writes of sheet in format.
QByteArray fileOf(const Sheet &sheet, TabularFormat format);

// One member of a zip archive, through the unzip program; empty when it cannot be read.
QByteArray unzipMember(const QString &archive, const QString &member);

// A cell of the first worksheet of an XLSX workbook.
struct XlsxCell {
    QString value; // a text (shared or inline, its escapes read), or a number as written
    bool number = false;
    bool bold = false;
    QString numberFormat; // the format code, or "General"
};

struct XlsxSheet {
    QVector<QVector<XlsxCell>> rows; // by the cells' references; absent cells are empty
    QString sheetXml; // the worksheet, for what the cells do not show (panes, columns)
};

// The first worksheet of the workbook at path; nothing when it cannot be read.
std::optional<XlsxSheet> readXlsx(const QString &path);

} // namespace fixture
