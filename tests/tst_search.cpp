// The search panel: every criterion driven through its real control, and the year and
// article parsers.
#include "app/mainwindow.h"
#include "data/database.h"
#include "filtering/customsortfilterproxymodel.h"
#include "ui/filtercombobox.h"
#include "filtering/searchcriteria.h"
#include "filtering/visiblerows.h"
#include "support/appfixture.h"
#include "support/searchparts.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QtTest>

#include <climits>

using namespace schema::col;

// Drives the search panel of a real main window over a corpus of five rows, then compares the
// identifiers still visible and the search parts that restrict the table. Qt Test runs init() and
// cleanup() around every test function and data row, so a criterion set in one row can't leak into
// the next. The data tables name controls by object name; criteria() finds and operates them, and
// reads the outcome through visibleIds() and the session. The parser tests call the parsing
// functions directly, and the choice list test compares the texts of the combo boxes.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void criteria_data();
    void criteria();
    void keystrokeByKeystroke();
    void parseYear_data();
    void parseYear();
    void parseArticles_data();
    void parseArticles();
    void choiceListsShowTheirCriterion_data();
    void choiceListsShowTheirCriterion();

private:
    // These three depend on each other in this order. C++ destroys members in reverse, so the
    // tester goes first and the workspace last, as in cleanup(), even if a test object dies
    // without it.
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList visibleIds() const;
};

void TestSearch::init()
{
    using fixture::makeRow;
    // The oldest row, at 1982, the lowest year the search accepts. Its "Straße" and the "STRASSE"
    // of C-3 become equal only under full case folding, where ß turns into ss.
    auto r1 = makeRow("C-1", 1982);
    r1[Caratula] = QStringLiteral("Caso Straße Vs. Perú");
    r1[TemaPrincipal] = QStringLiteral("Derecho a la vida");
    r1[TemaSecundario] = QStringLiteral("Vida. Integridad personal.");
    r1[ArtsInterpretados] = QStringLiteral("4, 5, 8");
    r1[ArtsViolados] = QStringLiteral("4, 5");
    r1[MencionesDignidad] = QStringLiteral("Sí");
    r1[CitaFallos] = QStringLiteral("Sí");
    r1[DignidadIndividuo] = QStringLiteral("Dignidad como valor sustantivo.");
    // The one interpretation of a judgment. Its kind contains the word "Fondo", yet the filter for
    // Fondo must leave it out. Its concept field holds two categories in one cell, so a match on
    // the whole cell would miss it.
    auto r2 = makeRow("C-2", 1985);
    r2[Caratula] = QStringLiteral("Caso Pérez Vs. Chile");
    r2[TemaPrincipal] = QStringLiteral("Libertad personal");
    r2[TemaSecundario] = QStringLiteral("Garantías judiciales.");
    r2[TipoSentencia] = QStringLiteral("Interpretación de la Sentencia de Fondo");
    r2[ArtsInterpretados] = QStringLiteral("5, 25");
    r2[ArtsViolados] = QStringLiteral("25");
    r2[DisidenciaRelevante] = QStringLiteral("Sí");
    r2[DignidadIndividuo] = QStringLiteral(
        "Dignidad como igualdad formal en libertad (autonomía). Dignidad como valor sustantivo.");
    // Article 55 starts with a 5, so this row would show up in a search for article 5 if articles
    // were matched by prefix or substring.
    auto r3 = makeRow("OC-1", 1987);
    r3[Caratula] = QStringLiteral("Opinión Consultiva OC-1/87");
    r3[ArtsInterpretados] = QStringLiteral("55");
    // Placed before the row of the year 2000, so the stored order follows neither year nor
    // identifier. The expected lists below use this order, and a changed sort would show in them.
    auto r4 = makeRow("C-3", 2018);
    r4[Caratula] = QStringLiteral("Caso STRASSE Vs. Chile");
    r4[TemaPrincipal] = QStringLiteral("Derecho a la VIDA digna");
    r4[TemaSecundario] = QStringLiteral("Vida digna. Salud.");
    r4[TipoSentencia] = QStringLiteral("Excepciones Preliminares, Fondo, Reparaciones y Costas");
    r4[ArtsInterpretados] = QStringLiteral("4, 8");
    r4[ArtsViolados] = QStringLiteral("4, 8");
    r4[CitaFallos] = QStringLiteral("Sí");
    r4[DisidenciaRelevante] = QStringLiteral("Sí");
    // Unticking either kind box hides this row as well: with judgments off, OC-1 alone remains,
    // and with opinions off, the three C rows remain.
    auto r5 = makeRow("X-9", 2000); // an identifier of neither kind
    // The cases must be written before the application starts, because startApp() takes no path
    // and loads what the workspace holds at that moment.
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases({ r1, r2, r3, r4, r5 });
    app = fixture::startApp();
    // Watches the session's view model for the rest of the test, so inconsistent row counts or
    // signals during filtering fail the running test, even where the final list of identifiers is
    // right.
    tester = std::make_unique<QAbstractItemModelTester>(
        app.window->session().viewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestSearch::cleanup()
{
    // The tester refers to a model reached through the window, so it goes before the window; the
    // workspace goes last, once the window that loaded its data is gone.
    tester.reset();
    app.window.reset();
    ws.reset();
}

// Types text key by key, also the characters that have no key code of their own.
static void typeText(QWidget *widget, const QString &text)
{
    // One event per character makes the field pass through every intermediate text, so the live
    // search runs on each and a validator can refuse a single character. Setting the text in one
    // go would bypass both.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList TestSearch::visibleIds() const
{
    // Reads through the proxy, so the result holds the filtered rows in their displayed order.
    // Callers compare it as a list, and a right set in the wrong order fails.
    QStringList ids;
    for (const CaseRow *row : visibleRows(*app.window->proxy()))
        ids << row->text(ID);
    return ids;
}

// Each step is "control=value" (typed into a line edit, or the index chosen in a combo box)
// or "control" (a click on a check box).
void TestSearch::criteria_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("installed");
    const QStringList all { "C-1", "C-2", "OC-1", "C-3", "X-9" };
    // Fixes the argument types once, so the braced lists below convert to QStringList. The last
    // list names the parts expected to restrict the table, which can be non-empty even when every
    // row stays visible.
    const auto row
        = [](const char *name, QStringList steps, QStringList visible, QStringList installed) {
              QTest::newRow(name) << steps << visible << installed;
          };
    // Free text: full case folding on both sides, accents significant, spaces kept.
    row("caption folded", { "textInputBuscar=strasse" }, { "C-1", "C-3" }, { "Caratula" });
    row("caption upper case", { "textInputBuscar=STRASSE" }, { "C-1", "C-3" }, { "Caratula" });
    // Accents count here: "perez" doesn't match "Pérez", while "PÉREZ" in the next row does,
    // because case folding turns É into é and keeps the accent.
    row("caption accent missing", { "textInputBuscar=perez" }, {}, { "Caratula" });
    row("caption accent upper case", { "textInputBuscar=PÉREZ" }, { "C-2" }, { "Caratula" });
    row("caption leading space", { "textInputBuscar= vs. perú" }, { "C-1" }, { "Caratula" });
    // The caption of C-1 ends in "Perú", so a search that keeps the typed trailing space finds
    // nothing.
    row("caption trailing space", { "textInputBuscar=perú " }, {}, { "Caratula" });
    row("identifier", { "nroSentLineEdit=oc" }, { "OC-1" }, { "NroSent" });
    // Folded, "OC-1" contains "c-1", so the advisory opinion is found along with the judgment.
    row("identifier substring", { "nroSentLineEdit=c-1" }, { "C-1", "OC-1" }, { "NroSent" });
    row("primary topic", { "temasPrimarios=vida" }, { "C-1", "C-3" }, { "TemaPrimario" });
    // The typed text spans the ". " between two topics, so the field is searched as one text and
    // isn't split into topics first.
    row("secondary topics across a separator", { "temasSecundarios=vida. integridad" }, { "C-1" },
        { "TemaSecundario" });
    // Years: on from the corpus's first year up, with no upper bound.
    row("minimum year", { "yearLineEdit=1985" }, { "C-2", "OC-1", "C-3", "X-9" }, { "YearMin" });
    row("maximum year", { "year2LineEdit=1985" }, { "C-1", "C-2" }, { "YearMax" });
    // A year below 1982 turns the criterion off, so nothing is installed and all rows stay.
    // Applied literally, it would have emptied the table.
    row("maximum before the corpus is off", { "year2LineEdit=1981" }, all, {});
    // Contrast with the row above: 1982 is accepted, so the part is installed although it hides
    // nothing in this corpus.
    row("minimum first corpus year", { "yearLineEdit=1982" }, all, { "YearMin" });
    row("minimum after the corpus", { "yearLineEdit=2025" }, {}, { "YearMin" });
    row("maximum after the corpus", { "year2LineEdit=2025" }, all, { "YearMax" });
    // A number too large for int still counts as a year after every case, and so empties the table
    // instead of switching the criterion off.
    row("minimum beyond int", { "yearLineEdit=99999999999999999999" }, {}, { "YearMin" });
    // The fields take digits only: a space or a letter typed there is refused.
    row("space refused", { "yearLineEdit= " }, all, {});
    row("letter refused", { "yearLineEdit=a" }, all, {});
    row("same minimum and maximum", { "yearLineEdit=1985", "year2LineEdit=1985" }, { "C-2" },
        { "YearMin", "YearMax" });
    // Contradictory bounds are neither swapped nor dropped: both parts are installed, and no year
    // is at least 2000 and at most 1990.
    row("minimum above maximum", { "yearLineEdit=2000", "year2LineEdit=1990" }, {},
        { "YearMin", "YearMax" });
    // Kind check boxes.
    row("no judgments", { "chkSentencias" }, { "OC-1" }, { "NoSentencias" });
    row("no advisory opinions", { "chkOCS" }, { "C-1", "C-2", "C-3" }, { "NoOC" });
    row("neither", { "chkSentencias", "chkOCS" }, {}, { "NoSentencias", "NoOC" });
    row("opinions ticked again", { "chkSentencias", "chkOCS", "chkOCS" }, { "OC-1" },
        { "NoSentencias" });
    // Kind of decision: interpretations are listed apart.
    row("kind Fondo", { "tipoSentCombo=1" }, { "C-1", "C-3", "X-9" }, { "TipoSent" });
    row("kind Interpretación", { "tipoSentCombo=4" }, { "C-2" }, { "TipoSent" });
    row("kind Opinión Consultiva", { "tipoSentCombo=6" }, { "OC-1" }, { "TipoSent" });
    row("kind back to all", { "tipoSentCombo=4", "tipoSentCombo=0" }, all, {});
    // Articles: bare commas separate required articles; exact items only.
    row("two articles", { "artsInvocados=4,8" }, { "C-1", "C-3" }, { "ArtInvocado" });
    // The space stays in the second piece, " 8", which equals no stored item, so no row passes.
    row("comma and space", { "artsInvocados=4, 8" }, {}, { "ArtInvocado" });
    row("trailing comma", { "artsInvocados=4," }, { "C-1", "C-3" }, { "ArtInvocado" });
    row("trailing comma and space", { "artsInvocados=4, " }, { "C-1", "C-3" }, { "ArtInvocado" });
    // The part counts as installed since the field isn't empty, but it yields no articles to
    // require, so nothing is hidden.
    row("single space", { "artsInvocados= " }, all, { "ArtInvocado" });
    row("no prefix match", { "artsInvocados=5" }, { "C-1", "C-2" }, { "ArtInvocado" });
    row("violated", { "artsViolados=25" }, { "C-2" }, { "ArtViolado" });
    // Yes/no and the concept of the individual.
    row("mentions dignity", { "menDignidadCombo=1" }, { "C-1" }, { "MenDignidad" });
    row("does not mention", { "menDignidadCombo=2" }, { "C-2", "OC-1", "C-3", "X-9" },
        { "MenDignidad" });
    row("two yes/no lists", { "citaFallosCombo=2", "disidenciaRelevanteCombo=1" }, { "C-2" },
        { "CitaFallos", "DisidenciaRelevante" });
    // Going back to index 0 removes that one part and leaves the other: C-2 and C-3, the rows with
    // a relevant dissent, are both visible again.
    row("one set back", { "citaFallosCombo=2", "disidenciaRelevanteCombo=1", "citaFallosCombo=0" },
        { "C-2", "C-3" }, { "DisidenciaRelevante" });
    row("one category of several", { "digIndividuoCombo=2" }, { "C-1", "C-2" },
        { "IndivDignidad" });
    row("autonomy", { "digIndividuoCombo=1" }, { "C-2" }, { "IndivDignidad" });
    // Criteria combine.
    row("text and check box", { "textInputBuscar=chile", "chkOCS" }, { "C-2", "C-3" },
        { "Caratula", "NoOC" });
}

void TestSearch::criteria()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, installed);
    MainWindow &w = *app.window;
    for (const QString &step : steps) {
        // Splits at the first "=": the name is before it, and all that follows is the value.
        // Without a "=" the value is empty, which the check box branch ignores.
        const QString control = step.section(QLatin1Char('='), 0, 0);
        const QString value = step.section(QLatin1Char('='), 1);
        QWidget *widget = w.findChild<QWidget *>(control);
        // A misspelt control name ends the test here with that name, before the null pointer could
        // be used.
        QVERIFY2(widget, qPrintable(control));
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            typeText(edit, value);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->setCurrentIndex(value.toInt());
        else if (auto *box = qobject_cast<QCheckBox *>(widget))
            box->click();
        else
            QFAIL("unexpected control");
    }
    QCOMPARE(visibleIds(), visible);
    QStringList names = fixture::restrictingParts(w.session());
    // The expected names are listed in reading order, not in the order the session reports, so
    // both sides are sorted. The visible rows above are compared unsorted on purpose.
    names.sort();
    installed.sort();
    QCOMPARE(names, installed);
}

void TestSearch::keystrokeByKeystroke()
{
    Ui::MainWindow &form = *app.window->form();
    const CustomSortFilterProxyModel &proxy = *app.window->proxy();
    const CaseSession &session = app.window->session();
    const SearchPart yearMin = SearchPart::of(criteria::YearMin);
    // One to three digits of a year leave the table whole.
    QList<int> counts;
    for (const char c : QByteArray("1985")) {
        QTest::keyClick(form.yearLineEdit, c);
        counts << proxy.rowCount();
    }
    // The texts 1, 19 and 198 are below 1982 and leave all five rows. Only 1985 switches the
    // minimum on, and it hides C-1 of 1982.
    QCOMPARE(counts, (QList<int> { 5, 5, 5, 4 }));
    QVERIFY(session.restricts(yearMin));
    QCOMPARE(session.state().value(criteria::YearMin), QStringLiteral("1985"));
    // Leaves "198", which has to lift the restriction again instead of keeping the last valid
    // year.
    QTest::keyClick(form.yearLineEdit, Qt::Key_Backspace);
    QCOMPARE(proxy.rowCount(), 5);
    QVERIFY(!session.restricts(yearMin));

    // One letter finds it in either case; the search keeps the text as typed.
    QTest::keyClick(form.textInputBuscar, 'P');
    // The letter is in "Perú", "Pérez" and, in lower case, in "Opinión"; the caption of C-3 has
    // none.
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "OC-1" }));
    QCOMPARE(session.state().value(criteria::Caratula), QStringLiteral("P"));
    QTest::keyClick(form.textInputBuscar, Qt::Key_Backspace);
    QCOMPARE(proxy.rowCount(), 5);
    QVERIFY(fixture::restrictingParts(session).isEmpty());
}

void TestSearch::parseYear_data()
{
    QTest::addColumn<QString>("text");
    // Zero can stand for "off" because the smallest year accepted is 1982, so no real result
    // collides with it.
    QTest::addColumn<int>("year"); // 0: off
    QTest::newRow("first corpus year") << "1982" << 1982;
    QTest::newRow("one below") << "1981" << 0;
    QTest::newRow("three digits") << "198" << 0;
    QTest::newRow("after the corpus") << "2025" << 2025;
    QTest::newRow("leading zeros") << "01987" << 1987;
    // Clamped to the largest int, which the next row also reaches exactly; an overflow to a small
    // or negative number would turn the criterion off.
    QTest::newRow("too long for int") << "99999999999999999999" << INT_MAX;
    QTest::newRow("int max") << "2147483647" << INT_MAX;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("sign") << "+1990" << 0;
    QTest::newRow("space") << "1990 " << 0;
    // Both this row and the next spell 1990 in digits that Unicode classes as decimal digits, but
    // only the ASCII ones 0 to 9 count.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0669\u0669\u0660") << 0;
    QTest::newRow("fullwidth digits") << QString::fromUtf8("\uFF11\uFF19\uFF19\uFF10") << 0;
}

void TestSearch::parseYear()
{
    QFETCH(QString, text);
    QFETCH(int, year);
    QCOMPARE(criteria::parseYear(text).value_or(0), year);
}

void TestSearch::parseArticles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("articles");
    QTest::newRow("bare commas") << "4,5,8" << QStringList { "4", "5", "8" };
    // Pieces aren't trimmed, which is why "4, 8" typed in the panel finds nothing.
    QTest::newRow("space kept in the next piece") << "4, 5" << QStringList { "4", " 5" };
    QTest::newRow("trailing comma") << "4," << QStringList { "4" };
    QTest::newRow("trailing comma and space") << "4, " << QStringList { "4" };
    QTest::newRow("single space") << " " << QStringList {};
    // The rows of this table fit one rule: if some piece is empty or a single space, the last
    // piece is removed, wherever the blank one stands. Here "4", "" and "8" lose the "8".
    QTest::newRow("empty piece inside drops the last") << "4,,8" << QStringList { "4", "" };
    QTest::newRow("leading comma drops the last") << ",4" << QStringList { "" };
    QTest::newRow("two spaces are a piece") << "4,  " << QStringList { "4", "  " };
}

void TestSearch::parseArticles()
{
    QFETCH(QString, text);
    QFETCH(QStringList, articles);
    QCOMPARE(criteria::parseArticles(text), articles);
}

void TestSearch::choiceListsShowTheirCriterion_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    // With an entry chosen, this is the criterion's name, a colon and the value; at index 0 it is
    // the name alone.
    QTest::addColumn<QString>("whole"); // the tool tip, and what the box shows where it has room
    QTest::addColumn<QString>("value");
    QTest::newRow("off: the criterion's name")
        << "digIndividuoCombo" << 0 << "Dignidad en torno a la concepción del individuo"
        << "Dignidad en torno a la concepción del individuo";
    QTest::newRow("a short value") << "menDignidadCombo" << 1 << "Mención de la Dignidad: Sí"
                                   << "Sí";
    QTest::newRow("a long value")
        << "digIndividuoCombo" << 1
        << "Dignidad en torno a la concepción del individuo: Dignidad como igualdad formal en "
           "libertad (autonomía)"
        << "Dignidad como igualdad formal en libertad (autonomía)";
    QTest::newRow("named apart from its first entry")
        << "tipoSentCombo" << 1 << "Tipo de sentencia: Fondo"
        << "Fondo";
}

// The narrow choice lists show what fits, with "…" where they cut, hold the whole text in
// their tool tips, and say which criterion a chosen value is of; the value itself is unchanged.
void TestSearch::choiceListsShowTheirCriterion()
{
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(QString, whole);
    QFETCH(QString, value);
    auto *box = app.window->findChild<FilterComboBox *>(combo);
    QVERIFY(box);
    box->setCurrentIndex(index);
    QCOMPARE(box->currentText(), value);
    QCOMPARE(box->toolTip(), whole);
    QCOMPARE(box->shownText(), whole);
    const QFontMetrics metrics = box->fontMetrics();
    // The exact width of the whole text must be enough, so the comparison inside has to allow
    // equality; an ellipsis here would mean cutting text that fits.
    QCOMPARE(box->fittedText(metrics.horizontalAdvance(whole)), whole);
    for (int width : { 90, 140, 190 }) {
        const QString shown = box->fittedText(width);
        QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
        // Either the value is cut and ends in the ellipsis, or it is shown to its end and the name
        // before it took the cut, as can happen with a short value such as "Sí".
        QVERIFY2(shown.endsWith(QChar(0x2026)) || shown.endsWith(value), qPrintable(shown));
        // At 90 pixels there may be no room for both parts, so nothing is asked of the name there.
        // On wider boxes at least three letters of the name and the first character of the value
        // must survive.
        if (index > 0 && width > 90) { // the criterion's name comes first, cut if need be
            QVERIFY2(shown.startsWith(box->filterName().left(3)), qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral(": ") + value.left(1)), qPrintable(shown));
        }
    }
    // A criterion switched off again shows its name alone.
    box->setCurrentIndex(0);
    QCOMPARE(box->toolTip(), box->itemText(0));
}

// Starts a full application object, which the main window and the simulated key events need.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
