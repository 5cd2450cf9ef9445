#include "app/appsetup.h"
#include "app/batch.h"
#include "app/commandline.h"
#include "app/databasefile.h"
#include "app/mainwindow.h"
#include "app/guardedapplication.h"
#include "app/startup.h"
#include "data/diagnostics.h"
#include "data/privatefile.h"

#include <memory>

int main(int argc, char *argv[])
{
    // A polite stop (SIGTERM, Ctrl+C, a closed terminal) takes its temporary files with it.
    installStopCleanup();
    diagnostics::quietToolkitMessages();
    setApplicationIdentity();
    refuseUnreadableSettings();
    // Answered before the application object exists, so that they need no display; beside other
    // options too, which they then refuse.
    if (const std::optional<int> status = answerInformationOptions(argc, argv))
        return *status;
    // A run without a window for exports and figures, with a command line of its own.
    if (batch::requested(argc, argv))
        return batch::main(argc, argv);
    if (const std::optional<int> status = refuseWithoutDisplay(argc, argv))
        return *status;

    enableHighDpiScaling();
    GuardedApplication app(argc, argv);
    installTranslations(app);
    const CommandLine options = readCommandLine(app.arguments());
    if (!options.error.isEmpty()) {
        diagnostics::reportFailure(options.error);
        return 2; // a usage error, as on the command line without a window
    }
    // Until the window shows its cases, closing it abandons the start-up, with a status that
    // says so; the starter (and its window) is destroyed before the application object.
    QApplication::setQuitOnLastWindowClosed(false);
    WindowStarter starter(displayAvailable());
    QObject::connect(
        &starter, &WindowStarter::started, [] { QApplication::setQuitOnLastWindowClosed(true); });
    QObject::connect(
        &starter, &WindowStarter::abandoned, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    // A first start without any database greets the user; any other opens its database.
    if (nothingToOpen(options.database))
        starter.welcome(lastDatabase()); // the last one opened, which is gone, if any
    else
        starter.start(chooseDatabase(options.database));
    return app.exec();
}
