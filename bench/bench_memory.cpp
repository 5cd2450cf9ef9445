// Peak resident memory of the application once its window is shown, next to the size of the
// database it loaded; with a third argument, csv or xlsx, also the peak while every case is
// exported in that format. Prints one JSON object.
#include "app/mainwindow.h"
#include "data/resourcepath.h"
#include "data/database.h"
#include "filtering/casesession.h"
#include "interaction/caseexport.h"
#include "filtering/customsortfilterproxymodel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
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
    const QString format = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const auto peak = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<long long>(usage.ru_maxrss) * 1024;
    };
    QTimer::singleShot(200, &app, [&] {
        const long long loaded = peak();
        long long exported = 0;
        if (!format.isEmpty()) {
            QTemporaryDir dir;
            exportCases(w.session().visibleRows(), dir.filePath(QStringLiteral("casos.") + format),
                format == QLatin1String("csv") ? TabularFormat::Csv : TabularFormat::Xlsx);
            exported = peak();
        }
        std::printf("{\"peak_rss_bytes\": %lld, \"database_bytes\": %lld, \"rows\": %d, "
                    "\"export_format\": \"%s\", \"export_peak_rss_bytes\": %lld}\n",
            loaded, static_cast<long long>(QFileInfo(QStringLiteral("basededatos.db")).size()),
            w.proxy()->rowCount(), qPrintable(format), exported);
        app.quit();
    });
    return app.exec();
}
