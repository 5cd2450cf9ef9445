// render-guide-pictures: the pictures of the user's guide, taken from the application itself on
// the example database, without a display (the build runs it, so that no picture can show a
// window that is no longer so).
//
//   render-guide-pictures --db ejemplo.sqlite --resources DIR --out DIR
//
// It starts the main window as the application does, on the database given, with settings of its
// own (nothing of the user's is read or kept), does what a reader of the guide does, and saves
// each window as OUT/<name>.png: bienvenida, ventana-principal, lista-paises, ficha, concordancia
// and panel-analisis.

#include "app/actions.h"
#include "app/appsetup.h"
#include "app/casetablecontroller.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/textsearchcontroller.h"
#include "app/welcome.h"
#include "data/resourcepath.h"
#include "data/settings.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// The width of the pictures of the main window; the guide shows them smaller in a narrower
// window. The others are as wide as the guide's text in its window's first size.
constexpr int kWindowWidth = 900;
constexpr int kWidest = 760;

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Runs the event loop until done() holds (work of the window's threads included), at most 60 s.
void waitFor(const std::function<bool()> &done, const QString &what)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000)
            fail(QStringLiteral("gave up waiting for ") + what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Whether the window has no background work running (its progress left the status bar).
bool idle(const QWidget &window)
{
    return !window.findChild<QWidget *>(QStringLiteral("tareaEnCurso"));
}

void save(QWidget &window, const QString &folder, const QString &name)
{
    window.repaint();
    QCoreApplication::processEvents();
    const QPixmap picture = window.grab();
    if (picture.width() > kWindowWidth + 200)
        fail(QStringLiteral("%1 is %2 pixels wide").arg(name).arg(picture.width()));
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!picture.save(path))
        fail(QStringLiteral("cannot write ") + path);
}

// Runs open(), which shows the top-level window named name (a modal dialog too, whose own loop
// runs meanwhile), sizes it, waits until ready() says its work is done, saves it and closes it.
void saveOpened(const std::function<void()> &open, const QString &name, const QSize &size,
    const QString &folder, const QString &file, const std::function<bool(QWidget &)> &ready)
{
    bool saved = false;
    QString problem;
    QTimer poll;
    poll.setInterval(30);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                shown = w;
        }
        if (!shown || !ready(*shown)) {
            if (clock.elapsed() > 60000) {
                problem = QStringLiteral("gave up waiting for ") + name;
                poll.stop();
            }
            return;
        }
        poll.stop();
        shown->resize(size);
        try {
            save(*shown, folder, file);
            saved = true;
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
        }
        if (auto *dialog = qobject_cast<QDialog *>(shown))
            dialog->reject();
        else
            shown->close();
    });
    poll.start();
    open();
    waitFor([&] { return saved || !problem.isEmpty(); }, name);
    if (!problem.isEmpty())
        fail(problem);
}

void render(const QString &database, const QString &folder)
{
    // The first start: the welcome, as a new user sees it.
    {
        WelcomeDialog welcome(database);
        welcome.show();
        QLayout &layout = *welcome.layout();
        welcome.resize(640,
            layout.hasHeightForWidth() ? layout.totalHeightForWidth(640)
                                       : welcome.sizeHint().height());
        save(welcome, folder, QStringLiteral("bienvenida"));
    }

    // The panel opens on the bars by country, whose bars a click filters by.
    settings::analysisChart.set(6);
    WindowStarter starter(false);
    MainWindow *window = nullptr;
    QObject::connect(&starter, &WindowStarter::started, [&](MainWindow *w) { window = w; });
    bool abandoned = false;
    QObject::connect(&starter, &WindowStarter::abandoned, [&] { abandoned = true; });
    starter.start(database);
    waitFor([&] { return window || abandoned; }, QStringLiteral("the main window"));
    if (!window)
        fail(QStringLiteral("the example database did not open"));
    window->resize(kWindowWidth, 560);
    QLineEdit &text = window->textSearch().field();
    waitFor([&] { return idle(*window) && text.isEnabled(); }, QStringLiteral("the text index"));

    // The list of countries, with the cases of each entry.
    saveOpened([&] { window->form()->paisesButton->click(); }, QStringLiteral("DialogPaises"),
        QSize(488, 420), folder, QStringLiteral("lista-paises"), [](QWidget &) { return true; });

    // A search over the whole text, as the first steps make it.
    text.setText(QStringLiteral("\"vida digna\""));
    waitFor([&] { return idle(*window); }, QStringLiteral("the search"));
    save(*window, folder, QStringLiteral("ventana-principal"));

    // The record of the first visible case, its hits highlighted.
    QTableView &table = *window->form()->tablaMuestra;
    saveOpened([&] { window->caseTable().openRecord(table.model()->index(0, 1)); },
        QStringLiteral("DialogFichaCaso"), QSize(kWidest, 560), folder, QStringLiteral("ficha"),
        [](QWidget &) { return true; });

    // The concordance of a prefix.
    text.setText(QStringLiteral("desaparici*"));
    waitFor([&] { return idle(*window); }, QStringLiteral("the search"));
    saveOpened([&] { window->actions().action(actions::Concordance)->trigger(); },
        QStringLiteral("ConcordanciaDialog"), QSize(kWidest, 440), folder,
        QStringLiteral("concordancia"), [](QWidget &w) { return idle(w); });

    // The analysis panel beside the table, its chart and table made.
    text.clear();
    window->form()->paisesButton->setFocus();
    window->actions().action(actions::AnalysisPanel)->trigger();
    window->resize(kWindowWidth + 140, 600);
    waitFor(
        [&] {
            const QWidget *progress
                = window->findChild<QWidget *>(QStringLiteral("analisisProgreso"));
            return idle(*window) && (!progress || !progress->isVisible())
                && window->findChild<QWidget *>(QStringLiteral("analisisGrafico"));
        },
        QStringLiteral("the analysis panel"));
    save(*window, folder, QStringLiteral("panel-analisis"));
    window->actions().action(actions::AnalysisPanel)->trigger();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setApplicationIdentity();
    // Settings of its own: the pictures never depend on, nor change, the settings of whoever
    // builds the application.
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    installTranslations(app);
    // The size of text of a usual desktop, which the offscreen platform does not have.
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Takes the pictures of the user's guide."));
    const QCommandLineOption db(
        QStringLiteral("db"), QStringLiteral("The example database."), QStringLiteral("file"));
    const QCommandLineOption resources(QStringLiteral("resources"),
        QStringLiteral("The application's data files."), QStringLiteral("dir"));
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("Where the pictures go."), QStringLiteral("dir"));
    parser.addOptions({ db, resources, out });
    parser.process(app);
    if (!parser.isSet(db) || !parser.isSet(resources) || !parser.isSet(out)) {
        std::fputs("render-guide-pictures: --db, --resources and --out are needed\n", stderr);
        return 2;
    }
    setResourceDirectoryOverride(parser.value(resources));
    if (!QDir().mkpath(parser.value(out))) {
        std::fputs("render-guide-pictures: cannot make the output folder\n", stderr);
        return 1;
    }
    try {
        render(QFileInfo(parser.value(db)).absoluteFilePath(), parser.value(out));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "render-guide-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
