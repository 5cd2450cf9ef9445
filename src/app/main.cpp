#include "app/appsetup.h"
#include "app/guardedapplication.h"
#include "app/mainwindow.h"
#include "data/database.h"

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // The database is opened before the application object exists, and stays open until exit.
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(QStringLiteral("basededatos.db"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "voranzev: %s\n", e.what());
        return 1;
    }

    enableHighDpiScaling();
    GuardedApplication app(argc, argv);
    installTranslations(app);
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
