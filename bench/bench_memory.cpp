// Peak resident memory of the application once its window is shown, next to the size of the
// database it loaded. Prints one JSON object.
#include "app/mainwindow.h"
#include "data/resourcepath.h"
#include "data/database.h"
#include "filtering/customsortfilterproxymodel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_memory DATABASE_DIR RESOURCE_DIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    setResourceDirectoryOverride(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    MainWindow w(std::make_unique<Database>(QStringLiteral("basededatos.db")));
    w.startUp();
    w.show();
    QTimer::singleShot(200, &app, [&] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("{\"peak_rss_bytes\": %lld, \"database_bytes\": %lld, \"rows\": %d}\n",
            static_cast<long long>(usage.ru_maxrss) * 1024,
            static_cast<long long>(QFileInfo(QStringLiteral("basededatos.db")).size()),
            w.proxy()->rowCount());
        app.quit();
    });
    return app.exec();
}
