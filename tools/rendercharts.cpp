// render-charts: draws every chart kind of a case database into PNG files, without a display.
//
//   render-charts --db basededatos.db --out DIR [--kinds 0,5,8] [--width 375] [--height 300]
//                 [--scale 1]
//
// Each kind is drawn from all the cases of the database, as the chart dialog draws it with no
// search criterion and every abbreviated formula checked, and saved as DIR/chart-NN.png
// (NN the kind's number in the dialog's list). A kind with nothing to draw writes no file.

#include "charts/chartkinds.h"
#include "plot/plotcanvas.h"
#include "data/casetable.h"
#include "data/database.h"
#include "filtering/checklists.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "render-charts: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws every chart kind into PNG files."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("Case database."),
        QStringLiteral("file"), QStringLiteral("basededatos.db"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output directory."),
        QStringLiteral("dir"), QStringLiteral("."));
    const QCommandLineOption kindsOption(QStringLiteral("kinds"),
        QStringLiteral("Comma-separated kinds (default: all)."), QStringLiteral("list"));
    const QCommandLineOption widthOption(QStringLiteral("width"),
        QStringLiteral("Width in pixels."), QStringLiteral("px"), QStringLiteral("375"));
    const QCommandLineOption heightOption(QStringLiteral("height"),
        QStringLiteral("Height in pixels."), QStringLiteral("px"), QStringLiteral("300"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"), QStringLiteral("Pixel scale."),
        QStringLiteral("factor"), QStringLiteral("1"));
    parser.addOptions({ dbOption, outOption, kindsOption, widthOption, heightOption, scaleOption });
    parser.process(app);

    bool okW = false, okH = false, okS = false;
    const int width = parser.value(widthOption).toInt(&okW);
    const int height = parser.value(heightOption).toInt(&okH);
    const double scale = parser.value(scaleOption).toDouble(&okS);
    if (!okW || !okH || !okS || width <= 0 || height <= 0 || scale <= 0)
        return fail(QStringLiteral("--width, --height and --scale must be positive numbers"));
    QList<int> kinds;
    if (parser.isSet(kindsOption)) {
        for (const QString &part : parser.value(kindsOption).split(QLatin1Char(','))) {
            bool ok = false;
            const int kind = part.trimmed().toInt(&ok);
            if (!ok || kind < 0 || kind >= kChartKindCount)
                return fail(QStringLiteral("unknown chart kind \"%1\"").arg(part));
            kinds << kind;
        }
    } else {
        for (int kind = 0; kind < kChartKindCount; ++kind)
            kinds << kind;
    }
    const QDir out(parser.value(outOption));
    if (!out.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("cannot create %1").arg(out.path()));

    try {
        const Database db(parser.value(dbOption));
        LoadedCases loaded = loadCases(db);
        const CaseTable table(std::move(loaded.rows));
        const CaseRows cases = table.all();
        // Every abbreviated formula, as the checklist lists them with none unticked.
        const QStringList formulas
            = checklists::distinctPieces(table, checklists::kChecklists[checklists::FormulasAbrev]);
        for (int kind : kinds) {
            const auto canvas = drawChart(kind, chartData(kind, cases, formulas));
            const QString file
                = out.filePath(QStringLiteral("chart-%1.png").arg(kind, 2, 10, QLatin1Char('0')));
            if (!canvas) {
                std::fprintf(stderr, "render-charts: kind %d has nothing to draw\n", kind);
                continue;
            }
            if (!canvas->savePng(file, width, height, scale))
                return fail(QStringLiteral("cannot write %1").arg(file));
            std::printf("%s\n", qPrintable(file));
        }
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
