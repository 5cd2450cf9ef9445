#include "app/appsetup.h"
#include "app/batch.h"
#include "app/commandline.h"
#include "app/databasefile.h"
#include "app/guardedapplication.h"
#include "app/mainwindow.h"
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
    // Destroyed before the application object.
    const std::unique_ptr<MainWindow> window
        = startWindow(chooseDatabase(options.database), displayAvailable());
    if (!window)
        return 1;
    window->show();
    return app.exec();
}
