#include "app/batch.h"
#include "app/guardedapplication.h"
#include "app/mainwindow.h"
#include "data/database.h"
#include "data/filechooser.h"

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    if (batch::requested(argc, argv))
        return batch::main(argc, argv);

    // The database is opened before the application object exists, and stays open until exit.
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(QStringLiteral("basededatos.db"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "voranzev: %s\n", e.what());
        return 1;
    }

    GuardedApplication app(argc, argv);
    filechooser::ensureSettingsIdentity(); // where the folders of the file choosers are kept
    MainWindow window(*db);
    try {
        window.startUp();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "voranzev: %s\n", e.what());
        return 1;
    }
    window.show();
    return app.exec();
}
