#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class LoadError;
class MainWindow;
class QWidget;

// What a failure to open a database says: the one line for standard error, what is wrong in
// the reader's words (a sentence of the message box) and the technical text under "Detalles".
struct OpenFailure {
    QString line;
    QString reason;
    QString detail;
};
OpenFailure openFailureOf(const LoadError &error);

// Whether a person can see a window: false on the offscreen and minimal platforms (tests,
// continuous integration, batch use), where nothing may wait for an answer.
bool displayAvailable();

// Where no display can be reached at all (on a Unix desktop system: neither DISPLAY nor
// WAYLAND_DISPLAY set, and no platform chosen with QT_QPA_PLATFORM or -platform), says so in one
// line with what can be done instead (the options without a window, xvfb-run) and returns the
// exit status 1, before the toolkit would abort; otherwise returns nothing. Runs before the
// application object exists.
std::optional<int> refuseWithoutDisplay(int argc, char **argv);

// The example database installed with the application (ejemplo.sqlite among its resources), or
// empty when there is none.
QString exampleDatabase();

// The start-up of the window: it opens the database at path and shows the main window on it at
// once, its cases read behind it (with their progress in the status bar). A failure is written
// as one line on standard error; then, when ask is true, it is also shown in a message box that
// offers to open another database or to quit, and the start-up is tried again on the file
// chosen; a cancelled reading is such a failure. The start-up is abandoned when the user quits
// there, when ask is false, and when the window is closed while its cases are read: the
// application then ends with a non-zero status. The database is remembered once its cases are
// shown.
class WindowStarter : public QObject {
    Q_OBJECT
public:
    explicit WindowStarter(bool ask, QObject *parent = nullptr);
    ~WindowStarter() override;

    void start(const QString &path);
    // The first start without a database: the welcome (when ask is true) offers one, and the
    // start-up goes on with it; missing names the last database opened when it is gone. Without
    // ask, the start-up fails as start does on the database that chooseDatabase names.
    void welcome(const QString &missing);
    MainWindow *window() const { return window_.get(); }

signals:
    // The window shows its cases.
    void started(MainWindow *window);
    // Nothing is shown; the application ends.
    void abandoned();

private:
    void fail(const OpenFailure &failure, bool database, const QString &path);

    bool ask_;
    std::unique_ptr<MainWindow> window_;
};

// The message box of a failed start-up, with the diagnostic; database says whether the failure
// was the database's (then another one can be chosen). Returns the path of another database,
// or an empty text when the user chose to quit.
QString askAfterFailure(const OpenFailure &failure, bool database, const QString &failedPath);

// The message box of a database that a running window could not open (the window keeps the
// one it has), over parent.
void showOpenFailure(QWidget *parent, const OpenFailure &failure);
