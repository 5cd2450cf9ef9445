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

// The bytes of a file (none when it cannot be read), and their SHA-256 in lower-case hexadecimal.
QByteArray contents(const QString &path);
QString sha256Of(const QByteArray &bytes);
QString sha256OfFile(const QString &path);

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
// The worksheet of the workbook at path that is named name; nothing when it has none.
std::optional<XlsxSheet> readXlsxSheet(const QString &path, const QString &name);

// An outside program run on a file the application wrote: what it printed, or why it could not
// be run (not installed), for a test to skip with.
struct ClientRun {
    QString missing; // why the program could not be run; empty when it ran
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ClientRun runClient(const QString &program, const QStringList &arguments);
// One of the test suite's Node.js scripts (tests/clients/NAME) run with the npm packages that
// scripts/install-npm-clients installs in the build; missing says so when they are not there.
ClientRun runNodeClient(const QString &script, const QStringList &arguments);

} // namespace fixture
