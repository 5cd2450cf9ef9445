/*
 * Drives the application for tests, either in this process or as a separate one. The in-process
 * helpers run the event loop while they wait, and turn the outcome into a return value or an
 * exception. The dialog helpers run a test's body on what an action opens and close it through a
 * destructor. The process helpers share one copied executable per workspace and fill a Run with
 * exit code and output.
 */
#include "support/appfixture.h"

#include "app/actions.h"
#include "app/databasecontroller.h"
#include "app/mainwindow.h"
#include "data/database.h"
#include "filtering/casesession.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

namespace fixture {

App startApp()
{
    App app;
    app.window = std::make_unique<MainWindow>(
        std::make_unique<Database>(QStringLiteral("basededatos.db")));
    // The start-up that users run: the cases read behind the window, announced by a signal.
    DatabaseController &databases = app.window->databases();
    QEventLoop waiting;
    std::optional<OpenFailure> failure;
    QObject::connect(&databases, &DatabaseController::ready, &waiting, &QEventLoop::quit);
    // waiting is also the context object, so the connection ends with this function, as do the
    // locals captured by reference. The failure is only stored here and thrown after exec()
    // returns, because an exception must not pass through Qt's event loop.
    QObject::connect(
        &databases, &DatabaseController::failed, &waiting, [&](const OpenFailure &f, bool) {
            failure = f;
            waiting.quit();
        });
    databases.start();
    waiting.exec();
    if (failure)
        throw Error(failure->line);
    if (!app.window->actions().unclaimed().empty())
        throw std::logic_error(std::string("an action that nothing does: ")
            + app.window->actions().unclaimed().front());
    return app;
}

StartedWindow startWindow(const QString &path, bool ask)
{
    StartedWindow started { std::make_unique<WindowStarter>(ask) };
    QEventLoop waiting;
    bool abandoned = false;
    QObject::connect(started.starter.get(), &WindowStarter::started, &waiting, &QEventLoop::quit);
    QObject::connect(started.starter.get(), &WindowStarter::abandoned, &waiting, [&] {
        abandoned = true;
        waiting.quit();
    });
    started.starter->start(path);
    waiting.exec();
    if (abandoned)
        started.starter.reset();
    return started;
}

bool openDatabase(MainWindow &window, const QString &path)
{
    DatabaseController &databases = window.databases();
    QSignalSpy opened(&databases, &DatabaseController::opened);
    databases.open(path);
    // The signal may already have come during open(), and wait() counts only a new one, so the spy
    // is checked first.
    if (opened.isEmpty() && !opened.wait(60000))
        return false;
    return opened.front().front().toBool();
}

bool waitForBackgroundWork(const QWidget &window, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Looked up afresh on each turn, as the widget can be deleted while qWait() runs events; with
    // none there at the start the result is true at once.
    while (window.findChild<QWidget *>(QStringLiteral("tareaEnCurso"))) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

std::unique_ptr<QStandardItemModel> checklistModel(const MainWindow &window, checklists::Id list)
{
    const CaseSession &session = window.session();
    // A list with no confirmed selection has no value here; the empty list then leaves nothing
    // unticked. The null parent leaves the unique_ptr as sole owner.
    return std::unique_ptr<QStandardItemModel>(checklists::makeModel(session.entries(list),
        session.state().unticked[static_cast<size_t>(list)].value_or(QStringList()), nullptr));
}

ChartData getDataForGraphics(const MainWindow &window, int operation, const QVariant &aux)
{
    return chartSeries(window.session().visibleRows(), static_cast<ChartOperation>(operation), aux);
}

bool inModalDialog(const std::function<void()> &open, const std::function<void(QDialog &)> &body)
{
    bool seen = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        // The destructor runs when body returns and also while an exception from it unwinds; the
        // dialog would otherwise stay open and keep open() from returning.
        struct Escape {
            QDialog *d;
            ~Escape()
            {
                if (d->isVisible())
                    QTest::keyClick(d, Qt::Key_Escape);
            }
        } escape { dialog };
        body(*dialog);
    });
    // Started before open(), which blocks in the dialog's own event loop: the timer fires inside
    // that loop. If open() returns without running one, the timer dies unfired and seen stays
    // false.
    timer.start(0);
    open();
    return seen;
}

bool inNewWindow(const std::function<void()> &open, const std::function<void(QDialog &)> &body)
{
    // Windows already open are noted first, so that a dialog left from before is not taken for the
    // new one.
    const QWidgetList before = QApplication::topLevelWidgets();
    open();
    QDialog *shown = nullptr;
    const auto find = [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (dialog && !before.contains(w) && dialog->isVisible() && !dialog->isModal())
                shown = dialog;
        }
        return shown != nullptr;
    };
    if (!QTest::qWaitFor(find, 10000))
        return false;
    // body may close a dialog that deletes itself on closing; the QPointer is then null and the
    // guard sends no key.
    const QPointer<QDialog> dialog = shown;
    struct Escape {
        const QPointer<QDialog> &d;
        ~Escape()
        {
            if (d && d->isVisible())
                QTest::keyClick(d, Qt::Key_Escape);
        }
    } escape { dialog };
    body(*shown);
    return true;
}

namespace {
QString copyOfExecutable(const Workspace &ws)
{
    const QString exe = ws.path(QStringLiteral("voranzev"));
    if (!QFile::exists(exe))
        QFile::copy(QStringLiteral(VORANZEV_APP_BINARY), exe);
    return exe;
}
} // namespace

Run runAppWith(const Workspace &ws, const QStringList &arguments, const QStringList &unset)
{
    QProcess p;
    p.setWorkingDirectory(ws.dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the run chooses its own
    for (const QString &name : unset)
        env.remove(name);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ws.settingsDir());
    p.setProcessEnvironment(env);
    p.start(copyOfExecutable(ws), arguments);
    Run run;
    // Past 60 seconds the process is killed; the second wait lets it end before its output is
    // read.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        run.exitCode = -2;
    } else {
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

Run runApp(const Workspace &ws, const QString &expect, const QStringList &arguments)
{
    const QString exe = copyOfExecutable(ws);
    QProcess p;
    p.setWorkingDirectory(ws.dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ws.settingsDir());
    p.setProcessEnvironment(env);
    p.start(exe, arguments);
    Run run;
    QElapsedTimer clock;
    clock.start();
    // With nothing to look for, a process still running after 3 seconds is stopped; otherwise
    // expect has 60 seconds to appear.
    const int patience = expect.isEmpty() ? 3000 : 60000;
    while (!p.waitForFinished(100)) {
        run.out += QString::fromUtf8(p.readAllStandardOutput());
        run.err += QString::fromUtf8(p.readAllStandardError());
        // The whole of err so far is searched, since expect may arrive split between two reads.
        if ((!expect.isEmpty() && run.err.contains(expect)) || clock.elapsed() > patience) {
            p.kill();
            p.waitForFinished();
            run.exitCode = -2;
            return run;
        }
    }
    run.out += QString::fromUtf8(p.readAllStandardOutput());
    run.err += QString::fromUtf8(p.readAllStandardError());
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

} // namespace fixture
