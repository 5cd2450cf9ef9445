#pragma once

#include "data/caserow.h"
#include "data/rowset.h"

class CaseTable;
#include "data/schema.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

namespace fixture {

// One case as stored in the database: column 2 integer seconds, column 6 integer year,
// the others text (an invalid QVariant stores NULL, a QByteArray its raw bytes as text).
using Row = std::array<QVariant, schema::kColumnCount>;

// A plain judgment or advisory opinion of the given year, dated 15 June at noon UTC, without
// a mention of dignity ("No" columns, "No aplica." categories); tests set what they need.
Row makeRow(const QString &id, int year);

// The cases of rows as the loader makes them (dates as day-month-year, years as numbers, NULL
// as empty text), without a database file; and their identifiers, in order.
std::shared_ptr<const CaseTable> caseTableOf(const std::vector<Row> &rows);
std::vector<QString> idsOf(const std::vector<Row> &rows);
// A set of rows as one flag per row.
std::vector<bool> flagsOf(const RowSet &rows);

// Seconds since the epoch of a UTC date and time.
qint64 utcSeconds(int year, int month, int day, int hour = 12);

// Writes a basededatos.db-style file with table principal. columns lets a test make a table
// with fewer or more columns than a case has (extra columns are NULL); 0 columns makes a
// database without the table principal.
void writeDatabase(
    const QString &path, const std::vector<Row> &rows, int columns = schema::kColumnCount);

// A temporary directory that is the current working directory and the resource directory
// for the lifetime of the object, holding a copy of the application's resources. The user
// settings of this process live in a temporary folder of their own meanwhile (and runApp gives
// it to the executable), so that no test reads or writes the settings of the person running it.
class Workspace {
public:
    Workspace();
    ~Workspace();
    QString path(const QString &name) const;
    QString dir() const { return tmp.path(); }
    // The folder of the user settings (what XDG_CONFIG_HOME names for a child process).
    QString settingsDir() const { return settingsTmp.path(); }
    // Writes basededatos.db here.
    void writeCases(const std::vector<Row> &rows);
    // Writes a text file into the workspace (a resource a test wants to replace).
    void writeFile(const QString &name, const QByteArray &content);

private:
    QTemporaryDir tmp;
    QTemporaryDir settingsTmp;
    QString previousDir;
};

// The application's own lines of standard error (the toolkit may add its own).
QStringList ownLines(const QString &err);

// What the code under test writes to standard error while this lives.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    // What was written so far; ends the capture.
    QString text();

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

// The names in a folder, sorted, leaving out the copy of the executable that runApp puts there.
QStringList listing(const QString &dir);

} // namespace fixture

// The list forms under the names that the documentation of the case data gives them, for the
// tests that check the rules by those names (the application cuts cells with listrules).
// The period-list rule: the items of a period list ("a. b. c.").
QStringList sanitizeListInfo(const QString &text);
// The semicolon-list rule: the items of a semicolon list ("a;b;c").
QStringList sanitizeListInfo2(const QString &text);
// The distinct items of a multi-valued column over rows: every cell cut at separator (". " or
// ", "), each piece cleaned as a period-list piece, sorted by code point.
QStringList createListofSeparatedFields(const CaseRows &rows, int column, QStringView separator);
