// The search over the whole text with no window: the query language against a small corpus, the
// queries that cannot be read, the occurrences found in a text and the concordance's lines.
#include "data/casetable.h"
#include "data/database.h"
#include "filtering/casesession.h"
#include "filtering/concordance.h"
#include "filtering/snippet.h"
#include "filtering/textindex.h"
#include "filtering/textmatch.h"
#include "filtering/textquery.h"
#include "support/fixture.h"
#include "support/searchparts.h"

#include <QJsonDocument>

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <QtTest>

using namespace schema::col;

// Checks the text search end to end: a five-case corpus is written to a database, loaded into a
// CaseSession and indexed once, and queries are then run against it. Some tests go through the
// session and compare the visible identifiers, others call the parser, matcher, concordance,
// snippet or ranking directly. Slots ending in _data supply the rows for the slot of the same
// name, which Qt Test runs once per row. The session is shared, so a test that sets another
// criterion has to reset it, or later counts of visible cases would change. Tests that need other
// texts build a workspace or table of their own.
class TestTextQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void queryKeepsTheCasesItDescribes_data();
    void queryKeepsTheCasesItDescribes();
    void prefixOfManyWords();
    void unreadableQueryFiltersNothing_data();
    void unreadableQueryFiltersNothing();
    void textQueryIsPartOfTheSearch();
    void hitsFollowTheWordRule_data();
    void hitsFollowTheWordRule();
    void concordanceLinesAndTheirContext();
    void everySearchedColumnIsIndexed();
    void indexServesTwoThreads();
    void passageAroundTheBestHit_data();
    void passageAroundTheBestHit();
    void relevanceIsFts5sBm25_data();
    void relevanceIsFts5sBm25();

private:
    // Reads the shared session's current result, so the query has to be set before the call.
    QStringList visibleIds() const;
    // Declared before the session, so that on destruction the session goes first; cleanupTestCase
    // keeps the same order.
    std::unique_ptr<fixture::Workspace> ws;
    std::unique_ptr<CaseSession> session;
};

void TestTextQuery::initTestCase()
{
    // The workspace has to exist before the database is opened below by its relative name.
    ws = std::make_unique<fixture::Workspace>();
    // The caption is read as UTF-8 because it carries accents; the identifier is plain ASCII, for
    // which Latin-1 is enough.
    auto row = [](const char *id, int year, const char *caption) {
        fixture::Row r = fixture::makeRow(QString::fromLatin1(id), year);
        r[Caratula] = QString::fromUtf8(caption);
        return r;
    };
    // "Perú" stands in both the caption and the facts, "dignidad" in the highlighted paragraphs
    // and "Lima" under other treaties. A query that excludes lima therefore drops this case
    // although its facts never name the city.
    auto c1 = row("C-1", 1990, "Loayza vs. Perú");
    c1[Hechos] = QStringLiteral("El niño fue detenido en Perú. Se violó el art. 5.2 de la "
                                "Convención.");
    c1[ParrafosDestacados] = QStringLiteral("La dignidad humana es inviolable.");
    c1[OtrosTratados] = QStringLiteral("Informe de Lima");
    // Holds the one "vida digna" and the one unbroken "derechos humanos" of the corpus, both in
    // Observaciones, so finding this case by either phrase proves that column is searched.
    auto c2 = row("C-2", 1995, "Gómez vs. Chile");
    c2[Hechos] = QStringLiteral("Desaparición forzada de personas en Lima.");
    c2[Observaciones] = QStringLiteral("Vida digna y derechos humanos."); // a hidden column
    c2[OtrosTratados] = QStringLiteral("Convención contra la Tortura");
    auto c3 = row("C-3", 2000, "Torres vs. Chile");
    // "derechos" ends one column and "humanos" starts the next: not the phrase.
    c3[Hechos] = QStringLiteral("Tortura y desaparición; la Corte declaró violados los derechos");
    c3[TemaPrincipal] = QStringLiteral("humanos y pueblos");
    c3[Observaciones] = QStringLiteral("Cita de Ἀθῆναι");
    // "derecho" in the singular keeps this case out of the searches for "derechos", which match
    // whole words.
    auto oc1 = row("OC-1", 2005, "Opinión consultiva");
    oc1[Hechos] = QStringLiteral("Consulta sobre la pena de muerte y el derecho a la vida.");
    oc1[Etiquetas] = QStringLiteral("Dignidad. Vida.");
    auto c4 = row("C-4", 2010, "Ñandú vs. Estado");
    c4[Hechos] = QStringLiteral("NIÑA indígena; DIGNIDAD");
    // The order matters: the expected lists follow it, and the concordance test addresses cases by
    // row number, 0 being C-1 and 2 being C-3.
    ws->writeCases({ c1, c2, c3, oc1, c4 });
    session = std::make_unique<CaseSession>(loadCases(Database(QStringLiteral("basededatos.db"))));
    // Built from the session's own table, so the row numbers the index answers with are those of
    // the table the session shows.
    session->setTextIndex(TextIndex::build(session->table()));
}

// Drops the session while its workspace still exists, then the workspace.
void TestTextQuery::cleanupTestCase()
{
    session.reset();
    ws.reset();
}

// Lists identifiers in the order the session shows the rows. Callers compare whole lists, so a
// wrong order fails as surely as a missing case.
QStringList TestTextQuery::visibleIds() const
{
    QStringList ids;
    for (const CaseRow *row : session->visibleRows())
        ids << row->text(ID);
    return ids;
}

// Each row pairs a query with the exact cases it must leave. An empty list means that the query
// was read and matched nothing, which is different from a query that filters nothing and leaves
// all five.
void TestTextQuery::queryKeepsTheCasesItDescribes_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("ids");
    const QStringList all { "C-1", "C-2", "C-3", "OC-1", "C-4" };
    QTest::newRow("accents and case ignored") << "peru" << QStringList { "C-1" };
    QTest::newRow("typed with accents") << "PERÚ" << QStringList { "C-1" };
    QTest::newRow("ñ is n") << "nino" << QStringList { "C-1" };
    // "niño" begins with these letters, so C-1 would appear if words were matched by their
    // beginning without an asterisk.
    QTest::newRow("a word, not a part of one") << "nin" << QStringList {};
    // The tokenizer takes the diacritics off Latin letters only (as the README and guide say).
    QTest::newRow("Greek as written") << "Ἀθῆναι" << QStringList { "C-3" };
    QTest::newRow("Greek in another case") << "ἈΘῆΝΑΙ" << QStringList { "C-3" };
    // Case is folded in Greek but accents stay, so the capitals above find C-3 and the unaccented
    // spelling does not.
    QTest::newRow("Greek accents count") << "αθηναι" << QStringList {};
    QTest::newRow("punctuation inside a word: words in a row") << "5.2" << QStringList { "C-1" };
    // Joined from pieces because a plain char literal would end at the NUL and the query would
    // become just "5".
    QTest::newRow("a NUL inside a word: words in a row")
        << QStringLiteral("5") + QChar(u'\0') + QStringLiteral("2") << QStringList { "C-1" };
    QTest::newRow("one of those words") << "5" << QStringList { "C-1" };
    QTest::newRow("every column but ID, Fecha and Year")
        << "dignidad" << QStringList { "C-1", "OC-1", "C-4" };
    QTest::newRow("the caption") << "ñandu" << QStringList { "C-4" };
    QTest::newRow("a hidden column") << "\"vida digna\"" << QStringList { "C-2" };
    // 1990 is the year of C-1, so a match here would mean the year column had been indexed.
    QTest::newRow("not the year") << "1990" << QStringList {};
    // A hyphen splits words, so if identifiers were indexed "C" would find C-1 and the other cases
    // numbered with C.
    QTest::newRow("not the identifier") << "C" << QStringList {};
    QTest::newRow("prefix") << "dign*" << QStringList { "C-1", "C-2", "OC-1", "C-4" };
    QTest::newRow("prefix without accents") << "niño*" << QStringList { "C-1" };
    QTest::newRow("phrase within one column") << "\"derechos humanos\"" << QStringList { "C-2" };
    // Without quotes the words may lie in different columns. C-3 has "derechos" in Hechos and
    // "humanos" in TemaPrincipal, so it joins C-2 here but not in the phrase search above.
    QTest::newRow("the same words anywhere") << "derechos humanos" << QStringList { "C-2", "C-3" };
    QTest::newRow("phrase ending in a prefix") << "\"pena de m\"*" << QStringList { "OC-1" };
    QTest::newRow("OR") << "tortura OR desaparición" << QStringList { "C-2", "C-3" };
    // Read as (peru OR lima) and tortura: C-1 and C-2 have one of the first two, C-2 and C-3 have
    // tortura, so C-2 remains. Grouped the other way, C-1 would be kept as well.
    QTest::newRow("OR binds tighter than the space")
        << "peru OR lima tortura" << QStringList { "C-2" };
    // All three words are then required, and no text of the corpus contains the word "or".
    QTest::newRow("lower-case or is a word") << "tortura or vida" << QStringList {};
    // With nothing to look for, the exclusions are taken from the whole table: dignidad removes
    // C-1, OC-1 and C-4, and lima removes C-1 and C-2.
    QTest::newRow("exclusion only") << "-dignidad -lima" << QStringList { "C-3" };
    QTest::newRow("excluded phrase")
        << "-\"derechos humanos\"" << QStringList { "C-1", "C-3", "OC-1", "C-4" };
    // The group gives C-2, C-3 and OC-1; C-2 then goes because its facts mention Lima.
    QTest::newRow("groups") << "(tortura OR vida) -lima" << QStringList { "C-3", "OC-1" };
    QTest::newRow("excluded group") << "-(tortura OR vida)" << QStringList { "C-1", "C-4" };
    // An exclusion can be one side of OR: C-1 comes in through Perú although it has Lima, and C-2
    // is the one case that meets neither side.
    QTest::newRow("exclusion inside OR")
        << "peru OR -lima" << QStringList { "C-1", "C-3", "OC-1", "C-4" };
    QTest::newRow("punctuation alone searches nothing") << ", ; -" << all;
    QTest::newRow("empty") << "" << all;
    // If the quotes were simply dropped the query would read "peru" and find C-1.
    QTest::newRow("quotes in a word do not escape") << "pe\"ru\"" << QStringList {};
}

void TestTextQuery::queryKeepsTheCasesItDescribes()
{
    QFETCH(QString, query);
    QFETCH(QStringList, ids);
    session->setText(query);
    // An unreadable query also shows every case, so the list alone could not tell it from a valid
    // query that searches nothing, such as punctuation by itself.
    QVERIFY2(session->textQuery().valid(), qPrintable(session->textQuery().error));
    QCOMPARE(visibleIds(), ids);
    QCOMPARE(session->state().text, query);
}

// A prefix is read word by word when it stands for few words of the index, and by the index as a
// whole when it stands for many: the cases kept are the same either way.
void TestTextQuery::prefixOfManyWords()
{
    // A separate workspace, so the seventy invented words do not enter the shared corpus.
    fixture::Workspace other;
    QStringList many;
    // Gives pal0 to pal69. With "Palabra" and "pálida" of B-1, the prefix "pal" stands for 72
    // words; "pal6" stands for pal6 and pal60 to pal69, which is 11.
    for (int i = 0; i < 70; ++i)
        many << QStringLiteral("pal%1").arg(i);
    fixture::Row a = fixture::makeRow(QStringLiteral("A-1"), 2000);
    a[Hechos] = many.join(QLatin1Char(' '));
    fixture::Row b = fixture::makeRow(QStringLiteral("B-1"), 2001);
    b[Hechos] = QStringLiteral("Palabra pálida");
    fixture::Row c = fixture::makeRow(QStringLiteral("C-1"), 2002);
    c[Hechos] = QStringLiteral("otra");
    other.writeCases({ a, b, c });
    CaseSession s(loadCases(Database(QStringLiteral("basededatos.db"))));
    s.setTextIndex(TextIndex::build(s.table()));
    // Few-word and many-word prefixes are tried alone, and the many-word one also excluded and
    // combined with an exclusion. In "pal* -pal3*" the first part keeps A-1 and B-1, and the
    // second removes A-1 for pal3 and pal30 to pal39.
    const std::vector<std::pair<QString, QStringList>> cases {
        { QStringLiteral("pal*"), { "A-1", "B-1" } }, // 72 words
        { QStringLiteral("pal6*"), { "A-1" } }, // 11 words
        { QStringLiteral("PÁLI*"), { "B-1" } },
        { QStringLiteral("-pal*"), { "C-1" } },
        { QStringLiteral("pal* -pal3*"), { "B-1" } },
        { QStringLiteral("palx*"), {} },
    };
    for (const auto &[query, ids] : cases) {
        s.setText(query);
        QStringList visible;
        for (const CaseRow *row : s.visibleRows())
            visible << row->text(ID);
        // The message names the query, since these cases share one test function and have no row
        // name to show.
        QVERIFY2(visible == ids, qPrintable(query + QStringLiteral(": ") + visible.join(',')));
    }
}

// Each row pairs a malformed or oversized query with the exact Spanish message. The messages spell
// out the limits 32 and 100, so a change to kMaximumDepth or kMaximumTerms has to be matched here.
void TestTextQuery::unreadableQueryFiltersNothing_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("error");
    QTest::newRow("quote") << "\"vida digna"
                           << "faltan las comillas que cierran una frase";
    QTest::newRow("open parenthesis") << "(tortura OR vida"
                                      << "falta cerrar un paréntesis";
    QTest::newRow("close parenthesis") << "tortura)"
                                       << "sobra un paréntesis de cierre";
    QTest::newRow("OR first") << "OR tortura"
                              << "OR no tiene nada a su izquierda";
    QTest::newRow("OR last") << "tortura OR"
                             << "OR no tiene nada a su derecha";
    // The first OR is the one reported: what follows it is another OR, so its right side is
    // missing.
    QTest::newRow("OR twice") << "tortura OR OR vida"
                              << "OR no tiene nada a su derecha";
    QTest::newRow("OR before a group's end") << "(tortura OR)"
                                             << "OR no tiene nada a su derecha";
    // An empty group counts as nothing, so the message is the same as for a query that begins with
    // OR.
    QTest::newRow("OR after an empty group") << "() OR vida"
                                             << "OR no tiene nada a su izquierda";
    QTest::newRow("bare asterisk") << "tortura *"
                                   << "un asterisco va al final de una palabra";
    QTest::newRow("excluded asterisk") << "-*"
                                       << "un asterisco va al final de una palabra";
    // One level past the limit, and properly closed, so that depth is the one thing wrong with the
    // query.
    QTest::newRow("deep") << QString(textquery::kMaximumDepth + 1, QLatin1Char('('))
            + QStringLiteral("vida") + QString(textquery::kMaximumDepth + 1, QLatin1Char(')'))
                          << "hay más de 32 paréntesis anidados";
    QString many;
    // The bound is inclusive, which gives kMaximumTerms + 1 words, the smallest number that must
    // be refused.
    for (int i = 0; i <= textquery::kMaximumTerms; ++i)
        many += QStringLiteral("v%1 ").arg(i);
    QTest::newRow("long") << many << "tiene más de 100 palabras";
    // Each word of a phrase, or of a word cut by punctuation, is looked up on its own.
    QStringList words;
    for (int i = 0; i <= textquery::kMaximumTerms; ++i)
        words << QStringLiteral("v%1").arg(i);
    QTest::newRow("long phrase") << QLatin1Char('"') + words.join(QLatin1Char(' '))
            + QLatin1Char('"') << "tiene más de 100 palabras";
    QTest::newRow("long excluded phrase") << QStringLiteral("-\"") + words.join(QLatin1Char(' '))
            + QLatin1Char('"') << "tiene más de 100 palabras";
    // Dropping two of the 101 words leaves 99, and the phrase adds two, again 101. Were a phrase
    // counted as a single term the total would be 100 and the query would pass.
    QTest::newRow("words and a phrase") << words.mid(2).join(QLatin1Char(' '))
            + QStringLiteral(" \"a b\"") << "tiene más de 100 palabras";
    // Typed as one word, but the dots cut it into 101.
    QTest::newRow("words in one") << words.join(QLatin1Char('.')) << "tiene más de 100 palabras";
}

void TestTextQuery::unreadableQueryFiltersNothing()
{
    QFETCH(QString, query);
    QFETCH(QString, error);
    // A working query comes first and narrows the list to C-2 and C-3, so the five cases seen
    // afterwards show that the bad query lifted the filter and did not leave the previous result
    // in place.
    session->setText(QStringLiteral("tortura"));
    QCOMPARE(visibleIds().size(), 2);
    session->setText(query);
    QCOMPARE(session->textQuery().error, error);
    QCOMPARE(visibleIds().size(), 5);
    QCOMPARE(session->state().text, query); // kept as typed
    // The search is not neutral although nothing is filtered, because the typed text is still part
    // of it.
    QVERIFY(!session->state().isNeutral());
}

void TestTextQuery::textQueryIsPartOfTheSearch()
{
    // Combined with the other criteria; a reset clears it; a state applies it.
    session->reset();
    session->setText(QStringLiteral("desaparición"));
    // The word alone keeps C-2 of 1995 and C-3 of 2000; the lower bound of 1999 removes the first.
    session->setCriterion(criteria::YearMin, QStringLiteral("1999"));
    QCOMPARE(visibleIds(), QStringList { "C-3" });
    QCOMPARE(fixture::restrictingParts(*session), (QStringList { "YearMin", "Texto" }));
    session->reset();
    QVERIFY(session->state().isNeutral());
    QVERIFY(session->state().text.isEmpty());
    QCOMPARE(visibleIds().size(), 5);

    SearchState state;
    state.text = QStringLiteral("vida -lima");
    // The text alone already reduces the table to OC-1, since vida finds C-2 and OC-1 and lima
    // removes C-2; the added criterion must leave that case in.
    state.set(criteria::NoSentencias, QStringLiteral("x"));
    session->apply(state);
    QCOMPARE(visibleIds(), QStringList { "OC-1" });

    // Kept in the saved form of the search under "texto", absent when empty.
    const QJsonObject json = state.toJson();
    QCOMPARE(json.value("texto").toString(), QStringLiteral("vida -lima"));
    QCOMPARE(SearchState::fromJson(json), state);
    QVERIFY(!SearchState().toJson().contains("texto"));
    // Saved searches are checked when read: a value of the wrong type, or a text one character
    // over the limit, throws and is not converted or cut.
    QVERIFY_EXCEPTION_THROWN(
        SearchState::fromJson(QJsonObject { { "texto", 3 } }), SearchStateError);
    QVERIFY_EXCEPTION_THROWN(
        SearchState::fromJson(QJsonObject { { "texto", QString(kMaximumFieldLength + 1, 'a') } }),
        SearchStateError);
    session->reset();
}

// Rows give a query, a text and the pieces of that text to be marked, spelled as they stand in the
// text.
void TestTextQuery::hitsFollowTheWordRule_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");
    // The hyphen ends a word, so "perú-norte" yields "perú", while "Peruano" is a longer word and
    // is left out.
    QTest::newRow("case and accents")
        << "peru"
        << "Perú, PERU y perú-norte; Peruano" << QStringList { "Perú", "PERU", "perú" };
    QTest::newRow("prefix") << "peru*"
                            << "Perú y Peruano" << QStringList { "Perú", "Peruano" };
    QTest::newRow("phrase across punctuation")
        << "\"derechos humanos\""
        << "Derechos. Humanos; derechos y humanos" << QStringList { "Derechos. Humanos" };
    // Overlapping hits are both kept, not merged. They start at the same place, and the shorter
    // one comes first.
    QTest::newRow("word and phrase overlap")
        << "vida \"vida digna\""
        << "una vida digna" << QStringList { "vida", "vida digna" };
    // The emoji is one character but two UTF-16 units and four UTF-8 bytes. The hit must start at
    // unit 3; a position counted in bytes would be 5 and would cut the wrong piece.
    QTest::newRow("after a character outside the BMP")
        << "dignidad" << QString::fromUtf8("\xF0\x9F\x98\x80 dignidad")
        << QStringList { "dignidad" };
    QTest::newRow("excluded words are not shown") << "vida -digna"
                                                  << "una vida digna" << QStringList { "vida" };
}

void TestTextQuery::hitsFollowTheWordRule()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    // The matcher receives the shown terms, which leave out excluded words; that is why "-digna"
    // marks nothing.
    const TextMatcher matcher(textquery::parse(query).shownTerms());
    QStringList found;
    // Positions are QString indexes and the end is exclusive, so the length is the plain
    // difference.
    for (const TextHit &hit : matcher.hits(text))
        found << text.mid(hit.start, hit.end - hit.start);
    QCOMPARE(found, hits);
}

void TestTextQuery::concordanceLinesAndTheirContext()
{
    session->reset();
    session->setText(QStringLiteral("dignidad OR \"vida digna\""));
    const CaseRows rows = session->visibleRows();
    const std::vector<concordance::Line> lines
        = concordance::lines(rows, session->textQuery().shownTerms());
    // In the table's order, then the columns' order.
    QStringList where;
    for (const concordance::Line &line : lines)
        where << QStringLiteral("%1 %2").arg(
            session->table().row(line.row).text(ID), concordance::columnTitle(line.column));
    QCOMPARE(where,
        (QStringList {
            "C-1 Párrafos destacados", "C-2 Observaciones", "OC-1 Etiquetas", "C-4 Hechos" }));
    // The same lines when the index names the columns to read.
    const std::vector<quint32> columns
        = session->textIndex()->columnsWith(session->textQuery().shownTerms());
    // Gives the mask bit of a column from its position in kColumns, not from its number in the
    // schema. The column has to be in that list, since the search would otherwise return the end
    // position.
    const auto bit = [](int column) {
        return quint32(1) << (std::find(
                                  textsearch::kColumns.begin(), textsearch::kColumns.end(), column)
                   - textsearch::kColumns.begin());
    };
    QCOMPARE(columns[0], bit(ParrafosDestacados));
    QCOMPARE(columns[2], quint32(0)); // C-3: neither
    QVERIFY(concordance::lines(rows, session->textQuery().shownTerms(), {}, &columns) == lines);
    // The same lines counted, then found again case by case, in any order of reading.
    const concordance::PagedLines paged(rows, session->textQuery().shownTerms(), columns);
    QCOMPARE(paged.size(), qint64(lines.size()));
    QCOMPARE(paged.casesWithLines(), 4);
    QVERIFY(paged.all() == lines);
    concordance::PagedLines::Reader reader(paged);
    // Goes back, forward and to the same line twice, so a reader that could only advance, or that
    // kept a stale case, would fail.
    for (qint64 i : { 3, 0, 2, 1, 3 })
        QVERIFY(reader.at(i) == lines[size_t(i)]);
    const concordance::Context c = concordance::context(session->table().row(0), lines[0]);
    QCOMPARE(c.before, QStringLiteral("La"));
    QCOMPARE(c.hit, QStringLiteral("dignidad"));
    QCOMPARE(c.after, QStringLiteral("humana es inviolable."));

    // At most 60 characters each side, cut where a word ends, on one line.
    const QString text
        = QStringLiteral("aaaa bbbbbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee "
                         "ffffffffff\ngggg DIGNIDAD hhhhhhhhhh iiiiiiiiii\tjjjjjjjjjj "
                         "kkkkkkkkkk llllllllll mmmmmmmmmm nnnn");
    const int start = text.indexOf(QStringLiteral("DIGNIDAD"));
    const concordance::Context cut
        = concordance::context(text, concordance::Line { 0, Hechos, start, start + 8 });
    // The five words take 48 characters, and the word before them would pass the limit, so it is
    // left out whole.
    QCOMPARE(cut.before, QStringLiteral("cccccccccc dddddddddd eeeeeeeeee ffffffffff gggg"));
    // Five words of ten letters and four spaces make 54 characters; a sixth word would bring it to
    // 65.
    QCOMPARE(cut.after, QStringLiteral("hhhhhhhhhh iiiiiiiiii jjjjjjjjjj kkkkkkkkkk llllllllll"));
    QVERIFY(cut.before.size() <= concordance::kContextLength);
    QVERIFY(cut.after.size() <= concordance::kContextLength);
    session->reset();
}

// A word found in one column only, for each column that the search reads: the first and the
// last included.
void TestTextQuery::everySearchedColumnIsIndexed()
{
    fixture::Workspace other;
    std::vector<fixture::Row> rows;
    // One case per searched column, with a marker that carries the column's number. Whole-word
    // matching keeps marca1 from also finding marca12.
    for (int column : textsearch::kColumns) {
        fixture::Row row = fixture::makeRow(QStringLiteral("C-%1").arg(column), 2000);
        row[column] = QStringLiteral("marca%1").arg(column);
        rows.push_back(row);
    }
    other.writeCases(rows);
    CaseSession s(loadCases(Database(QStringLiteral("basededatos.db"))));
    s.setTextIndex(TextIndex::build(s.table()));
    for (int column : textsearch::kColumns) {
        s.setText(QStringLiteral("marca%1").arg(column));
        QStringList visible;
        for (const CaseRow *row : s.visibleRows())
            visible << row->text(ID);
        // Exactly one case must appear: none would mean the column is not indexed, and more than
        // one that markers are mixed up.
        QVERIFY2(visible == QStringList { QStringLiteral("C-%1").arg(column) },
            qPrintable(
                concordance::columnTitle(column) + QStringLiteral(": ") + visible.join(',')));
    }
}

// The concordance asks the index on a worker thread while the window's thread looks up the
// query being typed: the index serves both, also where the library's own default would let one
// connection be used by one thread only (this program's, see main).
void TestTextQuery::indexServesTwoThreads()
{
    TextIndex &index = const_cast<TextIndex &>(*session->textIndex());
    const std::vector<textquery::Term> terms
        = textquery::parse(QStringLiteral("dignidad \"vida digna\"")).shownTerms();
    // The expected answers are taken on one thread before the worker starts, so they serve as the
    // reference for both loops.
    const std::vector<quint32> columns = index.columnsWith(terms);
    const textquery::Query a = textquery::parse(QStringLiteral("tortura OR lima"));
    const textquery::Query b = textquery::parse(QStringLiteral("\"derechos humanos\""));
    // A RowSet has one flag for each table row; this turns the set flags into identifiers in table
    // order.
    const auto ids = [&](const RowSet &rows) {
        QStringList out;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r])
                out << session->table().row(int(r)).text(ID);
        }
        return out;
    };
    const QStringList expectedA = ids(index.matching(a));
    const QStringList expectedB = ids(index.matching(b));
    // Both threads add to it, hence the atomic. Mismatches are counted and checked after the join,
    // because a failing QCOMPARE would return from the function and destroy a thread that is still
    // joinable, which ends the program.
    std::atomic<int> wrong { 0 };
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i) {
            // An exception that left the thread's function would terminate the program, so it is
            // counted as a wrong answer.
            try {
                if (index.columnsWith(terms) != columns)
                    ++wrong;
            } catch (...) {
                ++wrong;
            }
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Alternates between two queries with different results, so an answer left over from the
        // previous query would show.
        if (ids(index.matching(i % 2 ? a : b)) != (i % 2 ? expectedA : expectedB))
            ++wrong;
    }
    worker.join();
    QCOMPARE(wrong.load(), 0);
}

// The expected column is the one the passage is taken from, and -1 with an empty passage stands
// for no hit.
void TestTextQuery::passageAroundTheBestHit_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("facts"); // Hechos
    QTest::addColumn<QString>("remarks"); // Observaciones, after Hechos in the searched columns
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("html");
    // Fifteen distinct words, so the expected passages show exactly where the cut falls.
    const QString counting = QStringLiteral("uno dos tres cuatro cinco seis siete ocho nueve diez "
                                            "once doce trece catorce quince");
    QTest::newRow("at the text's start") << "dignidad"
                                         << "Dignidad humana ante todo"
                                         << "" << int(Hechos) << "<b>Dignidad</b> humana ante todo";
    // Twelve words are shown, cuatro to quince. The hit is the last word, so all the room goes to
    // the words before it and no mark follows.
    QTest::newRow("at the text's end: cut before only")
        << "quince" << counting << "" << int(Hechos)
        << "… cuatro cinco seis siete ocho nueve diez once doce trece catorce <b>quince</b>";
    // Again twelve words: five before the hit and six after it.
    QTest::newRow("in the middle: cut on both sides, whole words")
        << "ocho" << counting << "" << int(Hechos)
        << "… tres cuatro cinco seis siete <b>ocho</b> nueve diez once doce trece catorce …";
    // Hechos comes first in the searched columns but has just one of the two words, so the passage
    // must come from Observaciones.
    QTest::newRow("the column with both words, though the other comes first")
        << "vida digna"
        << "La vida ante todo"
        << "Una vida digna, y digna." << int(Observaciones)
        << "Una <b>vida</b> <b>digna</b>, y <b>digna</b>.";
    QTest::newRow("a phrase in bold whole, accents and case aside")
        << "\"vida digna\""
        << "Una VIDA Digná\nsegunda línea"
        << "" << int(Hechos) << "Una <b>VIDA Digná</b> segunda línea";
    // The tags in the text are escaped while those added around a hit are not. "indignos" stays
    // plain because a prefix has to stand at the start of a word.
    QTest::newRow("a prefix, markup escaped")
        << "dign*"
        << "<b>indignos</b> y dignas"
        << "" << int(Hechos) << "&lt;b&gt;indignos&lt;/b&gt; y <b>dignas</b>";
    QTest::newRow("no hit") << "tortura"
                            << "nada"
                            << "" << -1 << "";
}

// The passage of "Fragmento": about twelve words around the best hit, cut between words, "…"
// where the text goes on, on one line, the hits in bold.
void TestTextQuery::passageAroundTheBestHit()
{
    QFETCH(QString, query);
    QFETCH(QString, facts);
    QFETCH(QString, remarks);
    QFETCH(int, column);
    QFETCH(QString, html);
    fixture::Row r = fixture::makeRow(QStringLiteral("C-1"), 2000);
    r[Hechos] = facts;
    r[Observaciones] = remarks;
    // The table is made in memory from the single row, so this test needs no database or index.
    const std::shared_ptr<const CaseTable> table = fixture::caseTableOf({ r });
    const TextMatcher matcher(textquery::parse(query).shownTerms());
    const snippet::Passage p = snippet::best(table->row(0), matcher);
    QCOMPARE(p.column, column);
    QCOMPARE(p.html(), html);
}

// Covers a single word, alternatives, a phrase and a prefix. Each query has to find at least one
// case, because the test refuses an empty ranking.
void TestTextQuery::relevanceIsFts5sBm25_data()
{
    QTest::addColumn<QString>("query");
    for (const char *query : { "dignidad", "vida OR tortura OR perú", "\"derechos humanos\"",
             "desaparici*", "lima OR dignidad OR niña" })
        QTest::newRow(query) << QString::fromUtf8(query);
}

// The ranking by relevance gives the order of FTS5's own bm25() (which reads each text's
// length from the index row by row), best first, equal scores in the table's order.
void TestTextQuery::relevanceIsFts5sBm25()
{
    QFETCH(QString, query);
    const std::vector<textquery::Term> terms = textquery::parse(query).shownTerms();
    TextIndex &index = const_cast<TextIndex &>(*session->textIndex());
    const std::vector<int> ranked = index.rowsByRelevance(terms);
    // Keyed by table row, so that a score can be looked up for each row in the order the ranking
    // gives.
    std::map<int, double> score;
    for (const auto &[row, value] : index.bm25Scores(terms))
        score[row] = value;
    // Both must cover the same number of rows; a ranked row without a score would make the at()
    // below throw.
    QCOMPARE(ranked.size(), score.size());
    QVERIFY(!ranked.empty());
    for (size_t i = 1; i < ranked.size(); ++i) {
        const double before = score.at(ranked[i - 1]), after = score.at(ranked[i]);
        // The tolerance is relative for large scores and never below 1e-9: a score of 20 allows
        // 2e-8, and one of 0.5 allows 1e-9.
        const bool tied = std::abs(before - after) <= 1e-9 * std::max(1.0, std::abs(before));
        // Neighbours are compared pair by pair. A higher value counts as better here, whereas
        // SQL's bm25() gives lower numbers to better matches. Tied rows must keep ascending row
        // numbers.
        QVERIFY2(tied ? ranked[i - 1] < ranked[i] : before > after,
            qPrintable(QStringLiteral("%1 (%2) before %3 (%4)")
                           .arg(ranked[i - 1])
                           .arg(before)
                           .arg(ranked[i])
                           .arg(after)));
    }
}

// The library's default for this program: a connection used by one thread at a time, unless it
// asks for more.
int main(int argc, char *argv[])
{
    // Has to come before the first use of SQLite, because the threading mode can no longer be
    // changed once the library is initialized.
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    QCoreApplication app(argc, argv);
    TestTextQuery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_textquery.moc"
