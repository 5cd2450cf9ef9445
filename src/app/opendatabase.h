#pragma once

#include "data/provenance.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <vector>

class CaseSession;
class CaseTable;
class Database;
class Progress;

// One open database: the file, every case read from it and the search over them, and what the
// window reads from its resources for it (the names of the summary tables). It is made whole or
// not at all, and replaced whole when another database is opened.
class OpenDatabase {
public:
    // The database, not read yet.
    explicit OpenDatabase(std::unique_ptr<Database> database);
    ~OpenDatabase();
    OpenDatabase(const OpenDatabase &) = delete;
    OpenDatabase &operator=(const OpenDatabase &) = delete;

    // Reads every case and the table names, then makes the session. Throws LoadError when the
    // database cannot be read and DefinitionError when the table names cannot; returns the
    // warnings of loading.
    QStringList load();
    // The first half of load(), the long one, which may run on a worker thread (nothing else
    // may use this object meanwhile): with progress, cases read of the table's last rowid, and
    // a cancel ends it with Cancelled.
    QStringList read(Progress *progress);
    // The second half, on the thread of the window that will show the session.
    void makeSession();

    const Database &database() const { return *database_; }
    // The cases and the search; null until load() has read them.
    CaseSession *session() const { return session_.get(); }
    // The names of the summary tables, in the order of their definitions.
    const QStringList &tableNames() const { return tableNames_; }

    // Starts the SHA-256 of the database's file, once, on a thread of its own (the window starts
    // it as soon as the database is shown, so that it is ready when a file needs it).
    void startDigest();
    // What a file written from the session's visible cases says of where it came from: content
    // names what it holds, resultCases how many cases the search left. The database's size and
    // time are those it had when it was opened.
    Provenance provenance(const QString &content, qint64 resultCases);

private:
    std::unique_ptr<Database> database_;
    std::shared_ptr<const CaseTable> table_; // read, until the session takes it
    std::vector<QString> ids_;
    std::unique_ptr<CaseSession> session_;
    QStringList tableNames_;
    qint64 fileSize_ = -1;
    QDateTime fileModified_;
    std::shared_ptr<const FileDigest> digest_;
};
