/*
 * Takes the program from a database path to an open main window, or to the user's decision to
 * leave. WindowStarter builds the window, shows it and starts the reading; the outcome is told by
 * one of two signals, started or abandoned. A failure passes through fail(), which reports it and,
 * when asking is allowed, offers another database and starts again with it. The free functions
 * check for a display, find the example database and build the message boxes, which share
 * describe() for their texts.
 */
#include "app/startup.h"

#include "app/databasecontroller.h"
#include "app/databasefile.h"
#include "app/mainwindow.h"
#include "app/welcome.h"
#include "data/database.h"
#include "data/diagnostics.h"
#include "data/resourcepath.h"
#include "data/progress.h"
#include "ui/appicon.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// The functions here belong to no QObject class with a tr() of its own, so the translation context
// is named by hand.
QString translate(const char *text)
{
    return QCoreApplication::translate("startup", text);
}

// A diagnostic line as a sentence of the message box: capital first letter, final period.
QString sentence(QString text)
{
    // Guards the access to the first character; "no se pudo leer" becomes "No se pudo leer." and
    // an existing final period is not doubled.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

} // namespace

// These two Qt platforms run without showing windows on any screen, so a dialog there would wait
// for an answer nobody can give.
bool displayAvailable()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Reads only the environment and the raw arguments, so it needs no application object. No value
// means that the start-up may go on; a number is the exit code.
std::optional<int> refuseWithoutDisplay(int argc, char **argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    // Any one of the three is enough to let Qt try: a display to connect to, or a platform chosen
    // explicitly.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // What follows a bare "--" is no longer an option, so a "-platform" after it does not
        // count.
        if (argument == "--")
            break;
        if (argument == "-platform" || argument == "--platform" || argument.startsWith("-platform=")
            || argument.startsWith("--platform="))
            return std::nullopt;
    }
    diagnostics::reportFailure(
        translate("no hay ninguna pantalla disponible (ni DISPLAY ni WAYLAND_DISPLAY) y la "
                  "ventana no puede abrirse; sin ventana, --export-cases, --concordancia, --chart "
                  "y --table escriben casos, concordancias, gráficos y tablas (voranzev --help), "
                  "y la ventana se abre en una pantalla virtual con xvfb-run -a voranzev"));
    return 1;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return std::nullopt;
#endif
}

QString exampleDatabase()
{
    // An empty result means that the example is not installed; askAfterFailure() then leaves out
    // its button.
    const QString path = resource_path(QStringLiteral("ejemplo.sqlite"));
    return QFileInfo(path).isFile() ? path : QString();
}

OpenFailure openFailureOf(const LoadError &error)
{
    // The order is that of OpenFailure's fields: the whole diagnostic line, the reason alone, then
    // the detail.
    return { error.message(), error.reason(), error.detail() };
}

WindowStarter::WindowStarter(bool ask, QObject *parent)
    : QObject(parent)
    , ask_(ask)
{
}

// Defined here, where MainWindow is a complete type, as deleting the window requires.
WindowStarter::~WindowStarter() = default;

void WindowStarter::start(const QString &path)
{
    // The window of an earlier attempt goes before the next database is opened.
    window_.reset();
    try {
        window_ = std::make_unique<MainWindow>(std::make_unique<Database>(path));
    } catch (const LoadError &e) {
        // Said once the caller is listening, as every other end of the start-up.
        const OpenFailure failure = openFailureOf(e);
        // The failure and the path are captured by value, because the exception and the caller's
        // string may be gone when the timer fires.
        QTimer::singleShot(0, this, [this, failure, path] { fail(failure, true, path); });
        return;
    }
    MainWindow *window = window_.get();
    DatabaseController &databases = window->databases();
    connect(&databases, &DatabaseController::ready, this, [this, window, path] {
        // Only a database whose cases have been read is remembered; one that fails leaves the
        // remembered one as it was.
        rememberDatabase(path);
        emit started(window);
    });
    // Handled once the reading's task has ended: the window may go then.
    connect(&databases, &DatabaseController::failed, this,
        [this, window, path](const OpenFailure &failure, bool database) {
            QTimer::singleShot(0, this, [this, window, failure, database, path] {
                if (!window->isVisible()) {
                    window_.reset();
                    emit abandoned(); // closed while the cases were read: the user leaves
                    return;
                }
                fail(failure, database, path);
            });
        });
    // Shown at once; the cases are read behind it.
    window->show();
    // Comes after both connections, so that neither outcome can be missed.
    databases.start();
}

void WindowStarter::welcome(const QString &missing)
{
    if (!ask_) {
        start(chooseDatabase(QString())); // fails, naming the database it looked for
        return;
    }
    // Once the caller is listening, as every other end of the start-up.
    QTimer::singleShot(0, this, [this, missing] {
        const QString chosen = askAtFirstRun(missing);
        if (chosen.isEmpty())
            emit abandoned();
        else
            start(chosen);
    });
}

void WindowStarter::fail(const OpenFailure &failure, bool database, const QString &path)
{
    // Closed before the message box opens, so no window without cases stays behind it.
    window_.reset();
    diagnostics::reportFailure(failure.line);
    // Without asking, any failure ends the start-up. With it, a new choice that fails comes back
    // here from the event loop, through the timers in start(), so repeated attempts do not nest.
    const QString next = ask_ ? askAfterFailure(failure, database, path) : QString();
    if (next.isEmpty()) {
        emit abandoned();
        return;
    }
    start(next);
}

namespace {

// The box's texts: what failed, what is wrong in a sentence, and what kind of file is read;
// the whole diagnostic and SQLite's own words under "Detalles".
void describe(QMessageBox &box, const OpenFailure &failure, bool database)
{
    box.setWindowIcon(applicationIcon());
    box.setText(database ? translate("No se pudo abrir la base de datos.")
                         : translate("No se pudo iniciar la aplicación."));
    // The reason alone reads better in the box; the whole line stands in when there is none.
    QString informative = sentence(failure.reason.isEmpty() ? failure.line : failure.reason);
    if (database)
        informative += QStringLiteral("\n\n")
            + translate("VORAN-ZEV lee una base de datos SQLite de casos de la Corte IDH: un "
                        "archivo .db o .sqlite con la tabla «principal».");
    box.setInformativeText(informative);
    // Setting a detailed text is what adds the details button, so it is left unset when there is
    // nothing to show.
    if (!failure.detail.isEmpty())
        box.setDetailedText(failure.line + QLatin1Char('\n') + failure.detail);
}

} // namespace

QString askAfterFailure(const OpenFailure &failure, bool database, const QString &failedPath)
{
    // Each turn builds a new box. The loop ends with a path to open or with an empty string, which
    // the caller takes as quitting.
    for (;;) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("VORAN-ZEV"), QString());
        box.setObjectName(QStringLiteral("falloDeInicio"));
        describe(box, failure, database);
        // The example database that comes with the application, unless it is what failed.
        const QString example = exampleDatabase();
        // Compared as files and not as strings, so the example is recognised under another
        // spelling of its path. When the failure is not of a database, neither this button nor the
        // next is made, and quitting is the only choice.
        QPushButton *sample
            = database && !example.isEmpty() && QFileInfo(example) != QFileInfo(failedPath)
            ? box.addButton(translate("Abrir la base de ejemplo"), QMessageBox::ActionRole)
            : nullptr;
        QPushButton *other = database
            ? box.addButton(translate("Abrir otra base de datos…"), QMessageBox::AcceptRole)
            : nullptr;
        QPushButton *quit = box.addButton(translate("Salir"), QMessageBox::RejectRole);
        // The first one available of the example, another file and quitting, so Enter continues
        // whenever something can be opened.
        box.setDefaultButton(sample ? sample : other ? other : quit);
        // Escape and closing the box count as quitting.
        box.setEscapeButton(quit);
        box.exec();
        if (sample && box.clickedButton() == sample)
            return example;
        // Also covers a box without this button: any answer there means quitting.
        if (!other || box.clickedButton() != other)
            return QString();
        const QString chosen = askDatabaseFile(nullptr, startFolderFor(failedPath));
        if (!chosen.isEmpty())
            return chosen;
        // A cancelled file dialog comes back to the choice between another file and quitting.
    }
}

void showOpenFailure(QWidget *parent, const OpenFailure &failure)
{
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("VORAN-ZEV"), QString(), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("falloAlAbrir"));
    describe(box, failure, true);
    // Must follow describe(), which sets the informative text that this sentence is added to.
    box.setInformativeText(box.informativeText() + QStringLiteral("\n\n")
        + translate("Sigue abierta la base de datos anterior."));
    box.exec();
}
