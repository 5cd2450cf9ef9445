// The search as a value, with no window: the history of its states (steps, a run of typing as
// one step, the limit), the search said in words, and narrowing it to one category of a figure.
#include "filtering/narrowing.h"
#include "filtering/searchhistory.h"
#include "filtering/searchwords.h"

#include <QtTest>

using criteria::Caratula;
using criteria::TemaPrimario;

// Checks the search as plain data: SearchState values are built by small helpers, fed to the
// history, described in words and narrowed to a figure's category. The history tests record states
// in sequence and count the undo steps; the other two compare results row by row. Both of those
// need the full entries of a checklist, since a state stores just what is unticked. These metatype
// declarations let the two types serve as columns in Qt Test data tables.
Q_DECLARE_METATYPE(SearchState)
Q_DECLARE_METATYPE(narrowing::Category)

namespace {

// Takes the state by value and returns the changed copy, so the caller's state stays as it was.
// Calls nest to set several fields: a minimum of 2000 inside a maximum of 2010 gives the range.
SearchState with(criteria::Id id, const QString &value, SearchState state = SearchState())
{
    state.set(id, value);
    return state;
}

// Replaces the list's whole set of unticked entries and doesn't add to it: unticking Chile and
// then Perú on the result leaves Perú alone unticked.
SearchState withUnticked(checklists::Id list, const QStringList &off, SearchState state = {})
{
    state.unticked[static_cast<size_t>(list)] = off;
    return state;
}

// Fills the entries of the country list alone; the other checklists stay as default-constructed.
ChecklistEntries countries(const QStringList &entries)
{
    ChecklistEntries all;
    all[checklists::Paises] = entries;
    return all;
}

// Five entries, on which the expected "4 de 5" and the lists of remaining countries below depend.
// Adding a country means changing those rows.
const QStringList kCountries { QStringLiteral("Argentina"), QStringLiteral("Chile"),
    QStringLiteral("Colombia"), QStringLiteral("Perú"), QStringLiteral("Uruguay") };

} // namespace

class TestSearchHistory : public QObject {
    Q_OBJECT
private slots:
    void typingInOneFieldIsOneStep();
    void everyOtherChangeIsAStep();
    void undoAndRedoGiveTheExactStates();
    void keepsTheLastHundredSteps();
    void saysTheSearchInWords_data();
    void saysTheSearchInWords();
    void narrowsToACategory_data();
    void narrowsToACategory();
};

void TestSearchHistory::typingInOneFieldIsOneStep()
{
    // A new history stands at the neutral state with no steps. The four recorded texts differ from
    // each other in one typed field, so they merge, and a single undo would clear the whole word.
    SearchHistory h;
    for (const char *typed : { "P", "Pe", "Per", "Perú" })
        h.record(with(Caratula, QString::fromUtf8(typed)));
    QCOMPARE(h.undoSteps(), 1);
    QCOMPARE(h.current(), with(Caratula, QStringLiteral("Perú")));
    // Another field, then the first one again: two more steps.
    h.record(with(TemaPrimario, QStringLiteral("d"), h.current()));
    h.record(with(TemaPrimario, QStringLiteral("di"), h.current()));
    h.record(with(Caratula, QStringLiteral("Perú V"), h.current()));
    QCOMPARE(h.undoSteps(), 3);
    // After a seal (the focus moved), the same field starts a step of its own.
    h.seal();
    // The new run begins at "Perú V", the state current when the seal was set.
    h.record(with(Caratula, QStringLiteral("Perú Vs"), h.current()));
    QCOMPARE(h.undoSteps(), 4);
    // Typed back to where the run began: the run is no step at all.
    h.record(with(Caratula, QStringLiteral("Perú V"), h.current()));
    // The state equals the one before the run, so the fourth step is taken back. Keeping it would
    // give the user an undo that changes nothing.
    QCOMPARE(h.undoSteps(), 3);
    // An equal state records nothing.
    h.record(h.current());
    QCOMPARE(h.undoSteps(), 3);
}

void TestSearchHistory::everyOtherChangeIsAStep()
{
    SearchHistory h;
    h.record(with(criteria::MenDignidad, QStringLiteral("Sí")));
    // The same field changes twice, yet each choice is a step of its own: merging is for typed
    // fields, not for lists of choices.
    h.record(with(criteria::MenDignidad, QStringLiteral("No")));
    h.record(withUnticked(checklists::Paises, { QStringLiteral("Chile") }, h.current()));
    h.record(withUnticked(checklists::Paises, { QStringLiteral("Perú") }, h.current()));
    h.record(with(Caratula, QStringLiteral("a"), h.current()));
    SearchState accents = h.current();
    accents.ignoreAccents = true;
    h.record(accents);
    // The field is the same as in the step with "a", but the accent option came between, so the
    // two don't merge.
    h.record(with(Caratula, QStringLiteral("ab"), h.current())); // after the option: a new run
    h.record(SearchState()); // a reset
    // Two choices, two country changes, "a", the accent option, "ab" and the reset make eight.
    QCOMPARE(h.undoSteps(), 8);
    // Gives the one typed field in which two states differ, or nothing. A check box isn't typed,
    // so its change yields no field and can't join a run.
    QVERIFY(!SearchHistory::typedField(SearchState(), with(criteria::NoOC, QStringLiteral("x"))));
    QCOMPARE(*SearchHistory::typedField(SearchState(), with(TemaPrimario, QStringLiteral("x"))),
        TemaPrimario);
    // The query over the whole text is a field of its own: its keystrokes make one step, and a
    // keystroke in another field starts the next.
    SearchHistory t;
    for (const char *typed : { "d", "di", "dig" }) {
        SearchState state = t.current();
        state.text = QString::fromUtf8(typed);
        t.record(state);
    }
    QCOMPARE(t.undoSteps(), 1);
    QCOMPARE(t.current().text, QStringLiteral("dig"));
    t.record(with(Caratula, QStringLiteral("P"), t.current()));
    QCOMPARE(t.undoSteps(), 2);
    // Two typed fields differ at once, so there is no single field to attribute the change to, and
    // it must count as a separate step.
    SearchState both = with(Caratula, QStringLiteral("x"));
    both.text = QStringLiteral("y");
    QVERIFY(!SearchHistory::typedField(SearchState(), both));
}

void TestSearchHistory::undoAndRedoGiveTheExactStates()
{
    // Each state builds on the one before, so every undo below must restore the complete earlier
    // state, not just the field changed last.
    const SearchState a = with(Caratula, QStringLiteral("Loayza"));
    const SearchState b = withUnticked(checklists::Paises, { QStringLiteral("Chile") }, a);
    const SearchState c = with(criteria::YearMin, QStringLiteral("2000"), b);
    SearchHistory h;
    for (const SearchState &s : { a, b, c })
        h.record(s);
    // Nothing has been undone yet, so redo gives an empty optional; the same holds for undo at the
    // oldest state further down.
    QVERIFY(!h.redo());
    QCOMPARE(*h.undo(), b);
    QCOMPARE(*h.undo(), a);
    QCOMPARE(*h.undo(), SearchState());
    QVERIFY(!h.canUndo());
    QVERIFY(!h.undo());
    QCOMPARE(*h.redo(), a);
    QCOMPARE(*h.redo(), b);
    QVERIFY(h.canRedo());
    // A new change after undoing drops what could be redone.
    const SearchState d = with(criteria::MenDignidad, QStringLiteral("Sí"), b);
    // Recorded while standing at b with c still ahead. Afterwards c is unreachable, and undo
    // followed by redo moves between b and d.
    h.record(d);
    QVERIFY(!h.canRedo());
    QCOMPARE(*h.undo(), b);
    QCOMPARE(*h.redo(), d);
    // A history starts where its database's search starts.
    QCOMPARE(SearchHistory(c).current(), c);
    QVERIFY(!SearchHistory(c).canUndo());
}

void TestSearchHistory::keepsTheLastHundredSteps()
{
    SearchHistory h;
    // A change in a checklist is a step each time, so the 150 records can't merge and the limit is
    // truly reached.
    for (int i = 1; i <= 150; ++i)
        h.record(withUnticked(checklists::Paises, { QString::number(i) }));
    QCOMPARE(h.undoSteps(), SearchHistory::kLimit);
    while (h.canUndo())
        h.undo();
    // With a limit of 100, undoing from state 150 ends at 150 - 100 = 50. The neutral start and
    // states 1 to 49 have been dropped, so this number depends on the limit.
    QCOMPARE(h.current(), withUnticked(checklists::Paises, { QStringLiteral("50") }));
}

void TestSearchHistory::saysTheSearchInWords_data()
{
    QTest::addColumn<SearchState>("state");
    QTest::addColumn<QString>("said");
    QTest::newRow("neutral") << SearchState() << QString();
    // Three of five are off, and the words name the two still ticked, not the ones the state
    // stores.
    QTest::newRow("a list with two entries ticked") << withUnticked(checklists::Paises,
        { QStringLiteral("Argentina"), QStringLiteral("Colombia"), QStringLiteral("Uruguay") })
                                                    << QStringLiteral("País: Chile, Perú");
    // With four ticked the names give way to a count, 5 - 1 = 4 of 5.
    QTest::newRow("a list with four ticked") << withUnticked(checklists::Paises,
        { QStringLiteral("Chile") }) << QStringLiteral("País: 4 de 5");
    QTest::newRow("a list with none ticked")
        << withUnticked(checklists::Paises, kCountries) << QStringLiteral("País: ninguno");
    const SearchState years = with(
        criteria::YearMax, QStringLiteral("2010"), with(criteria::YearMin, QStringLiteral("2000")));
    QTest::newRow("years") << years << QStringLiteral("Año: 2000–2010");
    QTest::newRow("from a year") << with(criteria::YearMin, QStringLiteral("2000"))
                                 << QStringLiteral("Año: desde 2000");
    QTest::newRow("up to a year") << with(criteria::YearMax, QStringLiteral("1999"))
                                  << QStringLiteral("Año: hasta 1999");
    QTest::newRow("one year") << with(
        criteria::YearMax, QStringLiteral("2005"), with(criteria::YearMin, QStringLiteral("2005")))
                              << QStringLiteral("Año: 2005");
    // Twenty is below the first accepted year, so the criterion is off and the description leaves
    // it out, in line with what the table shows.
    QTest::newRow("a year still being typed")
        << with(criteria::YearMin, QStringLiteral("20")) << QString();
    QTest::newRow("typed text") << with(Caratula, QStringLiteral("Loayza"))
                                << QStringLiteral("Carátula: «Loayza»");
    QTest::newRow("a choice") << with(criteria::MenDignidad, QStringLiteral("Sí"))
                              << QStringLiteral("Mención de la dignidad: Sí");
    QTest::newRow("a check box") << with(criteria::NoOC, QStringLiteral("x"))
                                 << QStringLiteral("Solo sentencias");
    SearchState all = withUnticked(checklists::Paises,
        { QStringLiteral("Argentina"), QStringLiteral("Colombia"), QStringLiteral("Uruguay"),
            QStringLiteral("Chile") },
        with(TemaPrimario, QStringLiteral("vida"), years));
    // The accent option is set but has no words in the expected text, so this row also pins that
    // it goes unmentioned.
    all.ignoreAccents = true;
    all.text = QStringLiteral("dignidad -militar");
    QTest::newRow("several, in the panel's order")
        << all
        << QStringLiteral(
               "Año: 2000–2010 · Tema primario: «vida» · País: Perú · Texto: «dignidad -militar»");
}

void TestSearchHistory::saysTheSearchInWords()
{
    QFETCH(SearchState, state);
    QFETCH(QString, said);
    // The entries are needed to turn the stored unticked names into the ticked ones, and to tell
    // how many there are in all.
    QCOMPARE(searchwords::describe(state, countries(kCountries)), said);
}

void TestSearchHistory::narrowsToACategory_data()
{
    QTest::addColumn<narrowing::Category>("category");
    QTest::addColumn<bool>("narrows");
    QTest::addColumn<SearchState>("expected");
    QTest::addColumn<QString>("said");
    // Carries a typed caption and an unticked label, so the expected states prove that narrowing
    // keeps the criteria already set. The words expected name the new category alone.
    const SearchState start = with(Caratula, QStringLiteral("Caso"),
        withUnticked(checklists::Etiquetas, { QStringLiteral("x") }));
    narrowing::Category year;
    year.year = 2005;
    // One year becomes a range with equal ends: both the minimum and the maximum are set to 2005.
    QTest::newRow("a year") << year << true
                            << with(criteria::YearMax, QStringLiteral("2005"),
                                   with(criteria::YearMin, QStringLiteral("2005"), start))
                            << QStringLiteral("Año: 2005");
    const narrowing::Category peru { std::nullopt, schema::col::Pais, QStringLiteral("Perú") };
    // Picking Perú unticks the other four countries, since the state has no way to store a ticked
    // entry directly.
    QTest::newRow("a country") << peru << true
                               << withUnticked(checklists::Paises,
                                      { QStringLiteral("Argentina"), QStringLiteral("Chile"),
                                          QStringLiteral("Colombia"), QStringLiteral("Uruguay") },
                                      start)
                               << QStringLiteral("País: Perú");
    // Where nothing can be narrowed, the state and words in the row are mere fillers that the test
    // doesn't compare.
    QTest::newRow("a text the list lacks")
        << narrowing::Category { std::nullopt, schema::col::Pais, QStringLiteral("No aplica") }
        << false << SearchState() << QString();
    QTest::newRow("an empty label")
        << narrowing::Category { std::nullopt, schema::col::Pais, QString() } << false
        << SearchState() << QString();
    QTest::newRow("a total") << narrowing::Category { std::nullopt, schema::col::Pais,
        QStringLiteral("Total") }
                             << false << SearchState() << QString();
    // Here the text itself is a real value, but its column belongs to no checklist, so there is
    // nothing to untick.
    QTest::newRow("a column no list offers") << narrowing::Category { std::nullopt,
        schema::col::MencionesDignidad, QStringLiteral("Sí") }
                                             << false << SearchState() << QString();
    narrowing::Category early;
    early.year = 999;
    QTest::newRow("a year the fields cannot hold") << early << false << SearchState() << QString();
}

void TestSearchHistory::narrowsToACategory()
{
    QFETCH(narrowing::Category, category);
    QFETCH(bool, narrows);
    QFETCH(SearchState, expected);
    QFETCH(QString, said);
    // Must stay equal to the start built in the data function, because the expected states are
    // derived from that one.
    const SearchState start = with(Caratula, QStringLiteral("Caso"),
        withUnticked(checklists::Etiquetas, { QStringLiteral("x") }));
    const std::optional<narrowing::Narrowed> n
        = narrowing::narrowTo(start, category, countries(kCountries));
    QCOMPARE(n.has_value(), narrows);
    if (n) {
        QCOMPARE(n->state, expected);
        QCOMPARE(n->said, said);
    }
    // Independent of the data row: every checklist's column must lead back to that checklist. It
    // also holds the table to the order of the identifiers, as the position is cast to one.
    for (size_t i = 0; i < checklists::kChecklists.size(); ++i)
        QCOMPARE(*narrowing::checklistOf(checklists::kChecklists[i].column),
            static_cast<checklists::Id>(i));
}

// Runs with no GUI application, so the code under test here has to work without widgets or fonts.
QTEST_GUILESS_MAIN(TestSearchHistory)
#include "tst_searchhistory.moc"
