#pragma once

#include "analysis/chartdata.h"
#include "app/startup.h"
#include "filtering/checklists.h"
#include "support/fixture.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class QStandardItemModel;
class MainWindow;

// Helpers of the tests that run the whole application: in this process, or as its executable.
namespace fixture {

// A started main window over basededatos.db of the current workspace, started as users start
// it (its cases read behind it) and checked to have an owner for every action. The window is
// not shown.
struct App {
    std::unique_ptr<MainWindow> window;
};
App startApp();

// The application's own start-up (WindowStarter) on path, waited for: the window showing its
// cases, or none when the start-up was abandoned.
struct StartedWindow {
    std::unique_ptr<WindowStarter> starter;
    MainWindow *get() const { return starter ? starter->window() : nullptr; }
    MainWindow *operator->() const { return get(); }
    MainWindow &operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
};
StartedWindow startWindow(const QString &path, bool ask);

// Opens path in window as "Abrir base de datos…" does, and waits for the reading; returns
// whether the database replaced the open one.
bool openDatabase(MainWindow &window, const QString &path);

// Waits, running the event loop, until no background work of window is running (its progress
// has left the status bar); false after timeoutMs.
bool waitForBackgroundWork(const QWidget &window, int timeoutMs = 30000);

// The confirmed check states of a checklist of the window, as a checklist model: every entry,
// ticked unless the list's confirmed selection leaves it out.
std::unique_ptr<QStandardItemModel> checklistModel(const MainWindow &window, checklists::Id list);

// Aggregation operation 0 to 9 (ChartOperation) over the cases that the window shows now.
ChartData getDataForGraphics(const MainWindow &window, int operation, const QVariant &aux = {});

// Runs body on the modal dialog that open() shows, then closes it with Escape, as a user does,
// if body left it open (also when a check in body fails). Returns whether a dialog was seen.
// The timer is local, so an action that shows nothing leaves no callback behind.
bool inModalDialog(const std::function<void()> &open, const std::function<void(QDialog &)> &body);

// Runs body on the window (a dialog of an ordinary, non-modal kind: a record, a concordance)
// that open() shows, once it is shown, then closes it with Escape if body left it open. Returns
// whether one was seen; waits for it a while (the concordance is prepared on a thread).
bool inNewWindow(const std::function<void()> &open, const std::function<void(QDialog &)> &body);

// How a run of the real executable ended: its exit code (-1 for a crash, -2 for a start-up
// that reached its event loop and was stopped), its standard output and its standard error.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a copy of the real executable in the workspace, which is then its resource directory,
// with the given command-line arguments and the workspace's settings folder as its user
// settings. A start-up that fails ends by itself. One that succeeds runs its event loop until
// stopped: it is stopped once standard error holds expect (or after a moment when expect is
// empty).
Run runApp(const Workspace &ws, const QString &expect = QString(),
    const QStringList &arguments = QStringList());

// Runs a copy of the real executable in the workspace with arguments until it ends by itself
// (a run without a window), with a settings folder of its own inside the workspace and without
// the environment variables named in unset.
Run runAppWith(
    const Workspace &ws, const QStringList &arguments, const QStringList &unset = QStringList());

} // namespace fixture
