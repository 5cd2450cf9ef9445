// Peak resident memory of the application once its window is shown, next to the size of the
// database it loaded; then, once the text of the cases is indexed, the size of that text, of its
// index and the peak resident memory again; with a third argument, csv or xlsx, instead the peak
// just before and while every case is exported in that format; with "indice", without any window,
// the resident memory of the loaded cases, with their text index as well, and at its peak while
// the index was built; with "palabras", the same for the words that the text analyses read.
// Prints one JSON object.
#include "app/databasecontroller.h"
#include "app/mainwindow.h"
#include "data/casetable.h"
#include "data/database.h"
#include "data/resourcepath.h"
#include "filtering/casesession.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/textindex.h"
#include "filtering/textwords.h"
#include "interaction/caseexport.h"

#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes.
long long statusBytes(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    long long kilobytes = 0;
    while (status >> name) {
        if (name == std::string(key) + ":" && status >> kilobytes)
            return kilobytes * 1024;
    }
    return 0;
}

// The index built from cases read without the window, its memory measured on its own.
int indexMemory()
{
    LoadedCases cases = loadCases(Database(QStringLiteral("basededatos.db")));
    const CaseTable table(std::move(cases.rows), std::move(cases.folded));
    const long long before = statusBytes("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    const std::unique_ptr<TextIndex> index = TextIndex::build(table);
    std::printf("{\"rows\": %d, \"resident_cases_bytes\": %lld, \"resident_with_index_bytes\": "
                "%lld, \"peak_while_indexing_bytes\": %lld, \"text_index_bytes\": %lld}\n",
        table.size(), before, statusBytes("VmRSS"), statusBytes("VmHWM"),
        static_cast<long long>(index->memoryUsed()));
    return 0;
}

// The words that the text analyses read, from cases read without the window, measured on their
// own the same way: what they take (their own count and the resident memory they add), the
// peak while they were read, and the size of the text they were read from.
int wordsMemory()
{
    LoadedCases cases = loadCases(Database(QStringLiteral("basededatos.db")));
    const CaseTable table(std::move(cases.rows), std::move(cases.folded));
    long long text = 0;
    for (const CaseRow &row : table.rows())
        for (const int column : textsearch::kColumns)
            text += row.text(column).toUtf8().size();
    const long long before = statusBytes("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::unique_ptr<const TextWords> words = TextWords::build(table);
    std::printf("{\"rows\": %d, \"indexed_text_bytes\": %lld, \"resident_cases_bytes\": %lld, "
                "\"resident_with_words_bytes\": %lld, \"peak_while_reading_bytes\": %lld, "
                "\"text_words_bytes\": %lld}\n",
        table.size(), text, before, statusBytes("VmRSS"), statusBytes("VmHWM"),
        static_cast<long long>(words->memoryUsed()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr, "usage: bench_memory DATABASE_DIR RESOURCE_DIR [csv|xlsx|indice|palabras]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    setResourceDirectoryOverride(QString::fromLocal8Bit(argv[2]));
    if (argc > 3 && std::string(argv[3]) == "indice")
        return indexMemory();
    if (argc > 3 && std::string(argv[3]) == "palabras")
        return wordsMemory();
    QApplication app(argc, argv);
    MainWindow w(std::make_unique<Database>(QStringLiteral("basededatos.db")));
    {
        QEventLoop waiting;
        QObject::connect(&w.databases(), &DatabaseController::ready, &waiting, &QEventLoop::quit);
        QObject::connect(&w.databases(), &DatabaseController::failed, &waiting, &QEventLoop::quit);
        w.databases().start();
        waiting.exec();
    }
    w.show();
    const QString format = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const auto peak = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<long long>(usage.ru_maxrss) * 1024;
    };
    const long long databaseBytes = QFileInfo(QStringLiteral("basededatos.db")).size();
    long long started = 0;
    QTimer::singleShot(200, &app, [&] { started = peak(); });
    // The text is indexed on a thread of its own meanwhile; the field waits for it.
    auto *field = w.findChild<QLineEdit *>(QStringLiteral("busquedaTextoLineEdit"));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!started || !field->isEnabled() || !w.session().textIndex())
            return;
        poll.stop();
        if (!format.isEmpty()) {
            const long long before = peak();
            QTemporaryDir dir;
            exportCases(w.session().visibleRows(), dir.filePath(QStringLiteral("casos.") + format),
                format == QLatin1String("csv") ? TabularFormat::Csv : TabularFormat::Xlsx);
            std::printf("{\"peak_rss_bytes\": %lld, \"database_bytes\": %lld, \"rows\": %d, "
                        "\"export_format\": \"%s\", \"export_peak_rss_bytes\": %lld}\n",
                before, databaseBytes, w.proxy()->rowCount(), qPrintable(format), peak());
            app.quit();
            return;
        }
        long long text = 0;
        for (const CaseRow &row : w.session().table().rows())
            for (const int column : textsearch::kColumns)
                text += row.text(column).toUtf8().size();
        std::printf("{\"peak_rss_bytes\": %lld, \"database_bytes\": %lld, \"rows\": %d, "
                    "\"indexed_text_bytes\": %lld, \"text_index_bytes\": %lld, "
                    "\"peak_rss_indexed_bytes\": %lld}\n",
            started, databaseBytes, w.proxy()->rowCount(), text,
            static_cast<long long>(w.session().textIndex()->memoryUsed()), peak());
        app.quit();
    });
    poll.start(50);
    return app.exec();
}
