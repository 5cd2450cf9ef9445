#pragma once

#include "app/startup.h"
#include "data/provenance.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class BackgroundTask;
class CaseSession;
class Database;
class OpenDatabase;
class QMainWindow;
namespace actions {
class Registry;
}

// The window's open database: its first reading at start-up and every later switch to another
// one, each read on a worker thread with its progress in the status bar. Only a complete, good
// reading replaces the open database; the window shows whatever session it announces.
class DatabaseController : public QObject {
    Q_OBJECT
public:
    // The window's database, not read yet; the controller does the work of registry's "Abrir
    // base de datos…".
    DatabaseController(
        QMainWindow &window, std::unique_ptr<Database> database, actions::Registry &registry);
    ~DatabaseController() override;

    // Reads the cases of the database given at construction; then ready() or failed().
    void start();
    // Reads path, the open database staying usable meanwhile; "Cancelar" abandons it, and so
    // does another call. A failure is said in the status bar (and in a box where a person sees
    // the window); then opened().
    void open(const QString &path);
    // Asks for a database file, then opens it.
    void askAndOpen();

    const Database &database() const;
    // The cases and the search of the open database; null until they are read.
    CaseSession *session() const;
    // The names of the summary tables.
    QStringList tableNames() const;
    // What a file written from the open database's cases says of where they came from (content:
    // what it holds; resultCases: how many cases it has).
    Provenance provenance(const QString &content, qint64 resultCases) const;

protected:
    // Closing the window while its first cases are read abandons the reading.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Another session is the window's from now on (after the first reading and each switch).
    void sessionChanged(CaseSession *session);
    // The first reading ended well and its session is shown.
    void ready();
    // The first reading failed (database: because of the database's file) or was cancelled.
    void failed(const OpenFailure &failure, bool database);
    // A reading of open() ended: replaced says whether its database replaced the open one.
    void opened(bool replaced);

private:
    void install(std::unique_ptr<OpenDatabase> next);
    void updateTitle();
    void closeOpenDialogs();

    QMainWindow &window_;
    QString formTitle_; // the application's title, from the form
    std::unique_ptr<OpenDatabase> open_;
    std::unique_ptr<OpenDatabase> next_; // being read, to replace open_
    QPointer<BackgroundTask> loading_; // the reading of open_ at start-up, or of next_
};
