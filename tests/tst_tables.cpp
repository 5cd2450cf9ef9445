// The table window through its real widgets: opening, generating, replacing and failing, the
// clipboard text, and the table drawn on the canvas, read back from the canvas and its image.
#include "app/mainwindow.h"
#include "app/generatorscontroller.h"
#include "filtering/customsortfilterproxymodel.h"
#include "plot/navigationtoolbar.h"
#include "plot/noticelabel.h"
#include "plot/plotcanvas.h"
#include "data/database.h"
#include "data/textutil.h"
#include "support/appfixture.h"
#include "support/searchparts.h"
#include "support/figurechecks.h"
#include "tables/tabledrawing.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace schema::col;
using json = nlohmann::ordered_json;

namespace {

// Slate grey darkened so that white text on it reads at 5.7:1.
const QColor kSlateGrey(0x5A, 0x68, 0x76);
const QColor kLightGrey(0xD3, 0xD3, 0xD3);
const QString kLongLabel
    = QStringLiteral("Personas privadas de libertad en centros penitenciarios");

// Three cases over 2000 and 2001, two of them with a mention of dignity.
std::vector<fixture::Row> corpus()
{
    auto a = fixture::makeRow(QStringLiteral("C-1"), 2000);
    a[MencionesDignidad] = QStringLiteral("Sí");
    a[ArtsViolados] = QStringLiteral("5, 25");
    a[Etiquetas] = QStringLiteral("Mujeres. %1.").arg(kLongLabel);
    a[DignidadRol] = QStringLiteral("Derecho a la dignidad.");
    auto b = fixture::makeRow(QStringLiteral("C-2"), 2001);
    b[MencionesDignidad] = QStringLiteral("Sí");
    b[ArtsViolados] = QStringLiteral("5");
    b[Etiquetas] = QStringLiteral("Salud. %1.").arg(kLongLabel);
    b[DignidadRol] = QStringLiteral("Dignidad como principio.");
    auto c = fixture::makeRow(QStringLiteral("C-3"), 2001);
    c[ArtsViolados] = QStringLiteral("8");
    c[Etiquetas] = QStringLiteral("Salud.");
    return { a, b, c };
}

// The shipped definitions with three of them set for these tests: 7 with a conversion list
// whose text holds double quotes, 9 sorted and cut to 2 rows, 12 in percentages.
void writeDefinitions(fixture::Workspace &ws)
{
    QFile shipped(QStringLiteral(VORANZEV_SOURCE_RESOURCES "/table_data.json"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    json doc = json::parse(shipped.readAll().toStdString());
    const auto set = [&](const char *kind, json members) {
        for (auto &[k, v] : members.items())
            doc[kind][k] = v;
    };
    set("7",
        { { "Nombre", "Artículos" }, { "Total", 1 }, { "sortOrNot", 0 }, { "ConversionList", 1 },
            { "NameCol1", "Artículo" }, { "NameCol2", "Casos" } });
    set("9",
        { { "Nombre", "Etiquetas" }, { "Total", 1 }, { "sortOrNot", 1 },
            { "PrintSpecificNumberofN", 2 } });
    set("12",
        { { "Nombre", "Roles" }, { "Total", 1 }, { "Percentage", 1 }, { "sortOrNot", 1 },
            { "NameCol1", "Rol" }, { "NameCol2", "Menciones" } });
    ws.writeFile(QStringLiteral("table_data.json"), QByteArray::fromStdString(doc.dump(2)));
    ws.writeFile(
        QStringLiteral("conversionlists.json"), "{\"1\": {\"5\": \"Art. 5 \\\"Integridad\\\"\"}}");
}

// What the process writes to standard error while it lives.

// The open table window, found through its widgets' object names.
struct Window {
    QDialog &dialog;
    QComboBox *combo() const
    {
        return dialog.findChild<QComboBox *>(QStringLiteral("listaTablasCombo"));
    }
    QVBoxLayout *layout() const { return qobject_cast<QVBoxLayout *>(dialog.layout()); }
    // Chooses table `kind`, presses "Generar" and lets the removed widgets go.
    void generate(int kind) const
    {
        combo()->setCurrentIndex(kind);
        dialog.findChild<QPushButton *>(QStringLiteral("generarTablaButton"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<PlotCanvas *> canvases() const { return dialog.findChildren<PlotCanvas *>(); }
    QList<NavigationToolbar *> toolbars() const
    {
        return dialog.findChildren<NavigationToolbar *>();
    }
    // Exactly one toolbar and canvas, in that order below the choice row.
    bool showsOneTable() const
    {
        return layout()->count() == 4 && canvases().size() == 1 && toolbars().size() == 1
            && layout()->itemAt(2)->widget() == toolbars().first()
            && layout()->itemAt(3)->widget() == canvases().first();
    }
    TableItem *table() const
    {
        return canvases().size() == 1 ? qobject_cast<TableItem *>(canvases().first()->item(0))
                                      : nullptr;
    }
};

// Presses "Tablas" and runs body inside the table window, which is closed afterwards.
void inTablasWindow(MainWindow &w, const std::function<void(Window &)> &body)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return QApplication::closeAllWindows();
        ran = true;
        Window window { *dialog };
        body(window);
        dialog->done(0);
    });
    w.form()->tablasGenButton->click();
    QVERIFY(ran);
}

QString clipboardText()
{
    return QApplication::clipboard()->text();
}

// The colour of an image at a point inside a drawn cell, clear of its edges and text.
QColor backgroundAt(const QImage &image, const QRectF &cell)
{
    return image.pixelColor((cell.topLeft() + QPointF(3, 3)).toPoint());
}

} // namespace

class TestTables : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowGeneratesAndReplaces();
    void failedGenerationKeepsClipboard();
    void listTableDrawn();
    void yearMatrixDrawnAndCut();
    void fontProblemsStillDraw_data();
    void fontProblemsStillDraw();
    void noticeWrapsWithinALaptopScreen();
    void emptyTableSaysSo();
    void missingElementNamedAndReadable();

private:
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
};

void TestTables::init()
{
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(corpus());
    writeDefinitions(*ws);
    app = fixture::startApp();
    QApplication::clipboard()->setText(QStringLiteral("anterior"));
}

void TestTables::cleanup()
{
    app.window.reset();
    ws.reset();
}

void TestTables::windowGeneratesAndReplaces()
{
    inTablasWindow(*app.window, [&](Window &w) {
        QCOMPARE(w.dialog.objectName(), QStringLiteral("generador_tablas"));
        QCOMPARE(w.dialog.windowTitle(), QStringLiteral("Generador de Tablas"));
        QVERIFY(w.dialog.isModal());
        QCOMPARE(w.dialog.windowModality(), Qt::WindowModal);
        QVERIFY(w.dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(w.dialog.windowState() & Qt::WindowMaximized);
        QVERIFY(!w.dialog.windowIcon().isNull());
        QVERIFY(
            w.dialog.findChild<QLabel *>(QStringLiteral("label"))->text().startsWith("AVISO: "));
        QStringList entries;
        for (int i = 0; i < w.combo()->count(); ++i)
            entries << w.combo()->itemText(i);
        QCOMPARE(entries, app.window->generators().tableNames());
        QCOMPARE(w.combo()->currentIndex(), 0);
        QCOMPARE(w.layout()->count(), 2); // nothing drawn at opening

        // Articles in mixed order, the converted one quoted for the spreadsheet.
        const QString articles = QStringLiteral("Artículo\tCasos\r\n"
                                                "\"Art. 5 \"\"Integridad\"\"\"\t2\r\n"
                                                "8\t0\r\n"
                                                "25\t1\r\n"
                                                "Total\t3\r\n");
        w.generate(7);
        QVERIFY(w.showsOneTable());
        QCOMPARE(clipboardText(), articles);
        QApplication::clipboard()->setText(QString());
        w.generate(7);
        QVERIFY(w.showsOneTable());
        QCOMPARE(clipboardText(), articles);
        QCOMPARE(w.table()->cell(1, 0).text, QStringLiteral("Art. 5 \"Integridad\""));

        w.generate(12);
        QVERIFY(w.showsOneTable());
        QCOMPARE(clipboardText(),
            QStringLiteral("Rol\tMenciones (%)\r\n"
                           "Derecho a la dignidad\t33.33\r\n"
                           "Dignidad como principio\t33.33\r\n"
                           "No aplica\t33.33\r\n"
                           "Total\t99.99\r\n"));
    });
}

void TestTables::failedGenerationKeepsClipboard()
{
    inTablasWindow(*app.window, [&](Window &w) {
        w.generate(12);
        QVERIFY(w.showsOneTable());
        const QString copied = clipboardText();

        // A definition that does not fit its kind, then no definition for the index.
        json bad { { "0",
            { { "Nombre", "Roto" }, { "Total", 1 }, { "Percentage", 0 }, { "DataToRecv", 3 },
                { "TotalCols", 3 }, { "ConversionList", 0 }, { "PrintSpecificNumberofN", 0 },
                { "sortOrNot", 0 }, { "NameCol1", "a" }, { "NameCol2", "b" },
                { "NameCol3", "c" } } } };
        ws->writeFile(QStringLiteral("table_data.json"), QByteArray::fromStdString(bad.dump()));
        for (int index : { 0, -1 }) {
            fixture::StderrCapture err;
            w.generate(index);
            QCOMPARE(w.layout()->count(), 2);
            QVERIFY(w.canvases().isEmpty());
            QVERIFY(w.toolbars().isEmpty());
            QCOMPARE(clipboardText(), copied);
            const QString diagnostic = err.text();
            QVERIFY2(diagnostic.contains("no se puede generar la tabla"), qPrintable(diagnostic));
            QVERIFY2(diagnostic.contains("table_data.json"), qPrintable(diagnostic));
        }

        writeDefinitions(*ws);
        w.generate(12);
        QVERIFY(w.showsOneTable());
        QCOMPARE(clipboardText(), copied);
    });
}

void TestTables::listTableDrawn()
{
    inTablasWindow(*app.window, [&](Window &w) {
        w.generate(12);
        PlotCanvas *canvas = w.canvases().value(0);
        TableItem *table = w.table();
        QVERIFY(table);
        const QString path = ws->path(QStringLiteral("tabla.png"));
        QVERIFY(canvas->savePng(path, 800, 500));
        const QImage image(path);
        QCOMPARE(image.size(), QSize(800, 500));

        // Title above the plot area, in the table font at 12 points of the canvas.
        auto *title = qobject_cast<QCPTextElement *>(canvas->plotLayout()->element(0, 0));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Roles"));
        QCOMPARE(title->font().family(), QStringLiteral("GFS Bodoni"));
        QCOMPARE(title->font().pixelSize(), qRound(canvas->pointsToPixels(12)));
        QCOMPARE(table->tableFont().family(), QStringLiteral("GFS Bodoni"));

        // Header, three elements, total row; coloured as drawn.
        const QVector<QStringList> texts { { "Rol", "Menciones (%)" },
            { "Derecho a la dignidad", "33.33" }, { "Dignidad como principio", "33.33" },
            { "No aplica", "33.33" }, { "Total", "99.99" } };
        QCOMPARE(table->rowCount(), texts.size());
        QCOMPARE(table->columnCount(), 2);
        for (int r = 0; r < texts.size(); ++r) {
            for (int c = 0; c < 2; ++c) {
                const TableItem::Cell &cell = table->cell(r, c);
                QCOMPARE(cell.text, texts[r][c]);
                const bool grey = r == 0 || (r == 4 && c == 0);
                const QColor background = grey ? kSlateGrey
                    : r == 4                   ? kLightGrey
                                               : QColor(Qt::white);
                QCOMPARE(cell.background, background);
                QCOMPARE(cell.foreground, grey ? QColor(Qt::white) : QColor(Qt::black));
                QCOMPARE(backgroundAt(image, table->cellRect(r, c)), background);
            }
        }

        // Equal rows; one font, sized to the cells, that fits every cell; readable colours.
        QVERIFY(qAbs(table->cellRect(0, 0).height() - table->cellRect(4, 0).height()) <= 1);
        const int large = table->fontPointSize();
        QCOMPARE(large, 12); // the largest: these cells are roomy
        const QFontMetricsF fm(table->cellFont());
        for (int r = 0; r < texts.size(); ++r) {
            for (int c = 0; c < 2; ++c)
                QVERIFY(fm.horizontalAdvance(texts[r][c]) < table->cellRect(r, c).width());
        }
        canvas->setViewport(QRect(0, 0, 800, 500)); // as saved: the canvas the cells are in
        canvas->replot();
        const QStringList faults = figure::tableFaults(*table, 9);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // On a small canvas the same texts shrink together, still fitting.
        QVERIFY(canvas->savePng(path, 220, 150));
        QVERIFY(table->fontPointSize() < large);
        const QFontMetricsF small(table->cellFont());
        QVERIFY(small.horizontalAdvance(texts[2][0]) < table->cellRect(2, 0).width());
        QVERIFY(small.height() <= table->cellRect(2, 0).height());
    });
}

void TestTables::yearMatrixDrawnAndCut()
{
    inTablasWindow(*app.window, [&](Window &w) {
        w.generate(9);
        // The clipboard holds every element in generated order; the drawing the two largest.
        QCOMPARE(clipboardText(),
            QStringLiteral("\t2000\t2001\tTotal\r\n"
                           "Mujeres\t1\t0\t1\r\n"
                           "%1\t1\t1\t2\r\n"
                           "Salud\t0\t2\t2\r\n")
                .arg(kLongLabel));
        PlotCanvas *canvas = w.canvases().value(0);
        TableItem *table = w.table();
        QVERIFY(table);
        auto *title = qobject_cast<QCPTextElement *>(canvas->plotLayout()->element(0, 0));
        QCOMPARE(title->text(), QStringLiteral("Etiquetas -acotado a 2 elementos-"));
        const QString path = ws->path(QStringLiteral("matriz.png"));
        QVERIFY(canvas->savePng(path, 900, 500));
        const QImage image(path);

        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 4);
        QVERIFY(!table->cell(0, 0).drawn); // no corner cell above the labels
        QCOMPARE(table->cell(1, 0).text, kLongLabel);
        QCOMPARE(table->cell(2, 0).text, QStringLiteral("Salud"));
        QCOMPARE(table->cell(2, 2).text, QStringLiteral("2"));
        for (int c = 1; c < 4; ++c)
            QCOMPARE(backgroundAt(image, table->cellRect(0, c)), kSlateGrey);
        for (int r = 1; r < 3; ++r) {
            QCOMPARE(backgroundAt(image, table->cellRect(r, 0)), kSlateGrey);
            QCOMPARE(table->cell(r, 0).foreground, QColor(Qt::white));
            QCOMPARE(backgroundAt(image, table->cellRect(r, 1)), QColor(Qt::white));
            QCOMPARE(backgroundAt(image, table->cellRect(r, 3)), kLightGrey);
        }

        // The label column as wide as its longest label; the year columns share the rest.
        const QFontMetricsF fm(table->cellFont());
        const QRectF label = table->cellRect(1, 0);
        QVERIFY(fm.horizontalAdvance(kLongLabel) < label.width());
        QVERIFY(label.width() < fm.horizontalAdvance(kLongLabel) + fm.height());
        QVERIFY(qAbs(table->cellRect(1, 1).width() - table->cellRect(1, 2).width()) <= 1);
        QVERIFY(label.width() > table->cellRect(1, 1).width());
    });
}

void TestTables::fontProblemsStillDraw_data()
{
    QTest::addColumn<QByteArray>("font"); // empty: the file is missing
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a font") << QByteArray("esto no es una fuente");
}

void TestTables::fontProblemsStillDraw()
{
    QFETCH(QByteArray, font);
    QVERIFY(QFile::remove(ws->path(QStringLiteral("GFSBodoni.otf"))));
    if (!font.isEmpty())
        ws->writeFile(QStringLiteral("GFSBodoni.otf"), font);
    inTablasWindow(*app.window, [&](Window &w) {
        fixture::StderrCapture err;
        w.generate(12);
        QVERIFY(w.showsOneTable());
        QVERIFY(w.table()->tableFont().family() != QStringLiteral("GFS Bodoni"));
        QVERIFY(clipboardText().startsWith(QStringLiteral("Rol\t")));
        QVERIFY(err.text().contains("GFSBodoni.otf"));
    });
}

// The long notice wraps to the window's width instead of setting it: with a table drawn the
// window can be made well narrower than a 1366 x 768 laptop screen, and there the whole notice
// shows within its 50 pixels.
void TestTables::noticeWrapsWithinALaptopScreen()
{
    inTablasWindow(*app.window, [&](Window &w) {
        w.generate(12);
        QVERIFY(w.showsOneTable());
        auto *label = w.dialog.findChild<QLabel *>(QStringLiteral("label"));
        const QString notice = QStringLiteral(
            "AVISO: Se generarán las tablas en base a la selección hecha desde la aplicación "
            "principal. Asimismo, se copiarán los datos en formato .csv al portapapeles para su "
            "utilización externa. En aquellos casos donde la imagen se encuentre acotada, los "
            "datos se encuentran disponibles al completo en el portapapeles.");
        QCOMPARE(label->text(), notice);
        QCOMPARE(label->toolTip(), notice);
        QCOMPARE(label->maximumHeight(), 50);
        const QSize minimum = w.dialog.minimumSizeHint();
        QVERIFY2(minimum.width() <= 1000 && minimum.height() <= 600,
            qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));

        w.dialog.showNormal();
        w.dialog.resize(1366, 700);
        QCoreApplication::sendPostedEvents();
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        // Narrower, the label keeps its height and ends its last line with "…".
        w.dialog.resize(minimum.width(), 700);
        QCoreApplication::sendPostedEvents();
        QVERIFY(label->height() <= 50);
        const int lines = label->contentsRect().height() / label->fontMetrics().lineSpacing();
        const QStringList shown
            = fittedLines(notice, label->font(), label->contentsRect().width(), lines);
        QCOMPARE(shown.size(), lines);
        QVERIFY(shown.last().endsWith(QChar(0x2026)));
    });
}

void TestTables::emptyTableSaysSo()
{
    inTablasWindow(*app.window, [&](Window &w) {
        w.generate(12);
        QVERIFY(w.canvases().first()->notice().isEmpty());
        app.window->session().setCriterion(criteria::Caratula, fixture::kNoCaption);
        w.generate(12);
        QVERIFY(w.showsOneTable());
        PlotCanvas &canvas = *w.canvases().first();
        QCOMPARE(canvas.notice(), QStringLiteral("Sin casos visibles"));
        canvas.setViewport(QRect(0, 0, 375, 300));
        canvas.replot();
        QVERIFY(QRectF(canvas.viewport()).contains(canvas.noticeRect()));
        QVERIFY(!w.table()->visible()); // the message alone, under the table's title
        QVERIFY(clipboardText().startsWith(QStringLiteral("Rol\t"))); // still copied
    });
}

// The cases without a role make a row named "(sin dato)" in italics, while the copied table
// keeps its element empty; at the canvas's own size the text is sized to the cells, at 9 points
// or more, and every cell reads at 4.5:1 or better.
void TestTables::missingElementNamedAndReadable()
{
    app.window.reset();
    std::vector<fixture::Row> rows = corpus();
    rows[2][DignidadRol] = QString();
    ws->writeCases(rows);
    app = fixture::startApp();
    inTablasWindow(*app.window, [&](Window &w) {
        w.generate(12);
        QVERIFY(clipboardText().contains(QStringLiteral("\r\n\t33.33\r\n")));
        TableItem *table = w.table();
        QVERIFY(table);
        PlotCanvas &canvas = *w.canvases().first();
        canvas.setViewport(QRect(QPoint(0, 0), canvas.sizeHint()));
        canvas.replot();
        int missing = -1;
        for (int r = 1; r < table->rowCount(); ++r) {
            if (table->cell(r, 0).italic)
                missing = r;
        }
        QVERIFY(missing > 0);
        QCOMPARE(table->cell(missing, 0).text, text::missingText());
        QVERIFY(table->cellFont(true).italic());
        QVERIFY(table->fontPointSize() >= 9);
        const QStringList faults = figure::tableFaults(*table, 9);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The title, however long, stays whole inside the canvas.
        QVERIFY(canvas.plotLayout()->element(0, 0)->outerRect().width() <= canvas.width());
    });
}

QTEST_MAIN(TestTables)
#include "tst_tables.moc"
