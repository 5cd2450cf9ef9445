#include "app/databasecontroller.h"

#include "analysis/tabledefinitions.h"
#include "app/actions.h"
#include "app/databasefile.h"
#include "app/opendatabase.h"
#include "data/database.h"
#include "data/diagnostics.h"
#include "filtering/casesession.h"
#include "ui/backgroundtask.h"

#include <QDialog>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>

#include <optional>

namespace {

void writeWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        diagnostics::writeLine(QStringLiteral("aviso: ") + warning);
}

} // namespace

DatabaseController::DatabaseController(
    QMainWindow &window, std::unique_ptr<Database> database, actions::Registry &registry)
    : QObject(&window)
    , window_(window)
    , formTitle_(window.windowTitle())
    , open_(std::make_unique<OpenDatabase>(std::move(database)))
{
    registry.claim(actions::OpenDatabase, this, [this](bool) { askAndOpen(); });
    window.installEventFilter(this);
    updateTitle();
}

bool DatabaseController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::Close && loading_ && !open_->session())
        loading_->cancel();
    return false;
}

DatabaseController::~DatabaseController()
{
    delete loading_; // a reading still running stops before the database it reads goes
}

const Database &DatabaseController::database() const
{
    return open_->database();
}

CaseSession *DatabaseController::session() const
{
    return open_->session();
}

QStringList DatabaseController::tableNames() const
{
    return open_->tableNames();
}

Provenance DatabaseController::provenance(const QString &content, qint64 resultCases) const
{
    return open_->provenance(content, resultCases);
}

void DatabaseController::start()
{
    auto warnings = std::make_shared<QStringList>();
    loading_ = BackgroundTask::start(
        *window_.statusBar(), tr("Cargando casos…"),
        [open = open_.get(), warnings](Progress &progress) { *warnings = open->read(&progress); },
        [this, warnings](std::exception_ptr failure) {
            OpenFailure said;
            bool database = true;
            try {
                if (failure)
                    std::rethrow_exception(failure);
                writeWarnings(*warnings);
                open_->makeSession();
                open_->startDigest(); // ready by the time a file needs it
                emit sessionChanged(open_->session());
                emit ready();
                return;
            } catch (const Cancelled &) {
                said.line = QStringLiteral("se canceló la lectura de \"%1\"")
                                .arg(QDir::toNativeSeparators(open_->database().path()));
                said.reason = said.line;
            } catch (const LoadError &e) {
                said = openFailureOf(e);
            } catch (const std::exception &e) {
                // The resources of the window (the definitions of the tables), not the database.
                said.line = messageOf(e);
                said.reason = said.line;
                database = false;
            }
            emit failed(said, database);
        },
        BackgroundTask::Stop::Offered);
}

void DatabaseController::open(const QString &path)
{
    delete loading_; // an earlier reading, abandoned
    next_.reset();
    const bool reading = diagnostics::runAction(&window_, QString(), [&] {
        next_ = std::make_unique<OpenDatabase>(std::make_unique<Database>(path));
        auto warnings = std::make_shared<QStringList>();
        loading_ = BackgroundTask::start(
            *window_.statusBar(), tr("Abriendo \"%1\"…").arg(QFileInfo(path).fileName()),
            [open = next_.get(), warnings](
                Progress &progress) { *warnings = open->read(&progress); },
            [this, warnings](std::exception_ptr failure) {
                std::unique_ptr<OpenDatabase> next = std::move(next_);
                // Cancelled is cancelled, even when the reading had just ended.
                if (loading_->cancelled()) {
                    window_.statusBar()->showMessage(tr("Apertura cancelada"));
                    emit opened(false);
                    return;
                }
                std::optional<OpenFailure> unreadable;
                const bool replaced = diagnostics::runAction(&window_, QString(), [&] {
                    try {
                        if (failure)
                            std::rethrow_exception(failure);
                    } catch (const LoadError &e) {
                        unreadable = openFailureOf(e);
                        throw;
                    }
                    writeWarnings(*warnings);
                    next->makeSession();
                    install(std::move(next));
                });
                // Where a person sees the window, also in a box that says it in their words.
                if (unreadable && displayAvailable())
                    showOpenFailure(&window_, *unreadable);
                emit opened(replaced);
            });
    });
    if (!reading)
        emit opened(false);
}

void DatabaseController::askAndOpen()
{
    const QString path = askDatabaseFile(&window_, startFolderFor(database().path()));
    if (!path.isEmpty())
        open(path);
}

void DatabaseController::install(std::unique_ptr<OpenDatabase> next)
{
    closeOpenDialogs();
    std::swap(open_, next);
    open_->startDigest(); // ready by the time a file needs it
    emit sessionChanged(open_->session());
    next.reset(); // the old database, its cases and its search end here
    updateTitle();
    window_.statusBar()->clearMessage(); // a message about the old database says nothing of this
    rememberDatabase(database().path());
}

void DatabaseController::closeOpenDialogs()
{
    // Dialogs are modal and run inside the action that opened them; closed here, each returns
    // to that action once this one ends, and none of them reads the old cases again.
    for (QDialog *dialog : window_.findChildren<QDialog *>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
}

void DatabaseController::updateTitle()
{
    const QFileInfo file(database().path());
    window_.setWindowFilePath(file.absoluteFilePath());
    window_.setWindowTitle(
        tr("%1 (%2) — %3")
            .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()), formTitle_));
}
