#pragma once

#include "data/error.h"
#include "data/caserow.h"
#include "data/casetable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

class Progress;
struct sqlite3;
struct sqlite3_stmt;

namespace filesafety {
class ProtectedInput;
}

// A failure to open or read the case database; what() is a one-line Spanish diagnostic.
class LoadError : public Error {
public:
    // reason: what is wrong in the reader's words, a sentence for a message box ("El archivo no
    // es una base de datos SQLite."); detail: the technical text behind it (SQLite's own words,
    // the statement), for the box's details. Without a reason the message stands for it.
    explicit LoadError(
        const QString &message, QString reason = QString(), QString detail = QString())
        : Error(message)
        , reason_(std::move(reason))
        , detail_(std::move(detail))
    {
    }
    const QString &reason() const { return reason_.isEmpty() ? message() : reason_; }
    const QString &detail() const { return detail_; }

private:
    QString reason_;
    QString detail_;
};

// The process-wide, read-only connection to the case database. It never creates the file,
// never writes to it, and never creates a journal, log or shared-memory file beside it: a
// database in write-ahead-log mode whose log is absent is read as immutable, one whose log and
// shared memory are left is read through them without writing either (the shared memory only
// read), and one whose log was left without its shared memory is refused (reading it would
// create that file). Only a regular file is opened; while the connection lives no output of the
// application may replace the file.
class Database {
public:
    // Opens path read-only; throws LoadError when the file is missing or cannot be opened.
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    sqlite3 *handle() const { return db_; }
    const QString &path() const { return path_; }

    // No statement runs longer than this; one that does is interrupted and fails. By default a
    // generous bound that grows with the file's size, far above a normal reading.
    void setTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds timeLimit() const { return limit_; }
    // Starts the clock of the time limit; Statement calls it when it is prepared.
    void startClock() const;
    // Throws LoadError when a file read without locks (see above) changed while it was read.
    void checkUnchanged() const;

private:
    static int progress(void *self);

    std::unique_ptr<filesafety::ProtectedInput> protected_;
    sqlite3 *db_ = nullptr;
    QString path_;
    bool immutable_ = false;
    qint64 size_ = 0;
    QDateTime modified_;
    std::chrono::milliseconds limit_ { 0 };
    mutable std::chrono::steady_clock::time_point deadline_;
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
    CaseTable::FoldedColumns folded; // the searchable columns' folded text, made while reading
    std::vector<QString> ids; // vertical-header labels: the identifier of each row
    QStringList warnings; // problems that did not stop loading
};

// Reads every case ("SELECT * FROM principal") in the table's natural order, with the
// identifiers that label the rows. Throws LoadError with a clear diagnostic. With progress:
// cases read of the table's last rowid, and a cancel ends the reading with Cancelled.
LoadedCases loadCases(const Database &db, Progress *progress = nullptr);

// The date rule: seconds since 1970-01-01 00:00 UTC to the calendar day in UTC, "dd-MM-yyyy".
QString formatDate(qint64 secondsSinceEpoch);
