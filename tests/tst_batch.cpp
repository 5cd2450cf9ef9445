// The real executable run without a window, as a script remakes a paper's figures: a saved search
// opened, then the cases exported, a chart drawn or a table written, each file read back as its
// format; and every failure ending with one line and no file.
#include "app/mainwindow.h"
#include "app/exportscontroller.h"
#include "data/database.h"
#include "filtering/visiblerows.h"
#include "filtering/caseorder.h"
#include "interaction/savedsearch.h"
#include "support/appfixture.h"
#include "support/readback.h"
#include "analysis/summarytable.h"
#include "data/citations.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace schema::col;

namespace {

// Builds twelve judgments, C-0 to C-11, of the years 1990 to 2001, and one advisory opinion, so
// the database holds 13 cases. Countries go round by i % 3: Perú has 0, 3, 6 and 9, Chile 1, 4, 7
// and 10, Guatemala 2, 5, 8 and 11. The expected counts and identifier lists of the tests below
// are worked out from this pattern, so a change here must be carried into them.
std::vector<fixture::Row> corpus()
{
    std::vector<fixture::Row> rows;
    const char *countries[] = { "Perú.", "Chile.", "Guatemala." };
    for (int i = 0; i < 12; ++i) {
        auto row = fixture::makeRow(QStringLiteral("C-%1").arg(i), 1990 + i);
        // The caption holds quotes and a comma on purpose: a CSV writer that does not quote and
        // double them would split or spoil the field, and the read-back of C-0 would show it.
        row[Caratula] = QStringLiteral("Caso \"%1\", %2").arg(i).arg(countries[i % 3]);
        row[Pais] = QString::fromUtf8(countries[i % 3]);
        row[MencionesDignidad] = i % 2 ? QStringLiteral("Sí") : QStringLiteral("No");
        // Odd cases get one label and even ones two. The relevance row of ordersWhatItLists relies
        // on that difference in length to put C-5 and C-11 before C-2 and C-8.
        row[Etiquetas] = i % 2 ? QStringLiteral("Salud.") : QStringLiteral("Mujeres. Salud.");
        rows.push_back(row);
    }
    // The opinion's year, 1995, lies among those of the judgments, so it is left out of a result
    // because of its kind and not because of its date.
    rows.push_back(fixture::makeRow(QStringLiteral("OC-1"), 1995));
    return rows;
}

// A search keeping the judgments of two countries: Chile unticked, advisory opinions hidden.
SearchState search()
{
    SearchState s;
    s.set(criteria::NoOC, QStringLiteral("C"));
    // The checklist entry is written without the final period that the Pais column holds
    // ("Chile."). Unticking it takes away C-1, C-4, C-7 and C-10.
    s.unticked[checklists::Paises] = QStringList { "Chile" };
    return s;
}

// Reads a whole file as UTF-8 after dropping its first three bytes, the length of the UTF-8 byte
// order mark. The bytes are dropped without a look at them, so this suits the exported CSV files
// but not the casos.csv of a data package, which is parsed from its first byte. A file that does
// not open gives a null string.
QString bomless(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll().mid(3));
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of
// its _data() function, so no run sees the files of another. Most tests get their expected result
// from the application's own classes in this process, then run the executable on the same
// workspace and compare what it wrote.
class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportsTheCasesOfASearch_data();
    void exportsTheCasesOfASearch();
    void writesChartsAndTables_data();
    void writesChartsAndTables();
    void entriesTheDatabaseLacksAreNamed();
    void failuresSayWhyAndWriteNothing_data();
    void failuresSayWhyAndWriteNothing();
    void writesTheCitationsOfASearch_data();
    void writesTheCitationsOfASearch();
    void writesAFigureAtAPhysicalSize();
    void writesADataPackage();
    void workbooksSayWhereTheyCameFrom();
    void ordersWhatItLists_data();
    void ordersWhatItLists();

private:
    // The identifiers that the windows show with the search open, in their order.
    QStringList idsWithSearch();

    // The folder with the database, the saved search and whatever a run writes. It is replaced by
    // init(), so a path taken from it holds for one test row.
    std::unique_ptr<fixture::Workspace> ws;
};

// Gives the test a fresh workspace with the corpus as its database and search() saved as
// busqueda.json. Tests that need another search overwrite that file before they run anything.
void TestBatch::init()
{
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(corpus());
    ws->writeFile(QStringLiteral("busqueda.json"), savedsearch::toJson(search()));
}

// Qt Test also calls this after a failed check, so the workspace is released whether the row
// passed or not.
void TestBatch::cleanup()
{
    ws.reset();
}

// Opens busqueda.json in a real window of this process and reads the identifiers from the window's
// proxy, which gives the tests a result to hold the command line against. The file is read at the
// time of the call, so a test that rewrites the search must do so first. The application ends with
// the function, before the caller starts the executable.
QStringList TestBatch::idsWithSearch()
{
    fixture::App app = fixture::startApp();
    app.window->exports().openSearchFrom(ws->path(QStringLiteral("busqueda.json")));
    QStringList ids;
    for (const CaseRow *row : visibleRows(*app.window->proxy()))
        ids << row->text(ID);
    return ids;
}

void TestBatch::exportsTheCasesOfASearch_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "casos.csv";
    QTest::newRow("xlsx") << "casos.xlsx";
}

// Exports the same eight cases in both formats, reads the file back and compares its first column
// with the identifiers the window shows, in order.
void TestBatch::exportsTheCasesOfASearch()
{
    QFETCH(QString, file);
    const QStringList expected = idsWithSearch();
    // Twelve judgments less the four of Chile. Without this fixed number, two empty lists would
    // compare as equal and the test would pass on nothing.
    QCOMPARE(expected.size(), 8);
    const fixture::Run run = fixture::runAppWith(
        *ws, { "--search", "busqueda.json", "--export-cases", file, "basededatos.db" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(fixture::ownLines(run.err), QStringList());
    QStringList ids;
    if (file.endsWith(".csv")) {
        const auto records = fixture::parseDelimited(bomless(ws->path(file)), QLatin1Char(','));
        QVERIFY(records);
        QCOMPARE(records->first().first(), QStringLiteral("ID"));
        // Record 0 is the header, so the cases start at 1.
        for (int r = 1; r < records->size(); ++r) {
            // A comma left unquoted in a caption would give its record one field too many.
            QCOMPARE(records->at(r).size(), schema::kColumnCount);
            ids << records->at(r).first();
        }
        QCOMPARE(records->at(1).at(Caratula), QStringLiteral("Caso \"0\", Perú."));
    } else {
        const auto sheet = fixture::readXlsx(ws->path(file));
        QVERIFY(sheet);
        QCOMPARE(sheet->rows.first().first().value, QStringLiteral("ID"));
        for (int r = 1; r < sheet->rows.size(); ++r)
            ids << sheet->rows.at(r).first().value;
        // The date cells must carry a date format of the workbook; the value alone would not tell
        // how it is shown.
        QCOMPARE(sheet->rows.at(1).at(Fecha).numberFormat, QStringLiteral("dd-mm-yyyy"));
    }
    QCOMPARE(ids, expected);
}

void TestBatch::writesChartsAndTables_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    // A default QSize is invalid, and writesChartsAndTables() takes that as a sign that the file
    // is not a raster image.
    QTest::addColumn<QSize>("size"); // of a raster image
    // The scale multiplies the layout size: 600 x 400 at scale 2 gives 1200 x 800 pixels.
    QTest::newRow("chart, png, scaled") << QStringList { "--chart", "3", "--out", "f.png",
        "--width", "600", "--height", "400", "--scale", "2" }
                                        << "f.png" << QSize(1200, 800);
    // Without --width and --height the chart takes a size of its own, here 375 x 300.
    QTest::newRow("chart, natural size")
        << QStringList { "--chart", "6", "--out", "f.png" } << "f.png" << QSize(375, 300);
    QTest::newRow("chart, pdf") << QStringList { "--chart", "5", "--out", "f.pdf" } << "f.pdf"
                                << QSize();
    QTest::newRow("chart, svg") << QStringList { "--chart", "13", "--out", "f.svg" } << "f.svg"
                                << QSize();
    QTest::newRow("table data, csv")
        << QStringList { "--table", "8", "--out", "t.csv" } << "t.csv" << QSize();
    QTest::newRow("table data, xlsx")
        << QStringList { "--table", "0", "--out", "t.xlsx" } << "t.xlsx" << QSize();
    // The extension decides what --table writes: .csv and .xlsx hold the table's data, while .png
    // holds a drawing of it, with the width and height asked for.
    QTest::newRow("table drawn, png")
        << QStringList { "--table", "0", "--out", "t.png", "--width", "900", "--height", "700" }
        << "t.png" << QSize(900, 700);
}

void TestBatch::writesChartsAndTables()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    // The search is given here as one word with an equals sign; other tests give the option and
    // its value as two words, so both spellings are run.
    const fixture::Run run
        = fixture::runAppWith(*ws, QStringList { "--search=busqueda.json" } + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(fixture::ownLines(run.err), QStringList());
    const QString path = ws->path(file);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    if (size.isValid()) {
        QImageReader reader(path);
        // With this the reader goes by the bytes and ignores the extension, so another format
        // written under the name f.png would be found out by the next check.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), size);
        // The size can be had from the header alone. Decoding the whole image also finds a file
        // that was cut short.
        QVERIFY(!reader.read().isNull());
    } else if (file.endsWith(".pdf")) {
        QCOMPARE(written.read(5), QByteArray("%PDF-"));
    } else if (file.endsWith(".svg")) {
        QXmlStreamReader xml(&written);
        // Goes past the XML declaration, a document type and comments to the root element. On
        // malformed XML atEnd() becomes true and the loop ends; without a start element the name
        // is not "svg" and the check fails.
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) { }
        QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
    } else {
        // The table's export rows, as the table window copies them with the same search.
        fixture::App app = fixture::startApp();
        app.window->exports().openSearchFrom(ws->path(QStringLiteral("busqueda.json")));
        // The table number is read from the second argument, so the data rows for tables must
        // begin with --table and its number.
        const int kind = arguments.at(1).toInt();
        const QVector<QStringList> expected
            = buildSummaryTable(kind, visibleRows(*app.window->proxy())).exportRows;
        if (file.endsWith(".csv")) {
            const auto records = fixture::parseDelimited(bomless(path), QLatin1Char(','));
            QVERIFY(records);
            QCOMPARE(*records, expected);
        } else {
            const auto sheet = fixture::readXlsx(path);
            QVERIFY(sheet);
            QCOMPARE(sheet->rows.size(), expected.size());
            for (int r = 0; r < expected.size(); ++r) {
                // value(c) gives a default cell where a row of the sheet is shorter than expected.
                // An empty cell that was left out of the workbook thus compares as empty, and
                // nothing is read past the end of the row.
                for (int c = 0; c < expected.at(r).size(); ++c)
                    QCOMPARE(sheet->rows.at(r).value(c).value, expected.at(r).at(c));
            }
        }
    }
}

// A search that unticks a country the database does not hold is still carried out: the run ends
// with 0, writes the cases and gives one line of warning with the unknown name.
void TestBatch::entriesTheDatabaseLacksAreNamed()
{
    SearchState s = search();
    s.unticked[checklists::Paises] = QStringList { "Chile", "Atlantis" };
    ws->writeFile(QStringLiteral("busqueda.json"), savedsearch::toJson(s));
    // Must come after the write above, because idsWithSearch() reads the file that was just
    // replaced.
    const QStringList expected = idsWithSearch();
    const fixture::Run run
        = fixture::runAppWith(*ws, { "--search", "busqueda.json", "--export-cases", "casos.csv" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList said = fixture::ownLines(run.err);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains("aviso") && said.first().contains("Atlantis"),
        qPrintable(said.first()));
    const auto records = fixture::parseDelimited(bomless(ws->path("casos.csv")), QLatin1Char(','));
    QVERIFY(records);
    // The extra record is the header.
    QCOMPARE(records->size(), expected.size() + 1);
}

// Each row is a command line, its exit status and a piece of the message expected. Status 2 is for
// arguments that are refused as they stand, status 1 for a run that fails on a file, a folder, a
// saved search or what the search leaves. The files named here are made by
// failuresSayWhyAndWriteNothing() before the run.
void TestBatch::failuresSayWhyAndWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char *name, QStringList args, int status, const char *reason) {
        QTest::newRow(name) << args << status << QString::fromUtf8(reason);
    };
    // The first number past the charts: 13 is drawn in writesChartsAndTables().
    row("unknown chart", { "--chart", "14", "--out", "f.png" }, 2, "no hay gráfico número 14");
    row("chart not a number", { "--chart", "tres", "--out", "f.png" }, 2, "número entero");
    row("chart without --out", { "--chart", "3" }, 2, "--out");
    row("--out alone", { "--out", "f.png" }, 2, "--out");
    row("chart and table", { "--chart", "3", "--table", "1", "--out", "f.png" }, 2, "a la vez");
    row("nothing to do", { "--search", "busqueda.json" }, 2, "nada que hacer");
    row("unknown option", { "--chart", "3", "--out", "f.png", "--color" }, 2, "color");
    row("two databases", { "--export-cases", "c.csv", "a.db", "b.db" }, 2, "una sola base");
    row("cases to an unknown format", { "--export-cases", "c.txt" }, 2, ".xlsx o .csv");
    row("chart to an unknown format", { "--chart", "3", "--out", "f.gif" }, 2,
        "formato desconocido");
    // The same extension is accepted for a table, whose data it can hold, but a chart has only a
    // drawing to write.
    row("chart to a data format", { "--chart", "3", "--out", "f.csv" }, 2, "formato desconocido");
    row("unknown table", { "--table", "13", "--out", "t.csv" }, 2, "no hay tabla número 13");
    row("zero width", { "--chart", "3", "--out", "f.png", "--width", "0" }, 2, "mayores que 0");
    row("missing search", { "--search", "otra.json", "--export-cases", "c.csv" }, 1,
        "no se pudo abrir la búsqueda");
    row("newer search", { "--search", "nueva.json", "--export-cases", "c.csv" }, 1,
        "versión más nueva");
    row("missing folder", { "--export-cases", "falta/c.csv" }, 1, "no existe");
    row("figure into a missing folder", { "--chart", "3", "--out", "falta/f.svg" }, 1,
        "la carpeta no existe");
    row("missing database", { "--export-cases", "c.csv", "otra.db" }, 1,
        "no se encuentra la base de datos");
    // vacia.json hides both kinds of case, so the chart gets no rows at all.
    row("nothing to draw", { "--search", "vacia.json", "--chart", "8", "--out", "f.png" }, 1,
        "nada que dibujar");
    row("table without elements", { "--search", "vacia.json", "--table", "7", "--out", "t.csv" }, 1,
        "no se puede generar la tabla 7");
    // Inputs that are not regular files are refused before they are opened (a named pipe would
    // block the run for ever).
    row("database is a named pipe", { "--export-cases", "c.csv", "tuberia.db" }, 1,
        "no es un archivo regular");
    row("search is a named pipe", { "--search", "tuberia.json", "--export-cases", "c.csv" }, 1,
        "no es un archivo regular");
    row("database is a folder", { "--export-cases", "c.csv", "." }, 1, "es una carpeta");
    // Figures that no screen or paper holds.
    row("scale zero", { "--chart", "3", "--out", "f.png", "--scale", "0" }, 2, "mayor que 0");
    row("scale not a number", { "--chart", "3", "--out", "f.png", "--scale", "nan" }, 2,
        "mayor que 0");
    // At this scale any side shorter than 10,000 comes to less than one pixel.
    row("scale without a pixel", { "--chart", "3", "--out", "f.png", "--scale", "0.0001" }, 2,
        "menos de un píxel");
    // Each side alone looks moderate, but the scale counts on both: 32,000 x 32,000 is 1,024
    // million pixels.
    row("8000 x 8000 at scale 4",
        { "--chart", "3", "--out", "f.png", "--width", "8000", "--height", "8000", "--scale", "4" },
        2, "millones de píxeles");
    // 46,340 squared is 2,147,395,600, just below the 2,147,483,648 where a signed 32-bit product
    // overflows, so the refusal has to come from the limit itself. The output is SVG, so the limit
    // holds for vector files too.
    row("46340 x 46340",
        { "--chart", "3", "--out", "f.svg", "--width", "46340", "--height", "46340" }, 2,
        "millones de píxeles");
    row("a PDF page past 14 400 points",
        { "--chart", "3", "--out", "f.pdf", "--width", "20000", "--height", "100" }, 2, "14400");
    // Usage errors in one Spanish line.
    row("missing value", { "--export-cases", "c.csv", "--chart" }, 2, "falta el valor de --chart");
    row("chart given twice", { "--chart", "1", "--chart", "2", "--out", "f.png" }, 2,
        "más de una vez");
    row("version among batch options", { "--export-cases", "c.csv", "--version" }, 2,
        "--version no se combina con otras opciones");
    // The short form is reported under its long name, --help.
    row("help among batch options", { "--export-cases", "c.csv", "-h" }, 2,
        "--help no se combina con otras opciones");
    row("help-all, which is not an option", { "--export-cases", "c.csv", "--help-all" }, 2,
        "opción desconocida: \"help-all\"");
    // Two outputs of one run that are one file: the second would replace the first.
    row("two outputs of one name",
        { "--texto", "caso", "--concordancia", "x.csv", "--export-cases", "x.csv" }, 2,
        "--concordancia y --export-cases escribirían el mismo archivo");
    // The two names differ as text and neither file exists yet, so they are the same only once the
    // paths are resolved.
    row("two names of one new file",
        { "--export-cases", "t.csv", "--table", "1", "--out", "./t.csv" }, 2,
        "--export-cases y --out escribirían el mismo archivo");
    // enlace.csv is a symbolic link to casos.csv. The target is missing before the run, so
    // comparing existing files would not find the clash; the link has to be followed by name.
    row("a link to the other output, which does not exist yet",
        { "--texto", "caso", "--concordancia", "enlace.csv", "--export-cases", "casos.csv" }, 2,
        "--concordancia y --export-cases escribirían el mismo archivo");
    // duro.csv and existente.csv are two names of one file, with no link to follow from one to the
    // other. Resolving the paths leaves them different; only the identity of the file shows the
    // clash.
    row("a hard link to the other output",
        { "--export-cases", "existente.csv", "--table", "1", "--out", "duro.csv" }, 2,
        "--export-cases y --out escribirían el mismo archivo");
    // Saved searches that cannot be used, said in Spanish and with their names made harmless.
    row("search that is not JSON", { "--search", "roto.json", "--export-cases", "c.csv" }, 1,
        "no es un archivo JSON válido (el archivo termina en medio de un número, en el byte 2)");
    row("search with a year that is not a number",
        { "--search", "anio.json", "--export-cases", "c.csv" }, 1,
        "el valor de \"YearMin\" no es un año: \"19x0\"");
    // The control characters must appear as visible escapes, with the backslash and u001B as plain
    // text, followed by the beginning of the long name.
    row("search with control characters and a long name",
        { "--search", "hostil.json", "--export-cases", "c.csv" }, 1,
        "control desconocido \"\\u001B[2J\\u0000\\u0007xxx");
    row("output through a link to a missing folder", { "--export-cases", "colgante.csv" }, 1,
        "la carpeta no existe");
    // The message has to name the second word, the one that no option matches.
    row("unknown one-dash word", { "-export-cases", "c.csv", "-x.db" }, 2,
        "opción desconocida: \"x.db\"");
    // Citations, sizes in centimetres and data packages.
    row("citations to an unknown format", { "--citas", "c.doc" }, 2, ".ris, .json, .bib o .txt");
    row("unknown style", { "--citas", "c.txt", "--estilo", "mla" }, 2, "corteidh o apa");
    row("style without citations", { "--export-cases", "c.csv", "--estilo", "apa" }, 2, "--citas");
    row("centimetres not a size", { "--chart", "3", "--out", "f.png", "--cm", "8.4" }, 2,
        "ANCHOxALTO");
    row("centimetres and pixels",
        { "--chart", "3", "--out", "f.png", "--cm", "8x6", "--width", "100" }, 2, "no se combina");
    row("no dots per inch", { "--chart", "3", "--out", "f.png", "--ppp", "0" }, 2, "de 1 a 2400");
    // 200 cm at 600 per inch is 200 / 2.54 x 600, about 47,244 pixels a side and some 2,232
    // million in all. Neither number is refused by itself.
    row("a figure of 200 x 200 cm at 600 per inch",
        { "--chart", "3", "--out", "f.png", "--cm", "200x200", "--ppp", "600" }, 2,
        "millones de píxeles");
    row("centimetres without a figure", { "--export-cases", "c.csv", "--cm", "8x6" }, 2,
        "--chart o --table");
    row("package into a folder of a missing folder", { "--paquete", "falta/paquete" }, 1,
        "no se puede crear la carpeta");
    // Orders that cannot be.
    row("unknown order", { "--export-cases", "c.csv", "--orden", "tamano" }, 2,
        "--orden es relevancia|fecha|caratula|pais|id");
    row("relevance reversed", { "--export-cases", "c.csv", "--orden", "-relevancia" }, 2,
        "--orden es");
    row("relevance without a query", { "--export-cases", "c.csv", "--orden", "relevancia" }, 2,
        "--orden relevancia ordena los casos por una consulta de texto");
    row("relevance with a search without a query",
        { "--search", "busqueda.json", "--export-cases", "c.csv", "--orden", "relevancia" }, 2,
        "--orden relevancia ordena los casos por una consulta de texto");
    // A query made of exclusions says which cases to leave out but gives no word to rank the
    // others by.
    row("relevance with exclusions only",
        { "--texto", "-caso", "--export-cases", "c.csv", "--orden", "relevancia" }, 2,
        "--orden relevancia");
    // The same fault as in the rows above, but with status 1, since the order comes from the saved
    // file and not from the command line.
    row("search ordered by relevance without a query",
        { "--search", "relevancia.json", "--export-cases", "c.csv" }, 1,
        "ordena por relevancia sin una consulta de texto");
}

// Makes all the input files for every row, lists the folder, runs the executable and checks the
// status, the single line of its message and that the folder is as it was. A new file for a row of
// the table must be made before the listing is taken, or the last comparison fails.
void TestBatch::failuresSayWhyAndWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QByteArray newer = savedsearch::toJson(search());
    // This and the edits below depend on the exact text that toJson() writes. If the spacing
    // changed, replace() would find nothing and leave a valid search, and the row that uses the
    // file would fail because the run succeeds.
    newer.replace("\"version\": 2", "\"version\": 7");
    ws->writeFile(QStringLiteral("nueva.json"), newer);
    QByteArray ranked = savedsearch::toJson(search());
    // Puts the order in as the first member of the outer object, giving a search that asks for
    // relevance and has no query.
    ranked.insert(ranked.indexOf('{') + 1, " \"orden\": \"relevancia\",");
    ws->writeFile(QStringLiteral("relevancia.json"), ranked);
    SearchState none;
    none.set(criteria::NoOC, QStringLiteral("C"));
    none.set(criteria::NoSentencias, QStringLiteral("OC")); // both kinds hidden: no case left
    ws->writeFile(QStringLiteral("vacia.json"), savedsearch::toJson(none));
    // Nobody opens the other end of these pipes, so a run that opened one for reading would wait
    // for a writer that never comes.
    for (const char *pipe : { "tuberia.db", "tuberia.json" })
        QCOMPARE(mkfifo(QFile::encodeName(ws->path(QLatin1String(pipe))).constData(), 0600), 0);
    // Two bytes, ending inside a number, which is where the message's "byte 2" comes from.
    ws->writeFile(QStringLiteral("roto.json"), "[1");
    QByteArray year = savedsearch::toJson(search());
    year.replace("\"criterios\": {", "\"criterios\": {\"YearMin\": \"19x0\",");
    ws->writeFile(QStringLiteral("anio.json"), year);
    // A control's name that would clear the terminal, cut the line and fill screens.
    ws->writeFile(QStringLiteral("hostil.json"),
        "{\"formato\": \"voranzev-busqueda\", \"version\": 1, \"controles\": "
        "{\"\\u001b[2J\\u0000\\u0007"
            + QByteArray(8 << 20, 'x') + "\": \"\"}}");
    // The targets of both links are relative, so they are looked up from the folder that holds the
    // link. Neither target exists: casos.csv is missing from an existing folder, falta/destino.csv
    // has no folder either.
    QVERIFY(QFile::link(QStringLiteral("casos.csv"), ws->path(QStringLiteral("enlace.csv"))));
    QVERIFY(
        QFile::link(QStringLiteral("falta/destino.csv"), ws->path(QStringLiteral("colgante.csv"))));
    ws->writeFile(QStringLiteral("existente.csv"), "antes\n");
    // This link() is the POSIX call and makes a hard link, unlike QFile::link() above, which makes
    // a symbolic one.
    QCOMPARE(link(QFile::encodeName(ws->path(QStringLiteral("existente.csv"))).constData(),
                 QFile::encodeName(ws->path(QStringLiteral("duro.csv"))).constData()),
        0);
    // Taken after the last input is in place, so any difference later comes from the run.
    const QStringList before = fixture::listing(ws->dir());

    const fixture::Run run = fixture::runAppWith(*ws, arguments);
    QCOMPARE(run.exitCode, status);
    const QStringList said = fixture::ownLines(run.err);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(reason), qPrintable(said.first()));
    // A line of reasonable length, without a control character of any file.
    QVERIFY2(said.first().size() < 1000, qPrintable(QString::number(said.first().size())));
    // Looks at the whole error output, not just the chosen line. The line feed is let through
    // because it ends the message.
    QVERIFY(std::none_of(run.err.begin(), run.err.end(),
        [](QChar c) { return c.category() == QChar::Other_Control && c != QLatin1Char('\n'); }));
    // Nothing else: no English of the toolkit or of a library.
    QCOMPARE(run.err.trimmed().split(QLatin1Char('\n')), said);
    QCOMPARE(fixture::listing(ws->dir()), before);
    // The names in the folder could be unchanged while an output had been written over, so the
    // content is read as well. It also stands for duro.csv, which is the same file.
    QFile kept(ws->path(QStringLiteral("existente.csv")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("antes\n"));
}

namespace {

} // namespace

// Format and style travel as int because a column's type must be known to Qt's meta-type system;
// the test casts them back. The file name must stay the second argument, since the test looks
// there for what to read.
void TestBatch::writesTheCitationsOfASearch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("style");
    const int corteIdh = int(citations::Style::CorteIdh), apa = int(citations::Style::Apa);
    QTest::newRow("ris") << QStringList { "--citas", "citas.ris" } << int(citations::Format::Ris)
                         << corteIdh;
    QTest::newRow("csl json") << QStringList { "--citas", "citas.json" }
                              << int(citations::Format::CslJson) << corteIdh;
    QTest::newRow("biblatex") << QStringList { "--citas", "citas.bib" }
                              << int(citations::Format::BibLatex) << corteIdh;
    QTest::newRow("text, the Court's form by default")
        << QStringList { "--citas", "citas.txt" } << int(citations::Format::Text) << corteIdh;
    QTest::newRow("text, APA") << QStringList { "--citas", "citas.txt", "--estilo", "apa" }
                               << int(citations::Format::Text) << apa;
}

// The citations of the cases a search leaves, in the order of the table: the same bytes as the
// window's cases give.
void TestBatch::writesTheCitationsOfASearch()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, format);
    QFETCH(int, style);
    std::vector<citations::CaseReference> references;
    {
        fixture::App app = fixture::startApp();
        app.window->exports().openSearchFrom(ws->path(QStringLiteral("busqueda.json")));
        for (const CaseRow *row : visibleRows(*app.window->proxy()))
            references.push_back(citations::referenceOf(*row));
    }
    // Keeps the comparison of bytes from passing on two empty files.
    QCOMPARE(references.size(), size_t(8));
    const fixture::Run run
        = fixture::runAppWith(*ws, QStringList { "--search", "busqueda.json" } + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(fixture::ownLines(run.err), QStringList());
    QCOMPARE(fixture::contents(ws->path(arguments.at(1))),
        citations::file(citations::Format(format), citations::Style(style), references));
}

// --cm and --ppp: laid out at 8.4 x 6 cm, 300 per inch written in the file, and the file says
// which chart, which search and which database it came from.
void TestBatch::writesAFigureAtAPhysicalSize()
{
    const fixture::Run run = fixture::runAppWith(*ws,
        { "--search", "busqueda.json", "--chart", "3", "--out", "f.png", "--cm", "8.4x6", "--ppp",
            "300" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QImageReader reader(ws->path("f.png"));
    QCOMPARE(reader.text("Title"),
        QStringLiteral("Cantidad de sentencias de acuerdo a la selección especificada: Gráfico "
                       "de Barras"));
    QVERIFY2(reader.text("Description").contains("País: "), qPrintable(reader.text("Description")));
    // The hash ties the figure to the exact content of the database, which a file name could not
    // do.
    QCOMPARE(reader.text("Source"), fixture::sha256OfFile(ws->path("basededatos.db")));
    QVERIFY(reader.text("Software").startsWith("voranzev "));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(992, 708));
    // PNG keeps the density as whole dots per metre: 300 per inch is 11,811 per metre, which comes
    // back as 299.9994. Hence the tolerance.
    QVERIFY(qAbs(image.dotsPerMeterX() * 0.0254 - 300) < 0.5);
}

// --paquete writes the visible cases and a descriptor that the Frictionless library reads.
void TestBatch::writesADataPackage()
{
    const QStringList expected = idsWithSearch();
    const fixture::Run run
        = fixture::runAppWith(*ws, { "--search", "busqueda.json", "--paquete", "paquete" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The exact listing also shows that nothing else, such as a temporary file, was left in the
    // folder.
    QCOMPARE(
        fixture::listing(ws->path("paquete")), (QStringList { "casos.csv", "datapackage.json" }));
    const auto records = fixture::parseDelimited(
        QString::fromUtf8(fixture::contents(ws->path("paquete/casos.csv"))), QLatin1Char(','));
    QVERIFY(records);
    QStringList ids;
    for (int r = 1; r < records->size(); ++r)
        ids << records->at(r).first();
    QCOMPARE(ids, expected);
    const QJsonObject descriptor
        = QJsonDocument::fromJson(fixture::contents(ws->path("paquete/datapackage.json"))).object();
    const QJsonObject origin = descriptor.value("procedencia").toObject();
    QCOMPARE(origin.value("baseDeDatos").toObject().value("sha256").toString(),
        fixture::sha256OfFile(ws->path("basededatos.db")));
    QCOMPARE(origin.value("casosEnElResultado").toInt(), 8);
    // The twelve judgments and the advisory opinion, counted before the search is applied.
    QCOMPARE(origin.value("casosEnLaBase").toInt(), 13);
    // The saved search is embedded as an object and not as text, so it is made a document again
    // before it is read back.
    QCOMPARE(
        savedsearch::fromJson(QJsonDocument(origin.value("busquedaGuardada").toObject()).toJson())
            .search,
        search());

    const fixture::ClientRun read
        = fixture::runNodeClient("check-datapackage.js", { ws->path("paquete/datapackage.json") });
    // Without what the client needs the rest is skipped, not failed. The checks above have run by
    // then, so a skipped test has still covered the files themselves.
    if (!read.missing.isEmpty())
        QSKIP(qPrintable(read.missing));
    const QJsonObject result = QJsonDocument::fromJson(read.out).object();
    QVERIFY2(result.value("valid").toBool(), read.out.constData());
    const QJsonObject casos = result.value("resources").toArray().at(0).toObject();
    QVERIFY2(!casos.contains("readError"), read.out.constData());
    const QJsonArray rows = casos.value("rows").toArray();
    QCOMPARE(rows.size(), expected.size());
    const QJsonArray first = rows.at(0).toArray();
    // The first case is C-0, of 1990. The client must hand the value over as a date, which shows
    // that the descriptor gives the column its type.
    QCOMPARE(first.at(Fecha).toObject().value("date").toString(), QStringLiteral("1990-06-15"));
    // toInt() gives 0 for a JSON string, so this also checks that the year arrives as a number.
    QCOMPARE(first.at(Year).toInt(), 1990);
}

// An exported workbook carries the sheet "Procedencia"; its search reads back as the search.
void TestBatch::workbooksSayWhereTheyCameFrom()
{
    const fixture::Run run
        = fixture::runAppWith(*ws, { "--search", "busqueda.json", "--export-cases", "casos.xlsx" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const auto origin = fixture::readXlsxSheet(ws->path("casos.xlsx"), "Procedencia");
    QVERIFY(origin);
    QMap<QString, QString> items;
    // value() gives an empty cell for a short or blank row, where at() would go out of range.
    for (const auto &row : origin->rows)
        items.insert(row.value(0).value, row.value(1).value);
    QCOMPARE(items.value("Base de datos"), QStringLiteral("basededatos.db"));
    QCOMPARE(items.value("SHA-256 de la base de datos"),
        fixture::sha256OfFile(ws->path("basededatos.db")));
    QCOMPARE(items.value("Tamaño de la base de datos (bytes)"),
        QString::number(QFileInfo(ws->path("basededatos.db")).size()));
    QCOMPARE(items.value("Casos en la base de datos"), QStringLiteral("13"));
    QCOMPARE(items.value("Casos en el resultado"), QStringLiteral("8"));
    QVERIFY2(items.value("Búsqueda").contains("País: "), qPrintable(items.value("Búsqueda")));
    QCOMPARE(
        savedsearch::fromJson(items.value("Búsqueda guardada (JSON)").toUtf8()).search, search());
    const QDateTime written
        = QDateTime::fromString(items.value("Fecha y hora de la exportación (UTC)"), Qt::ISODate);
    // A text without its UTC mark would be read as local time, so the second condition checks that
    // the mark was written.
    QVERIFY(written.isValid() && written.timeSpec() == Qt::UTC);
    // Ten minutes leave room for a slow machine and still catch a time that is off by a whole time
    // zone.
    QVERIFY(qAbs(written.secsTo(QDateTime::currentDateTimeUtc())) < 600);
}

void TestBatch::ordersWhatItLists_data()
{
    QTest::addColumn<QByteArray>("savedOrder"); // "orden" of the saved search; empty: none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("ids");
    // The search keeps C-0 to C-11 but Chile's (C-1, C-4, C-7, C-10), by year in the database.
    const QStringList byDate { "C-0", "C-2", "C-3", "C-5", "C-6", "C-8", "C-9", "C-11" };
    QStringList newest = byDate;
    // No two of these cases share a year, so the reverse order is fully determined and can be made
    // by turning the list round.
    std::reverse(newest.begin(), newest.end());
    QTest::newRow("the database's") << QByteArray() << QStringList() << byDate;
    QTest::newRow("newest first") << QByteArray() << QStringList { "--orden", "-fecha" } << newest;
    QTest::newRow("one word with its value")
        << QByteArray() << QStringList { "--orden=-fecha" } << newest;
    // Compared as plain text, C-11 would come before C-2. The numbers must be compared as numbers
    // for this order to match the one by date.
    QTest::newRow("natural ID") << QByteArray() << QStringList { "--orden", "id" } << byDate;
    QTest::newRow("the saved search's") << QByteArray("-id") << QStringList() << newest;
    // The saved order would give the reverse, so the two cannot be confused.
    QTest::newRow("the command line's over the saved search's")
        << QByteArray("-id") << QStringList { "--orden", "fecha" } << byDate;
    // "3" is in one caption, "guatemala" in four cases' caption and country: the rarer word
    // first, then the shorter cases (the odd ones have one label less), equal scores in the
    // database's order.
    QTest::newRow("relevance") << QByteArray()
                               << QStringList { "--texto", "guatemala OR 3", "--orden",
                                      "relevancia" }
                               << QStringList { "C-3", "C-5", "C-11", "C-2", "C-8" };
}

// --orden orders the cases that are listed (exports, citations); the saved search keeps its
// order as "orden".
void TestBatch::ordersWhatItLists()
{
    QFETCH(QByteArray, savedOrder);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, ids);
    QByteArray saved = savedsearch::toJson(search());
    if (!savedOrder.isEmpty()) {
        // fromWord() gives an optional that is opened without a check, so a savedOrder in the
        // table must be a word it knows.
        const savedsearch::Saved expected { search(), *caseorder::fromWord(savedOrder) };
        saved = savedsearch::toJson(expected.search, expected.order);
        QCOMPARE(savedsearch::fromJson(saved), expected);
        QVERIFY(saved.contains("\"orden\": \"" + savedOrder + '"'));
    }
    ws->writeFile(QStringLiteral("busqueda.json"), saved);
    const fixture::Run run = fixture::runAppWith(*ws,
        QStringList {
            "--search", "busqueda.json", "--citas", "citas.txt", "--export-cases", "casos.csv" }
            + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const auto records = fixture::parseDelimited(bomless(ws->path("casos.csv")), QLatin1Char(','));
    QVERIFY(records);
    QStringList exported;
    for (int r = 1; r < records->size(); ++r)
        exported << records->at(r).first();
    QCOMPARE(exported, ids);
    // The empty part after the last line feed is dropped, so there is one entry for each citation.
    const QStringList cited = QString::fromUtf8(fixture::contents(ws->path("citas.txt")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(cited.size(), ids.size());
    // mid(2) takes off "C-", so C-11 is looked for as "No. 11." at the end of its line. With "No.
    // " in front, the citation of case 11 cannot pass for that of case 1.
    for (int i = 0; i < ids.size(); ++i)
        QVERIFY2(cited.at(i).endsWith(QStringLiteral("No. %1.").arg(ids.at(i).mid(2))),
            qPrintable(cited.at(i)));
}

// Supplies main() with the application object that the windows opened in this process need. The
// class is declared in a .cpp file, so the moc output has to be included here for its slots to be
// found.
QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
