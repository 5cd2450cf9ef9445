#pragma once

#include "data/caserow.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A failure to open or read the case database; what() is a one-line Spanish diagnostic.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const QString &message);
};

// The process-wide, read-only connection to the case database. It never creates the file
// and never writes to it.
class Database {
public:
    // Opens path read-only; throws LoadError when the file is missing or cannot be opened.
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    sqlite3 *handle() const { return db_; }
    const QString &path() const { return path_; }

private:
    sqlite3 *db_ = nullptr;
    QString path_;
};

// A prepared statement, finalized on destruction.
class Statement {
public:
    Statement(const Database &db, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool step(); // true while a row is available; throws LoadError on failure
    sqlite3_stmt *handle() const { return stmt_; }
    int columnCount() const;

private:
    const Database &db_;
    sqlite3_stmt *stmt_ = nullptr;
};

struct LoadedCases {
    std::vector<CaseRow> rows;
    std::vector<QString> ids; // vertical-header labels: the identifier of each row
    QStringList warnings;     // problems that did not stop loading
};

// Reads every case ("SELECT * FROM principal") in the table's natural order, with the
// identifiers that label the rows. Throws LoadError with a clear diagnostic.
LoadedCases loadCases(const Database &db);

// The date rule: seconds since 1970-01-01 00:00 UTC to the calendar day in UTC, "dd-MM-yyyy".
QString formatDate(qint64 secondsSinceEpoch);
