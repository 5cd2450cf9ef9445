// Long use of the whole application through its real widgets: a scripted use that must leave
// the database file untouched, and a seeded random use whose visible rows must always be the
// cases that a fresh evaluation of the search panel and the checklists accepts.
#include "app/mainwindow.h"
#include "app/generatorscontroller.h"
#include "app/casetablecontroller.h"
#include "filtering/casesession.h"
#include "data/database.h"
#include "data/listrules.h"
#include "data/textutil.h"
#include "filtering/checklistmodels.h"
#include "filtering/checklists.h"
#include "filtering/customsortfilterproxymodel.h"
#include "support/appfixture.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <array>
#include <climits>
#include <functional>
#include <optional>

using namespace schema::col;

namespace {

// ---- the fixture: thirty cases that vary in every column a criterion or checklist reads

std::vector<fixture::Row> variedCases()
{
    // Accents, capitals and the spellings STRASSE and Straße give the folded comparison something
    // to work on.
    const QStringList captions { "Caso Ramírez Vs. Perú", "Caso STRASSE Vs. Chile",
        "Caso Straße Vs. Argentina", "Caso Ñandutí Vs. Paraguay", "Caso Vida Digna" };
    const QStringList kinds { "Fondo", "Excepciones Preliminares y Fondo", "Reparaciones y Costas",
        "Interpretación de la Sentencia de Fondo", "Cumplimiento de Sentencia",
        "Fondo, Reparaciones y Costas" };
    // Cells are cut at a comma plus a space, so "5, 8" holds two articles while "5,8" is one item
    // that matches neither 5 nor 8.
    const QStringList articles { "5, 8", "4, 5, 8, 25", "", "8", "5,8", "1.1, 5", "25, 8" };
    const QStringList periods { "Vida. Integridad personal.", "Integridad personal", "Salud. Vida",
        "", "Úlcera. vida.", "Vida.. Salud", "a. . b" };
    const QStringList countries { "Perú.", "Chile", "Argentina. Chile.", "", "Perú" };
    const QStringList semicolons { "Fórmula A; Fórmula B.", "Fórmula A", ";", "", "Fórmula C;",
        " Fondo;Reparaciones y Costas;" };
    const QStringList individual { "Dignidad como igualdad formal en libertad (autonomía)",
        "Dignidad como valor sustantivo", "No se puede clasificar", "No aplica." };
    const QStringList themes { "Derecho a la vida", "Libertad personal", "Garantías judiciales",
        "" };
    // The index wraps round the list, so any non-negative n is valid. Different multipliers and
    // offsets below keep columns that share a list from running in step.
    const auto pick = [](const QStringList &list, int n) { return list.at(n % list.size()); };
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("Sí") : QStringLiteral("No"); };

    std::vector<fixture::Row> rows;
    for (int i = 0; i < 30; ++i) {
        // Every fifth case is an opinion: i = 4 gives OC-5, while i = 0 gives C-1. The number is i
        // + 1 in both series, so identifiers stay unique, which matters because the results are
        // compared by identifier.
        const bool opinion = i % 5 == 4;
        const QString id = (opinion ? QStringLiteral("OC-%1") : QStringLiteral("C-%1")).arg(i + 1);
        // Years run from 1982 to 2025. As 7 and 44 share no factor, the thirty years all differ; i
        // = 7 gives 49 % 44 = 5, hence 1987.
        fixture::Row r = fixture::makeRow(id, 1982 + (i * 7) % 44);
        r[Caratula] = pick(captions, i);
        r[TemaPrincipal] = pick(themes, i);
        // With six kinds, a step of 3 alternates between "Fondo" for even i and "Interpretación de
        // la Sentencia de Fondo" for odd i. The second contains the first, which is the pair that
        // Rule::DecisionKind has to tell apart. Opinions keep what makeRow gave them.
        if (!opinion)
            r[TipoSentencia] = pick(kinds, i * 3);
        r[TemaSecundario] = pick(periods, i);
        r[ArtsInterpretados] = pick(articles, i);
        r[ArtsViolados] = pick(articles, i * 3);
        r[MencionesDignidad] = yesNo(i % 2);
        r[DisidenciaRelevante] = yesNo(i % 3 == 0);
        r[CitaFallos] = yesNo(i % 4 < 2);
        r[DignidadSujeto] = pick(periods, i * 3);
        r[DignidadIndividuo] = pick(individual, i);
        r[DignidadRol] = pick(periods, i + 2);
        r[Pais] = pick(countries, i);
        r[TipoSentenciaSimplificado] = pick(semicolons, i + 1);
        r[FormulasLiterales] = pick(semicolons, i * 2);
        r[Etiquetas] = pick(periods, i * 5);
        r[FormulasAbreviadas] = pick(periods, i + 4);
        rows.push_back(r);
    }
    return rows;
}

// ---- the oracle: which cases the search panel and the checklists accept, evaluated afresh

enum class Rule { Folded, YearMin, YearMax, Articles, Contains, DecisionKind };

// Ties a widget to the column it searches and to the rule for comparing. The control must equal
// the widget's object name, because Driver finds it by that name and uses the result without a
// null check.
struct Field {
    const char *control;
    int column;
    Rule rule;
};

// The position in this array is also the index into PanelState::edits, so both loops that read it
// rely on one order. The two year fields share a column and differ in their rule.
constexpr std::array<Field, 8> kLineEdits { {
    { "nroSentLineEdit", ID, Rule::Folded },
    { "textInputBuscar", Caratula, Rule::Folded },
    { "yearLineEdit", Year, Rule::YearMin },
    { "year2LineEdit", Year, Rule::YearMax },
    { "artsInvocados", ArtsInterpretados, Rule::Articles },
    { "artsViolados", ArtsViolados, Rule::Articles },
    { "temasPrimarios", TemaPrincipal, Rule::Folded },
    { "temasSecundarios", TemaSecundario, Rule::Folded },
} };

// The position is the index into PanelState::combos.
constexpr std::array<Field, 5> kCombos { {
    { "tipoSentCombo", TipoSentencia, Rule::DecisionKind },
    { "menDignidadCombo", MencionesDignidad, Rule::Contains },
    { "digIndividuoCombo", DignidadIndividuo, Rule::Contains },
    { "citaFallosCombo", CitaFallos, Rule::Contains },
    { "disidenciaRelevanteCombo", DisidenciaRelevante, Rule::Contains },
} };

// A check box, while unticked, keeps only the identifiers with the prefix.
struct Tick {
    const char *control;
    const char *prefix;
};
// With both boxes unticked an identifier would have to start with "OC" and with "C" at once, so no
// case is accepted.
constexpr std::array<Tick, 2> kTicks { { { "chkSentencias", "OC" }, { "chkOCS", "C" } } };

// The seven checklists in the order of checklists::Id: the button that opens each, its column,
// how a cell is cut into values.
struct List {
    const char *button;
    int column;
    // True cuts the cell with sanitizeListInfo2, false with sanitizeListInfo.
    bool semicolons;
};
const std::array<List, checklists::kCount> kLists { {
    { "buttonListaTemasSec", TemaSecundario, false },
    { "paisesButton", Pais, false },
    { "digSujetoButton", DignidadSujeto, false },
    { "formulasButton", FormulasLiterales, true },
    { "etiquetasButton", Etiquetas, false },
    { "formulasAbrevButton", FormulasAbreviadas, false },
    { "digRolButton", DignidadRol, false },
} };

// A year field is on for ASCII digits worth at least 1982; too many digits is later than any year.
std::optional<int> typedYear(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // The range is compared by hand because QChar::isDigit would also accept full-width digits
    // such as １９９０. A space or a letter anywhere turns the field off as well.
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
    }
    // Text of more than ten characters is not parsed, so no length can overflow toLongLong, whose
    // failure value 0 would turn the field off. "99999999999" becomes INT_MAX: as a lower bound it
    // rejects every case, as an upper bound it accepts them all.
    const qint64 value = text.size() > 10 ? qint64(INT_MAX) : text.toLongLong();
    // A year still being typed, such as "198", does not filter yet. "01995" counts as 1995, since
    // leading zeros do not matter.
    if (value < 1982)
        return std::nullopt;
    // Ten digits fit in qint64 but not always in int: 9999999999 is capped at INT_MAX.
    return int(std::min<qint64>(value, INT_MAX));
}

bool acceptsField(const Field &f, const QString &value, const fixture::Row &row)
{
    // An empty value means no restriction. The combos rely on this too, as read() reports their
    // item 0 as empty text.
    if (value.isEmpty())
        return true;
    const QString cell = row[size_t(f.column)].toString();
    switch (f.rule) {
    case Rule::Folded:
        // Both sides are folded, so neither the case of the cell nor that of the typed text
        // matters, and a match may lie anywhere in the cell.
        return text::foldCase(cell).contains(text::foldCase(value));
    case Rule::YearMin:
    case Rule::YearMax: {
        const std::optional<int> year = typedYear(value);
        const int caseYear = row[Year].toInt();
        // Both bounds are inclusive, and text that is no usable year accepts the case.
        return !year || (f.rule == Rule::YearMin ? *year <= caseYear : caseYear <= *year);
    }
    case Rule::Articles: {
        // The typed text is cut at bare commas and not trimmed. "5,8" asks for 5 and 8, whereas
        // "5, 8" asks for "5" and " 8", and no item of the fixture's cells begins with a space.
        QStringList wanted = value.split(QLatin1Char(','));
        // One trailing piece is dropped, so "8," and "5, " work as "8" and "5". A lone "," leaves
        // one empty piece, which matches just an empty cell; a lone space leaves nothing to ask
        // for and accepts every case.
        if (wanted.contains(QString()) || wanted.contains(QStringLiteral(" ")))
            wanted.removeLast();
        const QStringList items = cell.split(QStringLiteral(", "));
        // All the wanted articles must be present as whole items: "1" does not match "1.1".
        for (const QString &article : wanted) {
            if (!items.contains(article))
                return false;
        }
        return true;
    }
    case Rule::Contains:
        // This comparison is exact about case and accents, unlike the folded one.
        return cell.contains(value);
    case Rule::DecisionKind: {
        const QString interpretation = QStringLiteral("Interpretación");
        // Choosing "Fondo" must not bring in "Interpretación de la Sentencia de Fondo", although
        // that cell contains the word. Interpretations therefore show just when they are chosen
        // themselves.
        if (value == interpretation)
            return cell.contains(interpretation);
        return cell.contains(value) && !cell.contains(interpretation);
    }
    }
    // Each enumerator returns inside the switch; this line serves a value outside them.
    return false;
}

// What the controls show and what each checklist last confirmed (nothing: no checklist filter).
struct PanelState {
    std::array<QString, kLineEdits.size()> edits;
    std::array<QString, kCombos.size()> combos; // the chosen item's text, empty for item 0
    std::array<bool, kTicks.size()> ticked {};
    // No value and an empty list differ: without a value the checklist does not filter, while a
    // confirmed empty list rejects every case.
    std::array<std::optional<QStringList>, checklists::kCount> confirmed;
};

// Fields, combos, boxes and checklists are combined by AND, so the first refusal settles it.
// Nothing is remembered between calls, which lets the result stand against a proxy that has been
// through many changes.
bool accepts(const PanelState &s, const fixture::Row &row)
{
    const QString id = row[ID].toString();
    for (size_t i = 0; i < kLineEdits.size(); ++i) {
        if (!acceptsField(kLineEdits[i], s.edits[i], row))
            return false;
    }
    for (size_t i = 0; i < kCombos.size(); ++i) {
        if (!acceptsField(kCombos[i], s.combos[i], row))
            return false;
    }
    for (size_t i = 0; i < kTicks.size(); ++i) {
        if (!s.ticked[i] && !id.startsWith(QLatin1String(kTicks[i].prefix)))
            return false;
    }
    for (size_t i = 0; i < kLists.size(); ++i) {
        if (!s.confirmed[i])
            continue;
        const QString cell = row[size_t(kLists[i].column)].toString();
        const QStringList values
            = kLists[i].semicolons ? sanitizeListInfo2(cell) : sanitizeListInfo(cell);
        // Within one checklist a single confirmed value is enough. A cell that yields no values
        // fails any confirmed checklist, even one with all its entries checked.
        const bool any = std::any_of(values.begin(), values.end(),
            [&](const QString &v) { return s.confirmed[i]->contains(v); });
        if (!any)
            return false;
    }
    return true;
}

// ---- driving the application

// Chooses each kind in turn in a chart or table dialog and presses its "Generar" button.
void generateKinds(QDialog &dialog, const char *combo, const char *button, const QList<int> &kinds)
{
    auto *choice = dialog.findChild<QComboBox *>(QLatin1String(combo));
    auto *generate = dialog.findChild<QPushButton *>(QLatin1String(button));
    // On failure QVERIFY leaves this helper, not the test that called it; the failure is still
    // recorded.
    QVERIFY(choice && generate);
    for (int kind : kinds) {
        choice->setCurrentIndex(kind);
        generate->click();
        // Objects released with deleteLater would otherwise wait for the event loop. Sending these
        // events now destroys them before the next kind is generated.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QList<int> allKinds(int count)
{
    QList<int> kinds;
    for (int k = 0; k < count; ++k)
        kinds << k;
    return kinds;
}

// Operates the window and keeps the matching PanelState, so that the oracle can be asked at any
// moment what should be visible. It holds a plain reference, so it must not be used once the
// window is destroyed.
struct Driver {
    MainWindow &w;
    PanelState state; // what the checklists confirmed; the controls are read back from w

    // Returns null when no child has that type and name; the callers dereference the result
    // directly.
    template <class T> T *control(const char *name) const
    {
        return w.findChild<T *>(QLatin1String(name));
    }

    // Starts from the confirmed checklists in state and fills in the rest from the live widgets.
    // An action that changes several controls, such as a reset, thus needs no bookkeeping for
    // them.
    PanelState read() const
    {
        PanelState s = state;
        for (size_t i = 0; i < kLineEdits.size(); ++i)
            s.edits[i] = control<QLineEdit>(kLineEdits[i].control)->text();
        for (size_t i = 0; i < kCombos.size(); ++i) {
            const QComboBox *combo = control<QComboBox>(kCombos[i].control);
            // Item 0 stands for no choice, so its text must not reach the rules as a search value.
            s.combos[i] = combo->currentIndex() > 0 ? combo->currentText() : QString();
        }
        for (size_t i = 0; i < kTicks.size(); ++i)
            s.ticked[i] = control<QCheckBox>(kTicks[i].control)->isChecked();
        return s;
    }

    // Opens checklist id with its real button, lets edit change the entries, then presses OK
    // or Cancel; an OK records the entries then checked as the confirmed selection.
    bool runChecklist(int id, const std::function<void(QStandardItemModel &)> &edit, bool ok)
    {
        return fixture::inModalDialog(
            [&] { control<QPushButton>(kLists[size_t(id)].button)->click(); },
            [&](QDialog &dialog) {
                auto *entries
                    = qobject_cast<QStandardItemModel *>(dialog.findChild<QListView *>()->model());
                edit(*entries);
                auto *box = dialog.findChild<QDialogButtonBox *>();
                // The entries are recorded before the button is pressed, while the dialog and its
                // model exist. Cancel leaves the earlier confirmation in force.
                if (ok)
                    state.confirmed[size_t(id)] = checkedEntries(*entries);
                QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                    Qt::LeftButton);
            });
    }

    // Confirms checklist id with its entries in the given states, as OK does.
    void confirmChecklist(int id, const std::function<bool(int)> &checked)
    {
        const auto list = static_cast<checklists::Id>(id);
        // Goes straight to the session without opening a dialog. The session is told the unticked
        // entries and the oracle keeps the ticked ones, so each entry must land in exactly one of
        // the two lists.
        const QStringList &entries = w.session().entries(list);
        QStringList ticked;
        QStringList unticked;
        for (int r = 0; r < entries.size(); ++r)
            (checked(r) ? ticked : unticked) << entries[r];
        w.session().setUnticked(list, unticked);
        state.confirmed[size_t(id)] = ticked;
    }

    // The button clears the real controls, which read() looks up again. The confirmed checklists
    // exist here just as a copy and have to be cleared by hand, or the oracle would go on applying
    // them.
    void reset()
    {
        w.form()->clearSelections->click();
        state.confirmed = {};
    }

    // The outer result tells whether the dialog was handled; problems met inside it are recorded
    // by generateKinds.
    bool generateCharts(const QList<int> &kinds)
    {
        return fixture::inModalDialog([&] { w.generators().showCharts(); },
            [&](QDialog &d) { generateKinds(d, "listaGrafCombo", "generarGrafButton", kinds); });
    }
    bool generateTables(const QList<int> &kinds)
    {
        return fixture::inModalDialog([&] { w.generators().showTables(); },
            [&](QDialog &d) { generateKinds(d, "listaTablasCombo", "generarTablaButton", kinds); });
    }
};

// Sorted, so that the comparison with expectedIds concerns which cases are visible and not the
// order of the table.
QStringList visibleIds(const QAbstractItemModel &proxy)
{
    QStringList ids;
    for (int r = 0; r < proxy.rowCount(); ++r)
        ids << proxy.headerData(r, Qt::Vertical).toString();
    ids.sort();
    return ids;
}

// Runs over the rows as written by the fixture, not over the application's model, so a case lost
// while loading shows up as a difference.
QStringList expectedIds(const PanelState &s, const std::vector<fixture::Row> &rows)
{
    QStringList ids;
    for (const fixture::Row &row : rows) {
        if (accepts(s, row))
            ids << row[ID].toString();
    }
    ids.sort();
    return ids;
}

// Returns an empty array if the file cannot be opened. The caller checks for that once, since two
// failed reads would otherwise compare as equal.
QByteArray sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Hidden and system entries are included, so that a side file of the database cannot escape the
// comparison.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Both tests start the whole application on a database of thirty cases and work it through Driver.
// One compares the file before and after a fixed round of every feature listed in it; the other
// compares the table with the oracle after each random action.
class TestRandomUse : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wholeUseNeverWritesDatabase();
    void randomUseMatchesFreshEvaluation_data();
    void randomUseMatchesFreshEvaluation();

private:
    std::unique_ptr<fixture::Workspace> ws;
    std::vector<fixture::Row> rows;
    fixture::App app;
};

void TestRandomUse::init()
{
    // The application is not started here, because the first test must set the time stamp and take
    // its snapshot before anything opens the database.
    ws = std::make_unique<fixture::Workspace>();
    rows = variedCases();
    ws->writeCases(rows);
}

void TestRandomUse::cleanup()
{
    app.window.reset(); // before the database it reads
    ws.reset();
}

void TestRandomUse::wholeUseNeverWritesDatabase()
{
    const QString dbPath = ws->path(QStringLiteral("basededatos.db"));
    // An old time stamp, so that a write within the same second still shows.
    {
        // The inner block closes the file before it is hashed. It is opened for writing because
        // changing its time needs such access on some platforms.
        QFile file(dbPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(
            QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC), QFileDevice::FileModificationTime));
    }
    // The snapshot precedes startApp, so writes made during start-up count as well.
    const QByteArray bytes = sha256(dbPath);
    const QDateTime modified = QFileInfo(dbPath).lastModified();
    const QStringList files = filesIn(ws->dir());
    QVERIFY(!bytes.isEmpty());
    // Confirms that the file system kept the old stamp, without which the later time comparison
    // would prove little.
    QCOMPARE(modified.toUTC().date().year(), 2001);

    app = fixture::startApp();
    MainWindow &w = *app.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Driver use { w, {} };

    for (const Field &f : kLineEdits) {
        // The empty text comes last, so each field stops filtering before the next one is tried.
        for (const char *text : { "C", "1990", "5, 8", "vida", "abc", "" })
            use.control<QLineEdit>(f.control)->setText(QString::fromUtf8(text));
    }
    for (const Tick &t : kTicks) {
        // The second click restores the first state of the box.
        use.control<QCheckBox>(t.control)->click();
        use.control<QCheckBox>(t.control)->click();
    }
    for (const Field &f : kCombos) {
        QComboBox *combo = use.control<QComboBox>(f.control);
        // Counts down so that the combo ends on item 0, which restricts nothing.
        for (int i = combo->count() - 1; i >= 0; --i)
            combo->setCurrentIndex(i);
    }
    for (int id = 0; id < checklists::kCount; ++id) {
        // Unchecks entries 0, 2, 4 and so on. Checklists with an even id are confirmed and the odd
        // ones cancelled, so both buttons are used.
        const auto uncheckHalf = [](QStandardItemModel &m) {
            for (int r = 0; r < m.rowCount(); r += 2)
                m.item(r)->setCheckState(Qt::Unchecked);
        };
        QVERIFY2(use.runChecklist(id, uncheckHalf, id % 2 == 0), kLists[size_t(id)].button);
    }
    // The line edits are empty and the combos on item 0 by now, so it is mainly the confirmed
    // checklists that decide here.
    QCOMPARE(visibleIds(*w.proxy()), expectedIds(use.read(), rows));
    use.reset();
    QCOMPARE(w.proxy()->rowCount(), int(rows.size()));

    QVERIFY(use.generateCharts(allKinds(w.generators().chartNames().size())));
    // Fixes the number of charts; adding or removing one means changing this figure, and likewise
    // for the tables below.
    QCOMPARE(w.generators().chartNames().size(), 14);
    QVERIFY(use.generateTables(allKinds(w.generators().tableNames().size())));
    QCOMPARE(w.generators().tableNames().size(), 13);

    QTableView *view = w.form()->tablaMuestra;
    view->selectRow(1);
    // The point is in the coordinates of the view's viewport and lies in row 1, the row whose
    // identifier is then looked for on the clipboard.
    const QPoint onRow = view->visualRect(view->model()->index(1, Caratula)).center();
    w.caseTable().copyCells();
    w.caseTable().copyTable();
    w.caseTable().copyCitation(onRow);
    QVERIFY(QApplication::clipboard()->text().contains(
        view->model()->headerData(1, Qt::Vertical).toString())); // the citation of that row

    // A failing QCOMPARE returns from the lambda alone, yet the test is still marked as failed.
    const auto unchanged = [&] {
        QCOMPARE(sha256(dbPath), bytes);
        QCOMPARE(QFileInfo(dbPath).lastModified(), modified);
        QCOMPARE(filesIn(ws->dir()), files); // no journal or write-ahead log beside it
    };
    unchanged(); // while the connection is open
    // Closing is checked separately, as a write could come with the shutdown. The references w and
    // use dangle from here on.
    app.window.reset();
    unchanged();
}

void TestRandomUse::randomUseMatchesFreshEvaluation_data()
{
    // The column types must match those in QFETCH exactly, hence the u suffix on the seeds.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("actions");
    QTest::newRow("seed 20261217") << 20261217u << 20000;
    QTest::newRow("seed 7") << 7u << 5000;
}

void TestRandomUse::randomUseMatchesFreshEvaluation()
{
    QFETCH(quint32, seed);
    QFETCH(int, actions);
    // Each data row gets its own application, so no filter carries over from the previous seed.
    app = fixture::startApp();
    MainWindow &w = *app.window;
    Driver use { w, {} };
    // A fixed seed repeats the same sequence of draws, so a failure can be replayed. Adding,
    // removing or reordering a draw below changes every action after it.
    QRandomGenerator random(seed);
    // Gives 0 to n - 1, so n must be positive.
    const auto below = [&](int n) { return int(random.bounded(quint32(n))); };
    // True once in n draws on average.
    const auto chance = [&](int n) { return below(n) == 0; };

    // Texts that matter for the fixture: parts of identifiers and captions, years on and off,
    // article lists with and without their separators.
    const QStringList folded { "", "c-1", "OC", "oc-", "C-2", "ramírez", "RAMÍREZ", "strasse",
        "STRASSE", "ß", "ñandutí", "vs. ", "vida", "VIDA", "integridad", "abc", "Caso", "1",
        "libertad", "Úlcera" };
    // Covers the edges of typedYear: 1981 and 1982 around the limit, a leading zero, too many
    // digits, full-width digits and stray spaces.
    const QStringList years { "", "19", "198", "1981", "1982", "1990", "2000", "2025", "2026",
        "01995", "99999999999", "abc", "１９９０", " 1990", "1990 ", "0" };
    const QStringList articles { "", "5", "8", "5,8", "5, 8", "8,", "5,", ",", " ", "25", "1.1",
        "4,5", "5,8,", "5, ", "8, 25" };
    // One draw in five takes a general word whatever the rule, so year and article fields also
    // receive text they cannot use. The result is a reference into the lists above, which outlive
    // every call.
    const auto vocabulary = [&](Rule rule) -> const QStringList & {
        if (chance(5))
            return folded;
        return rule == Rule::YearMin || rule == Rule::YearMax ? years
            : rule == Rule::Articles                          ? articles
                                                              : folded;
    };

    QStringList history;
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    bool emptied = false;
    // The count is an upper limit: after forty seconds the loop ends without failing, and the
    // check after it decides whether enough was done.
    for (; done < actions && clock.elapsed() < 40000; ++done) {
        // Criteria pile up until nothing is visible; a user then starts over more often.
        const int kind = emptied && chance(4) ? 97 /* reset */ : below(100);
        QString action;
        // Out of a hundred draws, 40 type text, 10 click a box, 25 choose in a combo, 19 confirm a
        // checklist directly, 2 go through its dialog, 3 reset and 1 makes a chart or table. The
        // slow dialogs are therefore rare.
        if (kind < 40) {
            const Field &f = kLineEdits[size_t(below(kLineEdits.size()))];
            const QStringList &words = vocabulary(f.rule);
            // Half the time the field is emptied, so that the criteria do not pile up.
            const QString text = chance(2) ? QString() : words.at(below(words.size()));
            action = QStringLiteral("type \"%1\" in %2").arg(text, f.control);
            use.control<QLineEdit>(f.control)->setText(text);
        } else if (kind < 50) {
            const Tick &t = kTicks[size_t(below(kTicks.size()))];
            action = QStringLiteral("click %1").arg(t.control);
            use.control<QCheckBox>(t.control)->click();
        } else if (kind < 75) {
            const Field &f = kCombos[size_t(below(kCombos.size()))];
            QComboBox *combo = use.control<QComboBox>(f.control);
            // Half the time the combo goes back to item 0, so that its restriction is lifted
            // again.
            const int index = chance(2) ? 0 : below(combo->count());
            action = QStringLiteral("choose %1 in %2").arg(index).arg(f.control);
            combo->setCurrentIndex(index);
        } else if (kind < 94) {
            const int id = below(checklists::kCount);
            const int mode = below(12); // 0: none checked, 1 to 5: all, otherwise most
            action
                = QStringLiteral("confirm %1 (mode %2)").arg(kLists[size_t(id)].button).arg(mode);
            // Called once for each entry. Mode 0 leaves an empty selection that hides every case,
            // modes 1 to 5 tick everything, and the others tick each entry with a chance of seven
            // in ten.
            use.confirmChecklist(id, [&](int) { return mode > 0 && (mode <= 5 || below(10) < 7); });
        } else if (kind < 96) {
            const int id = below(checklists::kCount);
            const bool ok = chance(2);
            action = QStringLiteral("dialog %1, %2")
                         .arg(kLists[size_t(id)].button, ok ? "OK" : "Cancel");
            const bool opened = use.runChecklist(
                id,
                [&](QStandardItemModel &m) {
                    // About one entry in three is flipped from the state the dialog shows, so the
                    // edit builds on earlier confirmations instead of replacing them.
                    for (int r = 0; r < m.rowCount(); ++r) {
                        if (chance(3))
                            m.item(r)->setCheckState(m.item(r)->checkState() == Qt::Checked
                                    ? Qt::Unchecked
                                    : Qt::Checked);
                    }
                },
                ok);
            QVERIFY2(opened, qPrintable(action));
        } else if (kind < 99) {
            action = QStringLiteral("reset");
            use.reset();
        } else if (chance(2)) {
            const int chart = below(w.generators().chartNames().size());
            action = QStringLiteral("chart %1").arg(chart);
            QVERIFY2(use.generateCharts({ chart }), qPrintable(action));
        } else {
            const int table = below(w.generators().tableNames().size());
            action = QStringLiteral("table %1").arg(table);
            QVERIFY2(use.generateTables({ table }), qPrintable(action));
        }
        history << action;
        // Keeps the last eight actions for the failure message.
        if (history.size() > 8)
            history.removeFirst();

        // Expected and shown are worked out anew after each action, so a mismatch is caught at the
        // step that caused it.
        const QStringList expected = expectedIds(use.read(), rows);
        const QStringList shown = visibleIds(*w.proxy());
        // Feeds the draw of the next round, where an empty table makes a reset more likely.
        emptied = expected.isEmpty();
        if (shown != expected) {
            const QString message = QStringLiteral(
                "seed %1, action %2\nlast actions:\n  %3\nexpected: %4\nshown:    %5")
                                        .arg(seed)
                                        .arg(done)
                                        .arg(history.join(QStringLiteral("\n  ")),
                                            expected.join(' '), shown.join(' '));
            // Ends this data row at the first mismatch, since later ones would probably follow
            // from it.
            QFAIL(qPrintable(message));
        }
    }
    qInfo("seed %u: %d random actions in %lld ms", seed, done, qint64(clock.elapsed()));
    // A slow machine may do fewer actions than asked for, but below 200 the run would say too
    // little to count as passed.
    QVERIFY2(done >= 200, "the time bound cut the random use short");
}

// Creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestRandomUse)
#include "tst_randomuse.moc"
