// The search as a value and the case session that applies it, with no window at all.
#include "filtering/caseorder.h"
#include "filtering/casesession.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/searchstate.h"
#include "filtering/textindex.h"
#include "support/fixture.h"
#include "support/searchparts.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace schema::col;

Q_DECLARE_METATYPE(SearchState)

namespace {

// While it is set, every allocation of at least this many bytes fails, as when memory runs out
// for the large pieces of a search (a flag per case, say); 0: none fails. The toolkit's hash
// tables grow inside functions that may not throw, so the size stays above anything a small set
// of names allocates, and below what the session's pieces per case take.
std::atomic<std::size_t> failFrom { 0 };

// Runs change without memory for large pieces; answers whether it failed for want of it.
bool failsWithoutMemory(const std::function<void()> &change)
{
    failFrom = 16 * 1024;
    try {
        change();
    } catch (const std::bad_alloc &) {
        failFrom = 0;
        return true;
    }
    failFrom = 0;
    return false;
}

} // namespace

void *operator new(std::size_t size)
{
    const std::size_t from = failFrom.load();
    if (from != 0 && size >= from)
        throw std::bad_alloc();
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void applyFiltersOnceAndOnlyWhatDiffers();
    void stateIsKeptInItsCanonicalForm();
    void singleChangesResetAndTheOption();
    void failedChangeLeavesTheSearch();
    void jsonRoundTrip_data();
    void jsonRoundTrip();
    void jsonRefusesWhatItCannotRead_data();
    void jsonRefusesWhatItCannotRead();
    void ordersTheVisibleCases_data();
    void ordersTheVisibleCases();
    void orderHoldsThroughTheSearch();
    void relevanceFollowsTheQuery();
    void orderWords_data();
    void orderWords();

private:
    QStringList visibleIds() const;
    std::unique_ptr<CaseSession> session;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

void TestSession::init()
{
    auto row = [](const char *id, int year, const char *caption, const char *country) {
        fixture::Row r = fixture::makeRow(QString::fromLatin1(id), year);
        r[Caratula] = QString::fromUtf8(caption);
        r[Pais] = QString::fromUtf8(country);
        return r;
    };
    const std::vector<fixture::Row> rows { row("C-1", 1990, "Pérez vs. Perú", "Perú"),
        row("C-2", 1995, "Gómez vs. Chile", "Chile"), row("OC-1", 2000, "Opinión", ""),
        row("C-3", 2005, "Peru Sur vs. Perú", "Perú. Chile") };
    session = std::make_unique<CaseSession>(fixture::caseTableOf(rows), fixture::idsOf(rows));
    tester = std::make_unique<QAbstractItemModelTester>(
        session->viewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestSession::cleanup()
{
    tester.reset();
    session.reset();
}

QStringList TestSession::visibleIds() const
{
    QStringList ids;
    for (const CaseRow *row : session->visibleRows())
        ids << row->text(ID);
    return ids;
}

void TestSession::applyFiltersOnceAndOnlyWhatDiffers()
{
    QSignalSpy states(session.get(), &CaseSession::stateChanged);
    QSignalSpy filterings(session.get(), &CaseSession::visibleChanged);
    SearchState s;
    s.set(criteria::Caratula, QStringLiteral("vs"));
    s.set(criteria::NoOC, QStringLiteral("unticked"));
    s.unticked[checklists::Paises] = QStringList { "Chile" };
    session->apply(s);
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-3" }));
    QCOMPARE(states.size(), 1);
    QCOMPARE(filterings.size(), 1); // three predicates, one filtering
    QCOMPARE(
        fixture::restrictingParts(*session), (QStringList { "Caratula", "NoOC", "PaisesLista" }));
    QCOMPARE(session->tickedEntries(checklists::Paises), (QStringList { "", "Perú" }));

    // The same search again changes nothing; one criterion less touches that one only.
    session->apply(session->state());
    QCOMPARE(states.size(), 1);
    QCOMPARE(filterings.size(), 1);
    SearchState less = session->state();
    less.set(criteria::Caratula, QString());
    session->apply(less);
    QCOMPARE(fixture::restrictingParts(*session), (QStringList { "NoOC", "PaisesLista" }));
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-3" }));
    QCOMPARE(filterings.size(), 2);
}

void TestSession::stateIsKeptInItsCanonicalForm()
{
    SearchState s;
    s.set(criteria::NoSentencias, QStringLiteral("any text"));
    QCOMPARE(s.value(criteria::NoSentencias),
        criteria::tickOff(criteria::kCriteria[criteria::NoSentencias]));
    // Unticked entries in the list's own order, without those the database lacks.
    s.unticked[checklists::Paises] = QStringList { "Perú", "Atlantis", "Chile" };
    QCOMPARE(session->missingEntries(s), QStringList { "Listado de Paises: \"Atlantis\"" });
    session->apply(s);
    QCOMPARE(session->state().unticked[checklists::Paises], (QStringList { "Chile", "Perú" }));
    QCOMPARE(visibleIds(), QStringList { "OC-1" }); // advisory opinions without a State

    // A choice that its list does not offer is refused before anything changes.
    const SearchState before = session->state();
    SearchState wrong = before;
    wrong.set(criteria::TipoSent, QStringLiteral("Otra cosa"));
    QVERIFY_EXCEPTION_THROWN(session->apply(wrong), SearchStateError);
    QCOMPARE(session->state(), before);
    wrong.set(criteria::TipoSent, criteria::choices(criteria::TipoSent).at(0)); // the neutral entry
    QVERIFY_EXCEPTION_THROWN(session->apply(wrong), SearchStateError);
}

void TestSession::singleChangesResetAndTheOption()
{
    session->setCriterion(criteria::Caratula, QStringLiteral("peru"));
    QCOMPARE(visibleIds(), QStringList { "C-3" });
    session->setIgnoreAccents(true); // "peru" now finds "Perú" too
    QVERIFY(session->state().ignoreAccents);
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-3" }));
    session->setUnticked(checklists::Paises, QStringList { "Perú" });
    QCOMPARE(visibleIds(), QStringList { "C-3" });
    // Every confirmation installs the list again, also one that changes nothing.
    QSignalSpy filterings(session.get(), &CaseSession::visibleChanged);
    session->setUnticked(checklists::Paises, QStringList { "Perú" });
    QCOMPARE(filterings.size(), 1);

    session->reset();
    QVERIFY(fixture::restrictingParts(*session).isEmpty());
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "OC-1", "C-3" }));
    QVERIFY(session->state().ignoreAccents); // the option is not part of a reset
    SearchState neutral;
    neutral.ignoreAccents = true;
    QCOMPARE(session->state(), neutral);
    QVERIFY(neutral.isNeutral());
}

// A change that fails half-way (here for want of memory for the flags of many cases) leaves the
// search and the visible cases as they were, and says nothing changed; with memory it succeeds.
void TestSession::failedChangeLeavesTheSearch()
{
    std::vector<fixture::Row> many;
    for (int i = 0; i < 200000; ++i) // a flag per case: 25 kB
        many.push_back(fixture::makeRow(QStringLiteral("C-%1").arg(i), 1980 + i % 40));
    CaseSession large(fixture::caseTableOf(many), fixture::idsOf(many));
    large.setCriterion(criteria::YearMin, QStringLiteral("2018"));
    const SearchState before = large.state();
    const int visible = large.visibleCount();
    SearchState wider = before;
    wider.set(criteria::NroSent, QStringLiteral("C-1"));
    wider.unticked[checklists::Paises] = QStringList { "Chile" };
    const std::vector<std::pair<const char *, std::function<void()>>> changes {
        { "a criterion", [&] { large.setCriterion(criteria::NroSent, QStringLiteral("C-1")); } },
        { "a whole search", [&] { large.apply(wider); } },
    };
    for (const auto &[what, change] : changes) {
        QSignalSpy states(&large, &CaseSession::stateChanged);
        QVERIFY2(failsWithoutMemory(change), what);
        QVERIFY2(large.state() == before && large.visibleCount() == visible
                && fixture::restrictingParts(large) == QStringList { "YearMin" }
                && states.isEmpty(),
            what);
        change();
        QVERIFY2(large.visibleCount() < visible && states.size() == 1, what);
        large.apply(before);
    }
}

void TestSession::jsonRoundTrip_data()
{
    QTest::addColumn<SearchState>("state");
    QTest::newRow("neutral") << SearchState();
    SearchState full;
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const auto id = static_cast<criteria::Id>(i);
        const QStringList choices = criteria::choices(id);
        full.set(id, choices.isEmpty() ? QStringLiteral("«%1» ñ 𝄞").arg(i) : choices.last());
    }
    // The year fields hold digits only (a leading zero too, and a year still being typed).
    full.set(criteria::YearMin, QStringLiteral("0199"));
    full.set(criteria::YearMax, QStringLiteral("20"));
    full.unticked[checklists::Paises] = QStringList { "Chile", "" };
    full.unticked[checklists::Formulas] = QStringList();
    full.ignoreAccents = true;
    QTest::newRow("every criterion and list") << full;
}

void TestSession::jsonRoundTrip()
{
    QFETCH(SearchState, state);
    const QByteArray json = QJsonDocument(state.toJson()).toJson();
    QCOMPARE(SearchState::fromJson(QJsonDocument::fromJson(json).object()), state);
}

void TestSession::jsonRefusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown criterion")
        << QByteArray(R"({"criterios": {"X": "a"}})") << "desconocido";
    QTest::newRow("text for a check box")
        << QByteArray(R"({"criterios": {"NoOC": "C"}})") << "no es true ni false";
    QTest::newRow("number for a field")
        << QByteArray(R"({"criterios": {"YearMin": 1990}})") << "no es un texto";
    // A year field holds digits only: any other text would silently leave the criterion off.
    QTest::newRow("year with a letter")
        << QByteArray(R"({"criterios": {"YearMin": "199O"}})") << "\"YearMin\" no es un año";
    QTest::newRow("year with a space")
        << QByteArray(R"({"criterios": {"YearMax": " 2000"}})") << "\"YearMax\" no es un año";
    QTest::newRow("year in other digits")
        << QByteArray(R"({"criterios": {"YearMax": "٢٠٠٠"}})") << "\"YearMax\" no es un año";
    QTest::newRow("unknown list") << QByteArray(R"({"desmarcadas": {"X": []}})") << "desconocida";
    QTest::newRow("entry not a text")
        << QByteArray(R"({"desmarcadas": {"PaisesLista": [1]}})") << "no es un texto";
    QTest::newRow("criteria not an object")
        << QByteArray(R"({"criterios": []})") << "no es un objeto";
    QTest::newRow("option not a boolean")
        << QByteArray(R"({"ignorarTildes": "sí"})") << "no es true ni false";
}

void TestSession::jsonRefusesWhatItCannotRead()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    try {
        SearchState::fromJson(QJsonDocument::fromJson(json).object());
        QFAIL("read");
    } catch (const SearchStateError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

namespace {

// Five cases whose dates, captions, countries and IDs tie and lack values in the ways that an
// order must handle.
std::unique_ptr<CaseSession> orderedFixture()
{
    const auto row
        = [](const char *id, std::optional<int> year, const char *caption, const char *country) {
              fixture::Row r = fixture::makeRow(QString::fromLatin1(id), year.value_or(2000));
              r[Fecha] = year ? QVariant(fixture::utcSeconds(*year, 3, 1)) : QVariant();
              r[Caratula] = QString::fromUtf8(caption);
              r[Pais] = QString::fromUtf8(country);
              return r;
          };
    const std::vector<fixture::Row> rows { row("C-10", 1995, "Zeta vs. Chile", "Chile"),
        row("C-2", 1990, "álvarez vs. Perú", "Perú"), row("OC-3", 2000, "Opinión consultiva", ""),
        row("C-1", 1995, "Beta vs. Perú", "Perú"), row("OC-12", std::nullopt, "", "") };
    return std::make_unique<CaseSession>(fixture::caseTableOf(rows), fixture::idsOf(rows));
}

QStringList idsOf(const CaseRows &rows)
{
    QStringList ids;
    for (const CaseRow *row : rows)
        ids << row->cells[ID];
    return ids;
}

} // namespace

void TestSession::ordersTheVisibleCases_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("ids");
    // Equal values keep the database's order, missing ones come last either way; IDs go by
    // their letters, then their number.
    QTest::newRow("database") << "" << QStringList { "C-10", "C-2", "OC-3", "C-1", "OC-12" };
    QTest::newRow("date") << "fecha" << QStringList { "C-2", "C-10", "C-1", "OC-3", "OC-12" };
    QTest::newRow("date, newest first")
        << "-fecha" << QStringList { "OC-3", "C-10", "C-1", "C-2", "OC-12" };
    QTest::newRow("caption, accents aside")
        << "caratula" << QStringList { "C-2", "C-1", "OC-3", "C-10", "OC-12" };
    QTest::newRow("caption, Z to A")
        << "-caratula" << QStringList { "C-10", "OC-3", "C-1", "C-2", "OC-12" };
    QTest::newRow("country") << "pais" << QStringList { "C-10", "C-2", "C-1", "OC-3", "OC-12" };
    QTest::newRow("natural ID") << "id" << QStringList { "C-1", "C-2", "C-10", "OC-3", "OC-12" };
    QTest::newRow("natural ID, reversed")
        << "-id" << QStringList { "OC-12", "OC-3", "C-10", "C-2", "C-1" };
}

void TestSession::ordersTheVisibleCases()
{
    QFETCH(QString, word);
    QFETCH(QStringList, ids);
    const std::unique_ptr<CaseSession> s = orderedFixture();
    QAbstractItemModelTester tester(
        s->viewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const CaseOrder order = word.isEmpty() ? CaseOrder() : *caseorder::fromWord(word);
    QSignalSpy changed(s.get(), &CaseSession::orderChanged);
    s->setOrder(order);
    QCOMPARE(idsOf(s->visibleRows()), ids);
    QCOMPARE(changed.size(), order.isDatabase() ? 0 : 1);
    // Each row is found where it is shown, and counting reads the database's order.
    for (int r = 0; r < s->visibleCount(); ++r) {
        const QModelIndex source = s->proxy().mapToSource(s->proxy().index(r, 0));
        QCOMPARE(s->proxy().mapFromSource(source).row(), r);
    }
    QCOMPARE(idsOf(s->visibleRowsInDatabaseOrder()),
        (QStringList { "C-10", "C-2", "OC-3", "C-1", "OC-12" }));
}

// The order stays through a keystroke, a reset and a whole search applied.
void TestSession::orderHoldsThroughTheSearch()
{
    const std::unique_ptr<CaseSession> s = orderedFixture();
    s->setOrder(*caseorder::fromWord(QStringLiteral("-fecha")));
    s->setCriterion(criteria::Caratula, QStringLiteral("vs"));
    QCOMPARE(idsOf(s->visibleRows()), (QStringList { "C-10", "C-1", "C-2" }));
    QCOMPARE(idsOf(s->visibleRowsInDatabaseOrder()), (QStringList { "C-10", "C-2", "C-1" }));
    SearchState other;
    other.set(criteria::NoOC, criteria::tickOff(criteria::kCriteria[criteria::NoOC]));
    s->apply(other);
    QCOMPARE(idsOf(s->visibleRows()), (QStringList { "C-10", "C-1", "C-2" }));
    s->reset();
    QCOMPARE(idsOf(s->visibleRows()), (QStringList { "OC-3", "C-10", "C-1", "C-2", "OC-12" }));
    QCOMPARE(s->order(), *caseorder::fromWord(QStringLiteral("-fecha")));
}

// Relevance is FTS5's bm25 over the query's words: the case that says the word most, in the
// fewest words, first; ties in the database's order. Without a query there is none, and
// clearing the query goes back to the database's order.
void TestSession::relevanceFollowsTheQuery()
{
    const auto row = [](const char *id, const char *facts) {
        fixture::Row r = fixture::makeRow(QString::fromLatin1(id), 2000);
        r[Hechos] = QString::fromUtf8(facts);
        return r;
    };
    const QString padding = QStringLiteral(" sobre los hechos del caso").repeated(20);
    const std::vector<fixture::Row> rows { row("C-1", "la dignidad una vez"),
        row("C-2", "nada que ver"), row("C-3", "dignidad, dignidad y dignidad humana"),
        row("C-4", qPrintable(QStringLiteral("la dignidad") + padding)),
        row("C-5", "la dignidad una vez") };
    CaseSession s(fixture::caseTableOf(rows), fixture::idsOf(rows));
    const CaseOrder relevance { CaseOrder::Key::Relevance, false };
    QVERIFY(!s.canOrderByRelevance());
    QVERIFY_EXCEPTION_THROWN(s.setOrder(relevance), SearchStateError);
    s.setText(QStringLiteral("dignidad"));
    QVERIFY(s.canOrderByRelevance());
    s.setOrder(relevance); // before the index: the database's order meanwhile
    QCOMPARE(idsOf(s.visibleRows()), (QStringList { "C-1", "C-2", "C-3", "C-4", "C-5" }));
    s.setTextIndex(TextIndex::build(s.table()));
    QCOMPARE(idsOf(s.visibleRows()), (QStringList { "C-3", "C-1", "C-5", "C-4" }));
    // A word added: the ranking is made again (the rarer word weighs more); an exclusion alone
    // ranks nothing.
    s.setText(QStringLiteral("nada OR humana"));
    QCOMPARE(idsOf(s.visibleRows()), (QStringList { "C-2", "C-3" }));
    QCOMPARE(s.order(), relevance);
    QSignalSpy changed(&s, &CaseSession::orderChanged);
    s.setText(QStringLiteral("-nada"));
    QCOMPARE(s.order(), CaseOrder());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(idsOf(s.visibleRows()), (QStringList { "C-1", "C-3", "C-4", "C-5" }));
}

void TestSession::orderWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("valid");
    for (const char *word : { "relevancia", "fecha", "-fecha", "caratula", "-pais", "id" })
        QTest::newRow(word) << word << true;
    for (const char *word : { "", "-", "-relevancia", "Fecha", "fecha ", "--fecha", "base" })
        QTest::newRow(qPrintable(QStringLiteral("«%1»").arg(word))) << word << false;
}

// The words of the command line and of saved searches, read and written back alike.
void TestSession::orderWords()
{
    QFETCH(QString, word);
    QFETCH(bool, valid);
    const std::optional<CaseOrder> order = caseorder::fromWord(word);
    QCOMPARE(order.has_value(), valid);
    if (order)
        QCOMPARE(caseorder::word(*order), word);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
