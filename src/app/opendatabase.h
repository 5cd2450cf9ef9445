#pragma once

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

private:
    std::unique_ptr<Database> database_;
    std::shared_ptr<const CaseTable> table_; // read, until the session takes it
    std::vector<QString> ids_;
    std::unique_ptr<CaseSession> session_;
    QStringList tableNames_;
};
