// The text analyses: the measures, each analysis on a small corpus counted by hand, the
// collocates' concordance, the command line's files read back, and the panel's page following a
// search through the real window.
#include "analysis/textanalysis.h"
#include "app/analysispanel.h"
#include "app/mainwindow.h"
#include "app/textanalyses.h"
#include "app/textanalysisview.h"
#include "data/casetable.h"
#include "data/database.h"
#include "filtering/casesession.h"
#include "filtering/concordance.h"
#include "filtering/textwords.h"
#include "interaction/concordancewindow.h"
#include "plot/figurecaption.h"
#include "plot/plotcanvas.h"
#include "support/accessibility.h"
#include "support/appfixture.h"
#include "support/readback.h"
#include "tables/texttablemodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <cmath>
#include <numeric>

using namespace schema::col;
using textanalysis::Kind;

namespace {

// Four cases whose words are counted by hand below (36 words in all, the country's included):
//   C-1 (2000)  Carátula: caso pérez
//               Hechos:   dignidad humana y trato digno de la dignidad
//               Párrafos: la dignidad
//               País:     perú                                              13 words
//   C-2 (2000)  Carátula: caso perú
//               Hechos:   vida digna vida digna y dignidad
//               País:     chile                                              9 words
//   C-3 (2001)  Carátula: opinión consultiva sobre peru
//               Hechos:   trato cruel
//               País:     perú                                               7 words
//   C-4 (2001)  Carátula: caso perú
//               Hechos:   tortura y trato cruel
//               País:     chile                                              7 words
// Every other text column is empty.
std::vector<fixture::Row> corpus()
{
    auto row = [](const char *id, int year, const char *caption, const char *facts,
                   const char *country) {
        fixture::Row r = fixture::makeRow(QString::fromLatin1(id), year);
        for (const int column : textsearch::kColumns)
            r[column] = QString();
        r[Caratula] = QString::fromUtf8(caption);
        r[Hechos] = QString::fromUtf8(facts);
        r[Pais] = QString::fromUtf8(country);
        return r;
    };
    auto c1
        = row("C-1", 2000, "Caso Pérez", "Dignidad humana y trato digno de la dignidad", "Perú");
    c1[ParrafosDestacados] = QStringLiteral("La dignidad");
    return { c1, row("C-2", 2000, "Caso Perú", "Vida digna, vida digna y dignidad.", "Chile"),
        row("C-3", 2001, "Opinión consultiva sobre peru", "Trato cruel", "Perú"),
        row("C-4", 2001, "Caso Perú", "Tortura y trato cruel", "Chile") };
}

// Each row of a table as its texts, "word: cells" joined by spaces.
QStringList rowsOf(const textanalysis::Table &table)
{
    QStringList out;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << table.text(r, c);
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

QString number(double value)
{
    return QString::number(value, 'f', 4);
}

bool settled(AnalysisPanel &panel)
{
    return QTest::qWaitFor([&] { return panel.upToDate(); }, 20000);
}

} // namespace

class TestTextAnalysis : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void measures_data();
    void measures();
    void wordsAreTheSearchsWords();
    void frequencies();
    void trend();
    void collocates_data();
    void collocates();
    void keywords();
    void collocateLinesAreConcordanceLines();
    void commandLine_data();
    void commandLine();
    void commandLineFilesReadBack();
    void panelFollowsTheSearch();

private:
    textanalyses::Result run(Kind kind, const QString &query, const std::vector<int> &visible,
        int window = textanalysis::kDefaultWindow, int minimum = 1, bool omit = false);
    CaseRows rowsOf(const std::vector<int> &rows) const;

    std::unique_ptr<fixture::Workspace> ws;
    std::shared_ptr<const CaseTable> table;
    std::shared_ptr<const TextWords> words;
};

void TestTextAnalysis::init()
{
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(corpus());
    LoadedCases cases = loadCases(Database(ws->path(QStringLiteral("basededatos.db"))));
    table = std::make_shared<const CaseTable>(std::move(cases.rows), std::move(cases.folded));
    words = TextWords::build(*table);
}

void TestTextAnalysis::cleanup()
{
    words.reset();
    table.reset();
    ws.reset();
}

CaseRows TestTextAnalysis::rowsOf(const std::vector<int> &rows) const
{
    CaseRows::Rows list;
    for (const int r : rows)
        list.push_back(&table->row(r));
    return CaseRows(*table, list);
}

textanalyses::Result TestTextAnalysis::run(Kind kind, const QString &query,
    const std::vector<int> &visible, int window, int minimum, bool omit)
{
    textanalyses::Request request;
    request.kind = kind;
    request.table = table;
    request.visible = rowsOf(visible);
    request.query = textquery::parse(query);
    request.window = window;
    request.minimum = minimum;
    request.omitStopWords = omit;
    return textanalyses::run(request, words);
}

void TestTextAnalysis::measures_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    using namespace textanalysis;
    QTest::newRow("per 10 000") << per10000(4, 32) << 1250.0;
    QTest::newRow("per 10 000 of no word") << per10000(0, 0) << 0.0;
    QTest::newRow("LogDice") << logDice(2, 4, 3) << 13.192645;
    QTest::newRow("LogDice at its top") << logDice(4, 4, 4) << 14.0;
    QTest::newRow("MI") << mutualInformation(2, 32, 4, 3, 2) << 0.415037;
    QTest::newRow("G2, absent from the rest") << logLikelihood(4, 20, 0, 12) << 3.760029;
    QTest::newRow("G2, rarer than in the rest") << logLikelihood(1, 20, 2, 12) << -1.044239;
    QTest::newRow("G2, as often as in the rest") << logLikelihood(5, 20, 3, 12) << 0.0;
    QTest::newRow("Log Ratio") << logRatio(4, 20, 0, 12) << 2.432959;
    QTest::newRow("Log Ratio, absent here") << logRatio(0, 20, 2, 12) << -3.058894;
}

void TestTextAnalysis::measures()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QVERIFY2(std::abs(value - expected) < 1e-6, qPrintable(QString::number(value, 'f', 8)));
}

void TestTextAnalysis::wordsAreTheSearchsWords()
{
    // The words of the index, numbered: the most frequent written form in lower case names
    // each ("Perú" four times against "peru" once), accents and capitals folded alike.
    QCOMPARE(words->totalWords(), qint64(36));
    const std::optional<TextWords::Id> peru = words->idOf("peru");
    QVERIFY(peru);
    QCOMPARE(words->shown()[*peru], QStringLiteral("perú"));
    QCOMPARE(words->shown()[*words->idOf("perez")], QStringLiteral("pérez"));
    QCOMPARE(words->shown()[*words->idOf("caso")], QStringLiteral("caso"));
    QVERIFY(!words->idOf("Perú"));
    QCOMPARE(words->wordCount(0), qint64(13));
    QCOMPARE(words->wordCount(2), qint64(7));
    // Read in parts side by side, the same words, named and counted the same.
    const std::unique_ptr<const TextWords> inParts = TextWords::build(*table, {}, 1);
    QCOMPARE(inParts->vocabularySize(), words->vocabularySize());
    QCOMPARE(inParts->totalWords(), words->totalWords());
    for (int row = 0; row < table->size(); ++row) {
        QStringList ours, theirs;
        for (const TextWords::Id id : words->words(row))
            ours << (id == TextWords::kBreak ? QStringLiteral("|") : words->shown()[id]);
        for (const TextWords::Id id : inParts->words(row))
            theirs << (id == TextWords::kBreak ? QStringLiteral("|") : inParts->shown()[id]);
        QCOMPARE(theirs, ours);
        QCOMPARE(inParts->columns(row), words->columns(row));
    }
    // Every node's hits are the concordance's lines, one by one in number.
    for (const char *query : { "dignidad", "\"vida digna\"", "dign*", "trato OR cruel",
             "\"derechos humanos\"", "peru -tortura" }) {
        const std::vector<textquery::Term> terms
            = textquery::parse(QString::fromUtf8(query)).shownTerms();
        const WordMatcher matcher(*words, terms);
        const std::vector<qint64> hits = textwords::hitsPerRow(*words, matcher, table->all());
        QCOMPARE(size_t(std::accumulate(hits.begin(), hits.end(), qint64(0))),
            concordance::lines(table->all(), terms).size());
    }
}

void TestTextAnalysis::frequencies()
{
    const textanalyses::Result all = run(Kind::Frequencies, QString(), { 0, 1, 2, 3 });
    QCOMPARE(all.table.headers(),
        QStringList({ "Palabra", "Frecuencia", "Casos", "Por 10 000 palabras" }));
    QCOMPARE(::rowsOf(all.table),
        QStringList({ "perú 5 4 1388.8889", "dignidad 4 2 1111.1111", "caso 3 3 833.3333",
            "trato 3 3 833.3333", "y 3 3 833.3333", "chile 2 2 555.5556", "cruel 2 2 555.5556",
            "digna 2 1 555.5556", "la 2 1 555.5556", "vida 2 1 555.5556", "consultiva 1 1 277.7778",
            "de 1 1 277.7778", "digno 1 1 277.7778", "humana 1 1 277.7778", "opinión 1 1 277.7778",
            "pérez 1 1 277.7778", "sobre 1 1 277.7778", "tortura 1 1 277.7778" }));
    // Without the stop words: their rows go, the words they are counted among stay (W = 36).
    const textanalyses::Result omitted
        = run(Kind::Frequencies, QString(), { 0, 1, 2, 3 }, 5, 1, true);
    QCOMPARE(omitted.table.rowCount(), all.table.rowCount() - 4); // y, la, de, sobre
    QCOMPARE(::rowsOf(omitted.table).mid(0, 4),
        QStringList({ "perú 5 4 1388.8889", "dignidad 4 2 1111.1111", "caso 3 3 833.3333",
            "trato 3 3 833.3333" }));
    // The visible cases only: C-3 alone.
    QCOMPARE(::rowsOf(run(Kind::Frequencies, QString(), { 2 }).table).first(),
        QStringLiteral("perú 2 1 2857.1429"));
}

void TestTextAnalysis::trend()
{
    const textanalyses::Result trend = run(Kind::Trend, QStringLiteral("dignidad"), { 0, 1, 2, 3 });
    QCOMPARE(trend.table.headers(),
        QStringList({ "Año", "Casos", "Casos con coincidencias", "Coincidencias", "Palabras",
            "Por 10 000 palabras" }));
    // 2001 has cases but no hit.
    QCOMPARE(
        ::rowsOf(trend.table), QStringList({ "2000 2 2 4 22 1818.1818", "2001 2 0 0 14 0.0000" }));
    QCOMPARE(trend.lines.size(), size_t(1));
    QCOMPARE(trend.lines[0].years, std::vector<int>({ 2000, 2001 }));
    QCOMPARE(trend.lines[0].values, std::vector<double>({ 4.0 / 22 * 10000, 0 }));

    // Split by country: Perú (3 hits) before Chile (1).
    textanalyses::Request request;
    request.kind = Kind::Trend;
    request.table = table;
    request.visible = table->all();
    request.query = textquery::parse(QStringLiteral("dignidad"));
    request.split = checklists::Paises;
    const textanalyses::Result split = textanalyses::run(request, words);
    QCOMPARE(split.table.headers().first(), QStringLiteral("País"));
    QCOMPARE(::rowsOf(split.table),
        QStringList({ "Perú 2000 1 1 3 13 2307.6923", "Perú 2001 1 0 0 7 0.0000",
            "Chile 2000 1 1 1 9 1111.1111", "Chile 2001 1 0 0 7 0.0000" }));
    QCOMPARE(split.lines.size(), size_t(2));
    QCOMPARE(split.lines[1].name, QStringLiteral("Chile"));

    // Without a query there is nothing to follow.
    const textanalyses::Result none = run(Kind::Trend, QStringLiteral("-tortura"), { 0, 1 });
    QCOMPARE(none.notice, QStringLiteral("Escriba una consulta en «Buscar en todo el texto»"));
    QCOMPARE(none.table.rowCount(), 0);
}

void TestTextAnalysis::collocates_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<qint64>("hits");
    QTest::addColumn<QStringList>("together"); // word, f(n,c), f(c), by LogDice
    // The hits at a column's start and end have no words on that side; no window crosses
    // into the next column.
    QTest::newRow("a word, window 2")
        << "dignidad" << 2 << 1 << qint64(4)
        << QStringList { "la 2 2", "y 2 3", "de 1 1", "humana 1 1", "digna 1 2" };
    QTest::newRow("minimum 2") << "dignidad" << 2 << 2 << qint64(4)
                               << QStringList { "la 2 2", "y 2 3" };
    // "y", "trato", "digno" and "de" of C-1 lie in the windows of both of its hits: twice.
    QTest::newRow("a word in two windows") << "dignidad" << 5 << 2 << qint64(4)
                                           << QStringList { "y 3 3", "de 2 1", "digno 2 1",
                                                  "digna 2 2", "la 2 2", "vida 2 2", "trato 2 3" };
    // A phrase's own words are not its neighbours.
    QTest::newRow("a phrase") << "\"vida digna\"" << 1 << 1 << qint64(2)
                              << QStringList { "digna 1 2", "vida 1 2", "y 1 3" };
    QTest::newRow("a prefix") << "dign*" << 1 << 2 << qint64(7)
                              << QStringList { "vida 3 2", "la 2 2", "y 2 3" };
}

void TestTextAnalysis::collocates()
{
    QFETCH(QString, query);
    QFETCH(int, window);
    QFETCH(int, minimum);
    QFETCH(qint64, hits);
    QFETCH(QStringList, together);
    const textanalyses::Result result
        = run(Kind::Collocates, query, { 0, 1, 2, 3 }, window, minimum);
    const textanalysis::Table &t = result.table;
    QCOMPARE(t.headers(), QStringList({ "Palabra", "Junto", "Frecuencia", "LogDice", "MI" }));
    QStringList shown;
    for (int r = 0; r < t.rowCount(); ++r) {
        shown << QStringLiteral("%1 %2 %3").arg(t.text(r, 0), t.text(r, 1), t.text(r, 2));
        // The measures of each row from its counts, f(n) and W = 36.
        const double fnc = t.number(r, 1), fc = t.number(r, 2);
        QCOMPARE(t.text(r, 3), number(textanalysis::logDice(fnc, double(hits), fc)));
        QCOMPARE(t.text(r, 4),
            number(textanalysis::mutualInformation(fnc, 36, double(hits), fc, window)));
    }
    QCOMPARE(shown, together);
}

void TestTextAnalysis::keywords()
{
    // The cases of "dignidad" (C-1, C-2: 22 words) against C-3 and C-4 (14 words).
    const textanalyses::Result result = run(Kind::Keywords, QString(), { 0, 1 });
    const textanalysis::Table &t = result.table;
    QCOMPARE(t.headers(),
        QStringList({ "Palabra", "Frecuencia", "Frecuencia en el resto", "G2", "Log Ratio" }));
    const QStringList rows = ::rowsOf(t);
    // Absent from the rest: the highest; rarer here than there: negative, last.
    QCOMPARE(rows.first(), QStringLiteral("dignidad 4 0 3.9398 2.5178"));
    QCOMPARE(rows.last(), QStringLiteral("cruel 0 2 -3.7778 -2.9740"));
    QVERIFY(rows.contains(QStringLiteral("trato 1 2 -0.9437 -1.3890")));
    QVERIFY(rows.contains(QStringLiteral("chile 1 1 -0.1013 -0.6521")));
    QCOMPARE(t.rowCount(), 18); // every word of either
    for (int r = 1; r < t.rowCount(); ++r)
        QVERIFY(t.number(r - 1, 3) >= t.number(r, 3));

    // Without a rest, or without visible cases, it says why.
    QCOMPARE(run(Kind::Keywords, QString(), { 0, 1, 2, 3 }).notice,
        QStringLiteral("Todos los casos están visibles: no queda ningún caso con el que "
                       "compararlos"));
    QVERIFY(!run(Kind::Keywords, QString(), {}).notice.isEmpty());
}

void TestTextAnalysis::collocateLinesAreConcordanceLines()
{
    // The lines of the concordance with "y" within two words of "dignidad": the first hit of
    // C-1's facts and C-2's; exactly the lines of the concordance at those places.
    const std::vector<textquery::Term> terms
        = textquery::parse(QStringLiteral("dignidad")).shownTerms();
    const std::vector<concordance::Line> all = concordance::lines(table->all(), terms);
    QCOMPARE(all.size(), size_t(4));
    const std::vector<concordance::Line> beside
        = textwords::linesBeside(*words, terms, table->all(), *words->idOf("y"), 2);
    QCOMPARE(beside.size(), size_t(2));
    QCOMPARE(beside[0], all[0]);
    QCOMPARE(beside[1], all[3]);
    QCOMPARE(concordance::context(table->row(beside[0].row), beside[0]).after,
        QStringLiteral("humana y trato digno de la dignidad"));
    // A window that reaches no "y" keeps no line; in Párrafos, "la" is right before its hit.
    QVERIFY(
        textwords::linesBeside(*words, terms, table->all(), *words->idOf("tortura"), 10).empty());
    const std::vector<concordance::Line> la
        = textwords::linesBeside(*words, terms, table->all(), *words->idOf("la"), 1);
    QCOMPARE(la.size(), size_t(2));
    QCOMPARE(la[1].column, int(ParrafosDestacados));
}

void TestTextAnalysis::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    const QString out = QStringLiteral("salida.csv");
    QTest::newRow("trend without a query")
        << QStringList { "--frecuencias", "f.csv", "--tendencia", out } << "--tendencia";
    QTest::newRow("collocates of exclusions only")
        << QStringList { "--texto", "-tortura", "--frecuencias", "f.csv", "--colocaciones", out }
        << "consulta de texto";
    QTest::newRow("a window of 11") << QStringList { "--texto", "dignidad", "--colocaciones", out,
        "--ventana", "11" } << "del 1 al 10";
    QTest::newRow("a window of 0") << QStringList { "--texto", "dignidad", "--colocaciones", out,
        "--ventana", "0" } << "del 1 al 10";
    QTest::newRow("a window without collocates") << QStringList { "--texto", "dignidad",
        "--frecuencias", out, "--ventana", "3" } << "--colocaciones";
    QTest::newRow("an unreadable query")
        << QStringList { "--texto", "\"dignidad", "--tendencia", out } << "Consulta no válida";
    QTest::newRow("a file of another kind")
        << QStringList { "--palabras-clave", "clave.txt" } << ".xlsx o .csv";
}

void TestTextAnalysis::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const fixture::Run run = fixture::runAppWith(*ws, arguments);
    QVERIFY2(run.exitCode == 2, qPrintable(run.err));
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
    // Nothing was written, not even the analyses that could be.
    QVERIFY(!QFile::exists(ws->path(QStringLiteral("salida.csv"))));
    QVERIFY(!QFile::exists(ws->path(QStringLiteral("f.csv"))));
}

void TestTextAnalysis::commandLineFilesReadBack()
{
    const fixture::Run run = fixture::runAppWith(*ws,
        { "--texto", "dignidad", "--frecuencias", "frecuencias.csv", "--tendencia",
            "tendencia.xlsx", "--colocaciones", "colocaciones.csv", "--ventana", "2",
            "--palabras-clave", "clave.xlsx", "--omitir-palabras-vacias" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    const auto csv = [&](const QString &name) {
        QFile file(ws->path(name));
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        return fixture::parseDelimited(QString::fromUtf8(bytes), QLatin1Char(','))
            .value_or(QVector<QStringList>());
    };
    // The visible cases are those of the query: C-1 and C-2, 22 words; stop words left out.
    const QVector<QStringList> frequencies = csv(QStringLiteral("frecuencias.csv"));
    QCOMPARE(frequencies.value(0),
        QStringList({ "Palabra", "Frecuencia", "Casos", "Por 10 000 palabras" }));
    QCOMPARE(frequencies.value(1), QStringList({ "dignidad", "4", "2", "1818.1818" }));
    QVERIFY(!frequencies.contains(QStringList({ "y", "2", "2", "909.0909" })));
    const QVector<QStringList> collocates = csv(QStringLiteral("colocaciones.csv"));
    QCOMPARE(
        collocates.value(0), QStringList({ "Palabra", "Junto", "Frecuencia", "LogDice", "MI" }));
    // y and la are stop words; with a minimum of 2 nothing else is left.
    QCOMPARE(int(collocates.size()), 1);

    const std::optional<fixture::XlsxSheet> trend
        = fixture::readXlsx(ws->path(QStringLiteral("tendencia.xlsx")));
    QVERIFY(trend);
    QCOMPARE(int(trend->rows.size()), 2); // the header and 2000, the only year visible
    QCOMPARE(trend->rows[0].value(5).value, QStringLiteral("Por 10 000 palabras"));
    QVERIFY(trend->rows[1].value(0).number);
    QCOMPARE(trend->rows[1].value(0).value, QStringLiteral("2000"));
    QVERIFY(trend->rows[1].value(5).number);
    QVERIFY(std::abs(trend->rows[1].value(5).value.toDouble() - 4.0 / 22 * 10000) < 1e-9);
    QCOMPARE(trend->rows[1].value(5).numberFormat, QStringLiteral("0.0000"));
    const std::optional<fixture::XlsxSheet> keywords
        = fixture::readXlsx(ws->path(QStringLiteral("clave.xlsx")));
    QVERIFY(keywords);
    QCOMPARE(keywords->rows[1].value(0).value, QStringLiteral("dignidad"));
    QVERIFY(keywords->rows[1].value(3).number);
    QVERIFY(std::abs(keywords->rows[1].value(3).value.toDouble() - 3.939812) < 1e-5);

    // Every case visible: keywords have nothing to compare with, and fail without writing.
    const fixture::Run all = fixture::runAppWith(*ws, { "--palabras-clave", "todos.csv" });
    QCOMPARE(all.exitCode, 1);
    QVERIFY2(
        all.err.contains(QStringLiteral("Todos los casos están visibles")), qPrintable(all.err));
    QVERIFY(!QFile::exists(ws->path(QStringLiteral("todos.csv"))));
}

void TestTextAnalysis::panelFollowsTheSearch()
{
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    AnalysisPanel &panel = w.analysis();
    w.resize(1366, 740);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (!panel.dock()->isVisible())
        panel.showAction()->trigger();
    TextAnalysisView &view = panel.textView();
    panel.pages()->setCurrentWidget(&view);
    QCOMPARE(panel.pages()->tabText(1), QStringLiteral("Análisis del texto"));
    QCOMPARE(view.choice()->count(), textanalysis::kKindCount);
    QVERIFY(view.stopWordsBox()->isChecked()); // on by default in the window
    const QStringList unnamed = accessibility::unnamedControls(w);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

    // The frequencies of every case, then of the cases that the query leaves.
    view.choice()->setCurrentIndex(int(Kind::Frequencies));
    QVERIFY(settled(panel));
    QCOMPARE(view.model().table().text(0, 0), QStringLiteral("perú"));
    QCOMPARE(view.model().table().text(0, 3), QStringLiteral("1388.8889"));
    auto *field = w.findChild<QLineEdit *>(QStringLiteral("busquedaTextoLineEdit"));
    QTRY_VERIFY(field->isEnabled());
    QTest::keyClicks(field, QStringLiteral("cruel"));
    QVERIFY(settled(panel));
    QCOMPARE(view.model().table().text(0, 0), QStringLiteral("perú"));
    QCOMPARE(view.model().table().text(0, 3), QStringLiteral("2142.8571"));
    QVERIFY2(view.caption()->text().startsWith(QStringLiteral("Frecuencia de palabras · 2 casos")),
        qPrintable(view.caption()->text()));

    // A double-click on a word adds it to the query.
    const QModelIndex tortura = view.model().index(
        ::rowsOf(view.model().table()).indexOf(QStringLiteral("tortura 1 1 714.2857")), 0);
    QVERIFY(tortura.isValid());
    emit view.tableView()->doubleClicked(tortura);
    QCOMPARE(field->text(), QStringLiteral("cruel tortura"));
    QCOMPARE(w.session().visibleCount(), 1);

    // The trend, drawn with the count of cases in its caption; the collocates' options.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("dignidad"));
    view.choice()->setCurrentIndex(int(Kind::Trend));
    QVERIFY(settled(panel));
    QVERIFY(view.canvas());
    QCOMPARE(view.canvas()->graphCount(), 1);
    QVERIFY2(figureCaption(*view.canvas())
                 .startsWith(QStringLiteral("Tendencia de «dignidad» por año · 2 casos")),
        qPrintable(figureCaption(*view.canvas())));
    QVERIFY(view.saveImageTo(ws->path(QStringLiteral("tendencia.png"))));
    QVERIFY(!QImage(ws->path(QStringLiteral("tendencia.png"))).isNull());
    QVERIFY(!view.windowBox()->isVisible());
    view.choice()->setCurrentIndex(int(Kind::Collocates));
    QVERIFY(view.windowBox()->isVisible());
    view.windowBox()->setValue(2);
    view.stopWordsBox()->setChecked(false);
    QVERIFY(settled(panel));
    QVERIFY(!view.canvas());
    QCOMPARE(::rowsOf(view.model().table()).mid(0, 2),
        QStringList({ "la 2 2 13.4150 0.4594", "y 2 2 13.4150 0.4594" }));
    QVERIFY2(view.caption()->text().startsWith(
                 QStringLiteral("Colocaciones de «dignidad» (ventana 2) · 2 casos")),
        qPrintable(view.caption()->text()));
    // Any column sorts; the order stays when the search changes.
    view.tableView()->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(view.model().table().text(0, 0), QStringLiteral("la"));
    view.tableView()->sortByColumn(1, Qt::DescendingOrder);
    QCOMPARE(view.model().table().number(0, 1), 2.0);

    // "Copiar" puts the table on the clipboard as tab-separated text.
    w.findChild<QPushButton *>(QStringLiteral("analisisTextoCopiarButton"))->click();
    QVERIFY(QApplication::clipboard()->text().startsWith(
        QStringLiteral("Palabra\tJunto\tFrecuencia\tLogDice\tMI\r\n")));

    // A double-click on a collocate: the concordance of "dignidad" with "y" within two words.
    const int y = ::rowsOf(view.model().table()).indexOf(QStringLiteral("y 2 2 13.4150 0.4594"));
    QVERIFY(y >= 0);
    QVERIFY(fixture::inNewWindow(
        [&] { emit view.tableView()->doubleClicked(view.model().index(y, 0)); },
        [](QDialog &shown) {
            auto &dialog = static_cast<ConcordanceDialog &>(shown);
            QCOMPARE(dialog.model().rowCount(), 2);
            QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("resumenConcordancia"))
                        ->text()
                        .startsWith(QStringLiteral("«dignidad» con «y» a 2 palabras o menos: 2 "
                                                   "coincidencias en 2 de 2 casos visibles")));
        }));

    // The keywords of the visible cases against the rest, and without a rest.
    view.choice()->setCurrentIndex(int(Kind::Keywords));
    QVERIFY(settled(panel));
    QCOMPARE(view.model().table().text(0, 0), QStringLiteral("dignidad"));
    field->clear();
    QVERIFY(settled(panel));
    QVERIFY(view.notice()->isVisible());
    QCOMPARE(view.model().rowCount(), 0);
}

QTEST_MAIN(TestTextAnalysis)
#include "tst_textanalysis.moc"
