// The habits of a desktop program: the keyboard, what a screen reader hears, the menus and
// their shortcuts, messages in the reader's words, and what the status bar says.
#include "analysis/chartdata.h"
#include "app/casecelldelegate.h"
#include "app/databasefile.h"
#include "app/actions.h"
#include "app/mainwindow.h"
#include "app/checklistscontroller.h"
#include "app/generatorscontroller.h"
#include "app/casetablecontroller.h"
#include "app/analysispanel.h"
#include "app/menus.h"
#include "app/textanalysisview.h"
#include "app/textsearchcontroller.h"
#include "interaction/concordancewindow.h"
#include "app/readingstatus.h"
#include "data/casetable.h"
#include "data/database.h"
#include "data/settings.h"
#include "data/textutil.h"
#include "filtering/casesession.h"
#include "filtering/customsortfilterproxymodel.h"
#include "plot/plotcanvas.h"
#include "support/accessibility.h"
#include "support/appfixture.h"
#include "ui/elidingstatusbar.h"
#include "ui_mainwindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>

using namespace schema::col;

// Every control of the window has an accessible name; the failure lists those that have none.
#define NAMED(window)                                                                              \
    do {                                                                                           \
        const QStringList unnamed = accessibility::unnamedControls(window);                        \
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));               \
    } while (false)

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each test function, and again around each row of a data table. So every test starts from
// its own workspace and window, and what one test types, opens or deletes doesn't reach the next.
// The expected counts in the tests rest on the five cases that init() writes.
class TestConventions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabLeavesTheTableInReadingOrder();
    void everyTableIsOneStopOfTab();
    void everyControlHasAName();
    void countsAreSaidAndGrouped();
    void cutCellsShowTheirTextInATip();
    // Qt Test pairs this with databaseFailuresInTheReadersWords() by the suffix _data: it fills
    // the table, and the test then runs once for each row.
    void databaseFailuresInTheReadersWords_data();
    void databaseFailuresInTheReadersWords();
    void statusMessageNeverUnderTheCounter();
    void fileMenuAndShortcuts();
    void recentDatabases();
    void copiesSayWhatTheyDid();
    void yearFields();
    void emptyResultOffersIgnoringAccents();
    void panelGrowsAndWindowIsRemembered();
    void helpAndVersionInSpanish();
    void aboutDialogScrollsOnce();

private:
    // Valid only between init() and cleanup(), since the pointer isn't checked. References and
    // widgets taken from it belong to the window of that moment, so ask again after app is
    // assigned anew.
    MainWindow &window() { return *app.window; }
    // Shows the window and makes it the active one, as a person's click does.
    void activate();

    // Declared before app, so that it is destroyed after it. cleanup() keeps the same order.
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
};

// Writes the cases first and starts the application after, so that the window comes up with them
// loaded. Changing a row here changes figures expected further down: the country counts, the
// proxy's five rows and the one case found by "perez".
void TestConventions::init()
{
    ws = std::make_unique<fixture::Workspace>();
    std::vector<fixture::Row> rows;
    const char *countries[] = { "Perú", "Perú", "Chile", "", "Perú. Chile" };
    for (int i = 0; i < 5; ++i) {
        auto row = fixture::makeRow(QStringLiteral("C-%1").arg(i + 1), 1990 + i);
        // The last entry names two countries in one field and counts for both: Perú has cases 1, 2
        // and 5, Chile has cases 3 and 5.
        row[Pais] = QString::fromUtf8(countries[i]);
        rows.push_back(row);
    }
    // 14 characters taken 60 times make 840, far more than a cell of the table can show.
    // cutCellsShowTheirTextInATip() builds the same text.
    rows[0][Hechos] = QStringLiteral("Hechos largos ").repeated(60);
    // The accent matters: "perez" must miss this caption until accents are ignored.
    rows[0][Caratula] = QStringLiteral("Caso Pérez Vs. Perú");
    ws->writeCases(rows);
    app = fixture::startApp();
}

// The window goes first, while the workspace it was started on still exists.
void TestConventions::cleanup()
{
    app.window.reset();
    ws.reset();
}

// Focus checks need this: a widget reports keyboard focus only while its window is the active one,
// and the window system grants that some time after the request, hence the wait.
void TestConventions::activate()
{
    window().show();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

// Presses Tab for real and notes the name of each widget that gets the focus, then checks the list
// three ways: the exact order at the start, the places of later controls relative to the table,
// and how often the table occurs.
void TestConventions::tabLeavesTheTableInReadingOrder()
{
    activate();
    Ui::MainWindow &ui = *window().form();
    ui.chkSentencias->setFocus(Qt::TabFocusReason);
    QStringList order { QApplication::focusWidget()->objectName() };
    // The walk normally ends when the focus is back where it began. The limit of 60 ends it when
    // the focus gets caught somewhere and never returns.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget()->objectName();
        if (name == order.first())
            break;
        order << name;
    }
    // The panel row by row, "Ignorar tildes" after the fields it acts on, then the text search,
    // then the table, which Tab leaves.
    const QStringList panel { "chkSentencias", "chkOCS", "nroSentLineEdit", "textInputBuscar",
        "yearLineEdit", "year2LineEdit", "temasPrimarios", "temasSecundarios", "artsInvocados",
        "artsViolados", "chkIgnorarTildes", "tipoSentCombo", "menDignidadCombo",
        "digIndividuoCombo", "digRolButton", "digSujetoButton", "citaFallosCombo",
        "disidenciaRelevanteCombo", "buttonListaTemasSec", "paisesButton", "graficosButton" };
    // Only the first 21 stops are held to an exact order, so controls may be added after them
    // without touching this list.
    QCOMPARE(order.mid(0, panel.size()), panel);
    // indexOf() gives -1 for a table that Tab never reached, which fails the next check as well.
    const int table = order.indexOf(QStringLiteral("tablaMuestra"));
    QVERIFY2(table > order.indexOf(QStringLiteral("busquedaTextoLineEdit")),
        qPrintable(order.join(' ')));
    QVERIFY2(order.indexOf(QStringLiteral("clearSelections")) < table, qPrintable(order.join(' ')));
    // If Tab moved from cell to cell, the focus would stay in the table and its name would be
    // noted once for each press.
    QCOMPARE(order.count(QStringLiteral("tablaMuestra")), 1);

    // In the table the arrows move from cell to cell; Tab, Ctrl+Tab and their Shift forms leave.
    for (const auto &[key, modifiers] :
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> { { Qt::Key_Tab, Qt::NoModifier },
            { Qt::Key_Tab, Qt::ControlModifier }, { Qt::Key_Backtab, Qt::ShiftModifier },
            { Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier } }) {
        ui.tablaMuestra->setFocus(Qt::TabFocusReason);
        // Each pass starts again from row 0, so that Down has to land on row 1. That shows the
        // arrows work inside the table before the leaving key is tried.
        ui.tablaMuestra->setCurrentIndex(window().proxy()->index(0, Caratula));
        QTest::keyClick(ui.tablaMuestra, Qt::Key_Down);
        QCOMPARE(ui.tablaMuestra->currentIndex().row(), 1);
        QTest::keyClick(ui.tablaMuestra, key, modifiers);
        QVERIFY2(QApplication::focusWidget() != ui.tablaMuestra, qPrintable(QString::number(key)));
    }
}

// The tables of the panel, of the text analyses, of a concordance and of a checklist are each
// one stop of Tab: the arrows move inside, Tab and Shift+Tab leave. With the panel shown, the
// walk of the window goes into its table once and out again.
void TestConventions::everyTableIsOneStopOfTab()
{
    activate();
    // The panel fills itself after it is shown, so the test waits until it is up to date, for ten
    // seconds at most, before it reads the table's model.
    window().actions().action(actions::AnalysisPanel)->trigger();
    AnalysisPanel &panel = window().analysis();
    QVERIFY(QTest::qWaitFor([&] { return panel.upToDate(); }, 10000));
    // Expects a view in the active window with at least two rows, as Down has to go from row 0 to
    // row 1. The lambda returns nothing because the QVERIFY and QCOMPARE macros leave it with a
    // bare return.
    const auto leaves = [](QAbstractItemView &view) {
        QVERIFY2(view.model() && view.model()->rowCount() >= 2, qPrintable(view.objectName()));
        for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
            view.setFocus(Qt::TabFocusReason);
            QVERIFY2(view.hasFocus(), qPrintable(view.objectName()));
            view.setCurrentIndex(view.model()->index(0, 0));
            QTest::keyClick(&view, Qt::Key_Down);
            QCOMPARE(view.currentIndex().row(), 1);
            // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so both are sent
            // together.
            QTest::keyClick(
                &view, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(!view.hasFocus(), qPrintable(view.objectName()));
        }
    };
    leaves(*panel.tableView());

    // The walk through the window meets the panel's table once.
    window().form()->chkSentencias->setFocus(Qt::TabFocusReason);
    // Counts the presses after which the panel's table has the focus. A table that kept Tab to
    // itself would be counted again and again, and one that Tab skipped would leave 0.
    int stops = 0;
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops += QApplication::focusWidget() == panel.tableView() ? 1 : 0;
        if (QApplication::focusWidget() == window().form()->chkSentencias)
            break;
    }
    QCOMPARE(stops, 1);

    panel.pages()->setCurrentIndex(1); // the text analyses: the words of every case
    // Changing the page asks for other results, so the wait is needed a second time.
    QVERIFY(QTest::qWaitFor([&] { return panel.upToDate(); }, 10000));
    leaves(*panel.textView().tableView());

    QVERIFY(fixture::inModalDialog([&] { window().checklists().open(checklists::Paises); },
        [&](QDialog &d) {
            QApplication::setActiveWindow(&d); // a modal dialog opened from a test's timer
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // Takes the first item view found in the dialog, whatever its name.
            leaves(*d.findChild<QAbstractItemView *>());
        }));

    // The concordance is opened from the text search, so the search for "caso" has to be finished
    // before it.
    window().textSearch().field().setText(QStringLiteral("caso"));
    QVERIFY(fixture::waitForBackgroundWork(window()));
    QVERIFY(fixture::inNewWindow([&] { window().textSearch().openConcordance(); },
        [&](QDialog &d) {
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // The cast isn't checked at run time. It relies on openConcordance() opening a
            // ConcordanceDialog and on inNewWindow() handing over that window.
            leaves(static_cast<ConcordanceDialog &>(d).view());
        }));
}

void TestConventions::everyControlHasAName()
{
    activate();
    NAMED(window());
    // NAMED only asks that there is a name. These two comparisons hold a text field and a combo
    // box to the exact words.
    QCOMPARE(accessibility::name(*window().form()->nroSentLineEdit),
        QStringLiteral("Inserte número de sentencia..."));
    QCOMPARE(accessibility::name(*window().form()->menDignidadCombo),
        QStringLiteral("Mención de la Dignidad"));

    // The case table's header cells are announced with each cell.
    QAccessibleInterface *table
        = QAccessible::queryAccessibleInterface(window().form()->tablaMuestra);
    // The interfaces are tested one by one because Qt returns null where an object offers no table
    // or cell interface, and the next line would use that null.
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *cell = table->tableInterface()->cellAt(0, 0);
    QVERIFY(cell && cell->tableCellInterface());
    const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
    // One column header for a cell; its text must not be empty, or the cell would be read out
    // without its column.
    QCOMPARE(headers.size(), 1);
    QVERIFY(!headers.first()->text(QAccessible::Name).isEmpty());

    // The checklists, the case record, and the chart and table windows.
    QVERIFY(fixture::inModalDialog(
        [&] { window().checklists().open(checklists::Paises); }, [](QDialog &d) { NAMED(d); }));
    QVERIFY(fixture::inNewWindow(
        [&] { window().caseTable().openRecord(window().proxy()->index(0, 1)); },
        [](QDialog &d) { NAMED(d); }));
    QVERIFY(fixture::inModalDialog([&] { window().generators().showCharts(); },
        [](QDialog &d) {
            // "Cantidad de Casos por País: Gráfico de Barras"
            d.findChild<QComboBox *>(QStringLiteral("listaGrafCombo"))->setCurrentIndex(6);
            // The chart is generated before NAMED runs, so that the canvas is among the controls
            // checked. The chart is chosen by its position in the combo box, and the title checked
            // below shows whether position 6 is still the right one.
            d.findChild<QPushButton *>(QStringLiteral("generarGrafButton"))->click();
            NAMED(d);
            auto *canvas = d.findChild<PlotCanvas *>();
            QVERIFY(canvas);
            // The description has to give the figures and not just the title. Of the five cases
            // three name Perú and two name Chile, the one naming both being counted under each.
            const QString said = accessibility::description(*canvas);
            QVERIFY2(
                said.startsWith(QStringLiteral("Cantidad de Casos por País")), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("Perú: 3; Chile: 2")), qPrintable(said));
        }));
    QVERIFY(fixture::inModalDialog([&] { window().generators().showTables(); },
        [](QDialog &d) {
            // The table is generated first, so that the names are checked with the result in
            // place.
            d.findChild<QPushButton *>(QStringLiteral("generarTablaButton"))->click();
            NAMED(d);
        }));
}

// Checks the figures at three places: the formatting function by itself, the counter's text, and
// the entries of a checklist as a tool tip and as a screen reader gets them.
void TestConventions::countsAreSaidAndGrouped()
{
    // Figures of 1 000 and more are grouped by a no-break space.
    const QString nbsp(QChar(0x00A0));
    // Groups of three are counted from the right, so 26746 becomes 26 and 746. The pair 999 and
    // 1000 marks where grouping starts, and in -4500 the sign stays with the first group.
    for (const auto &[n, written] : std::vector<std::pair<qint64, QString>> { { 0, "0" },
             { 999, "999" }, { 1000, "1" + nbsp + "000" }, { 26746, "26" + nbsp + "746" },
             { 1234567, "1" + nbsp + "234" + nbsp + "567" }, { -4500, "-4" + nbsp + "500" } })
        QCOMPARE(text::count(n), written);
    // Only the beginning is compared, so the text that may follow it stays free.
    QVERIFY(ReadingStatus::counterText(26746, 100000, 0, 0)
                .startsWith("26" + nbsp + "746 de 100" + nbsp + "000 casos"));

    // Each entry of a checklist says its count to a screen reader and in its tool tip.
    QVERIFY(fixture::inModalDialog([&] { window().checklists().open(checklists::Paises); },
        [](QDialog &d) {
            auto *view = d.findChild<QListView *>();
            QVERIFY(view);
            QStringList said, tips;
            QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
            QVERIFY(list);
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QModelIndex index = view->model()->index(row, 0);
                tips << index.data(Qt::ToolTipRole).toString();
                // A list may present itself to screen readers as a table or as plain children.
                // Either is accepted: the row is looked up as a cell of column 0 or as the child
                // with that number.
                QAccessibleInterface *item = list->tableInterface()
                    ? list->tableInterface()->cellAt(row, 0)
                    : list->child(row);
                // A row without an accessible item adds an empty string, so the comparison below
                // fails and shows which row it was.
                said << (item ? item->text(QAccessible::Name) : QString());
            }
            // The order is part of what is checked, and so is the singular in "1 caso". The counts
            // add up to 6 for five cases because the case with two countries stands under both.
            const QStringList expected { "(sin" + QString(QChar(0x00A0)) + "dato): 1 caso",
                "Chile: 2 casos", "Perú: 3 casos" };
            QCOMPARE(tips, expected);
            QCOMPARE(said, expected);
        }));
}

// Asks the delegate directly for the tip with an option made by hand, so no mouse has to hover and
// nothing has to be painted. Only the width and the text change between the calls.
void TestConventions::cutCellsShowTheirTextInATip()
{
    QTableView &table = *window().form()->tablaMuestra;
    table.resize(900, 400);
    const auto tip = [&table](int width, const QString &text) {
        QStyleOptionViewItem option;
        // Takes the font and the style state from the table, so that the text is measured as it
        // would be there.
        option.initFrom(&table);
        option.widget = &table;
        option.features |= QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDisplay;
        option.text = text;
        // Set after initFrom(), which fills in the widget's own rectangle and would overwrite this
        // one.
        option.rect = QRect(0, 0, width, 30);
        return CaseCellDelegate::toolTipFor(option, text);
    };
    const QString facts = QStringLiteral("Hechos largos ").repeated(60);
    // The repeated text ends in a space, so it is compared without it. The tip may hold more than
    // the text.
    QVERIFY(tip(250, facts).contains(facts.trimmed()));
    QVERIFY(tip(250, QStringLiteral("Perú")).isEmpty());
    // The same word that needs no tip at 250 pixels is cut at 20, so it is the room and not the
    // text that decides.
    QVERIFY(tip(20, QStringLiteral("Perú")).contains(QStringLiteral("Perú")));
}

// "kind" chooses what the test puts at the path, "reason" is the sentence for the reader, compared
// whole, and "detail" is a part of the technical text.
void TestConventions::databaseFailuresInTheReadersWords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("detail");
    QTest::newRow("not a database") << "text"
                                    << "El archivo no es una base de datos SQLite."
                                    << "file is not a database";
    QTest::newRow("no table principal")
        << "empty"
        << "La base de datos no tiene la tabla «principal» de los casos."
        << "no such table: principal";
    QTest::newRow("a folder") << "folder"
                              << "«mala.db» es una carpeta, no un archivo."
                              << "";
}

// Puts something unreadable at mala.db and tries it twice: first with Database and loadCases()
// directly, to look at the LoadError, then through the window, to see that its own cases stay.
void TestConventions::databaseFailuresInTheReadersWords()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mala.db"));
    if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file needs some content: SQLite takes a file of no bytes for an empty database and
        // wouldn't call it foreign. The file is closed at the end of this block, so the bytes are
        // written out before the database is opened.
        file.write(QByteArray(4096, 'x'));
    } else if (kind == QLatin1String("empty")) {
        fixture::writeDatabase(path, {}, 0);
    } else {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mala.db")));
    }
    try {
        // Both steps stand in the try block because SQLite can open a file without reading it, and
        // the failure may then appear only at the first query.
        Database db(path);
        loadCases(db);
        QFAIL("the file was read");
    } catch (const LoadError &e) {
        QCOMPARE(e.reason(), reason);
        QVERIFY2(e.detail().contains(detail), qPrintable(e.detail()));
        // One line for standard error: the words, SQLite's own text after them, no statement.
        QVERIFY(!e.message().contains(QLatin1Char('\n')));
        QVERIFY2(!e.message().contains(QLatin1String("SELECT")), qPrintable(e.message()));
    }
    // The window that fails to open it keeps its own database and says why in the status bar.
    QVERIFY(!fixture::openDatabase(window(), path));
    // The five cases from init() are still shown, so the failed attempt replaced nothing.
    QCOMPARE(window().proxy()->rowCount(), 5);
}

void TestConventions::statusMessageNeverUnderTheCounter()
{
    activate();
    auto *bar = qobject_cast<ElidingStatusBar *>(window().statusBar());
    QVERIFY(bar);
    // The folder's 22 characters taken 12 times give a path of 264, which makes the message too
    // long for the bar.
    const QString message = QStringLiteral("no se pudo guardar «%1»: el disco está lleno")
                                .arg(QStringLiteral("/una/carpeta/muy/larga").repeated(12));
    bar->showMessage(message);
    const QLabel *counter = window().findChild<QLabel *>(QStringLiteral("contadorCasos"));
    QVERIFY(counter && counter->isVisible());
    // Both positions have to be in the bar's coordinates, so this relies on the counter being
    // placed directly in the bar.
    QVERIFY(bar->messageRoom().right() < counter->x());
    // The character is the ellipsis. Only the painted text is shortened; the tool tip and
    // currentMessage() keep the whole message.
    QVERIFY(bar->shownMessage().endsWith(QChar(0x2026)));
    QCOMPARE(bar->toolTip(), message);
    QCOMPARE(bar->currentMessage(), message);
    // A short message after a long one: the tool tip of the long one must not stay behind.
    bar->showMessage(QStringLiteral("corto"));
    QCOMPARE(bar->shownMessage(), QStringLiteral("corto"));
    QVERIFY(bar->toolTip().isEmpty());
}

void TestConventions::fileMenuAndShortcuts()
{
    QMenu *file = window().actions().menu(actions::Menu::File);
    // Each entry is the text and, if there is one, the shortcut. toString() gives the portable
    // form here, so "Ctrl+O" is expected on every platform. Submenus such as "Abrir reciente"
    // count as entries; separators are left out.
    QStringList items;
    for (QAction *a : file->actions()) {
        if (!a->isSeparator())
            items << a->text()
                    + (a->shortcut().isEmpty() ? QString() : " " + a->shortcut().toString());
    }
    QCOMPARE(items,
        (QStringList { "Abrir base de datos… Ctrl+O", "Abrir reciente", "Exportar casos… Ctrl+E",
            "Exportar como paquete de datos…", "Guardar búsqueda… Ctrl+S",
            "Abrir búsqueda… Ctrl+Shift+O", "Exportar citas…", "Estilo de las citas",
            "Concordancia… Ctrl+K", "Salir Ctrl+Q" }));
    // The three actions of the information dialogs stay on the menu bar (F1 is the guide's,
    // in "Ayuda").
    const QList<QAction *> bar = window().menuBar()->actions();
    // Counted from the end, so menus added further left don't disturb the check, while anything
    // added at the right end does.
    QCOMPARE(bar.at(bar.size() - 3)->text(), QStringLiteral("Sobre esta aplicación..."));
    QCOMPARE(bar.at(bar.size() - 2)->text(), QStringLiteral("Metodología y uso"));
    // No menu behind it: a click starts the action itself.
    QVERIFY(bar.at(bar.size() - 2)->menu() == nullptr);

    // The list of shortcuts is made from the actions themselves, those of the other menus too.
    const auto shortcuts = actions::Registry::shortcuts(window());
    // The registry's texts come without the "…" that the menu shows, and its keys in the
    // platform's native form, so the expected keys are converted before the pairs are compared.
    for (const auto &[text, keys] : std::vector<std::pair<QString, QString>> {
             { "Abrir base de datos", "Ctrl+O" }, { "Salir", "Ctrl+Q" }, { "Guía de uso", "F1" },
             { "Buscar en todo el texto", "Ctrl+F" }, { "Deshacer búsqueda", "Ctrl+Z" } })
        QVERIFY2(std::find(shortcuts.begin(), shortcuts.end(),
                     std::make_pair(text, QKeySequence(keys).toString(QKeySequence::NativeText)))
                != shortcuts.end(),
            qPrintable(text));
    QAction *list = window().findChild<QAction *>(QStringLiteral("atajosAction"));
    QVERIFY(list && window().actions().menu(actions::Menu::Help)->actions().contains(list));
    QVERIFY(fixture::inModalDialog([&] { list->trigger(); },
        [&](QDialog &d) {
            auto *table = d.findChild<QTableView *>(QStringLiteral("atajosTabla"));
            QVERIFY(table);
            // One row for each shortcut of the registry, so the dialog leaves none out.
            QCOMPARE(table->model()->rowCount(), int(shortcuts.size()));
            NAMED(d);
        }));
}

void TestConventions::recentDatabases()
{
    QTemporaryDir dir;
    QStringList paths;
    // Nine files for a menu that holds eight: opening them in turn makes base8 the newest and
    // pushes base0 out.
    for (int i = 0; i < 9; ++i) {
        paths << dir.filePath(QStringLiteral("base%1.db").arg(i));
        fixture::writeDatabase(paths.last(), { fixture::makeRow("C-1", 2000) });
        QVERIFY(fixture::openDatabase(window(), paths.last()));
    }
    QMenu *recent = window().findChild<QMenu *>(QStringLiteral("menuAbrirReciente"));
    QVERIFY(recent);
    // Emits aboutToShow() by hand, so that the menu is filled as for a person opening it but
    // without being shown. Only actions that carry data are files; the command that empties the
    // list is passed over that way.
    const auto entries = [recent] {
        emit recent->aboutToShow();
        QStringList out;
        for (QAction *a : recent->actions()) {
            if (a->data().isValid())
                out << QFileInfo(a->data().toString()).fileName();
        }
        return out;
    };
    // The eight newest, the newest first; a file that is gone is left out.
    QCOMPARE(entries(),
        (QStringList { "base8.db", "base7.db", "base6.db", "base5.db", "base4.db", "base3.db",
            "base2.db", "base1.db" }));
    QVERIFY(QFile::remove(paths.at(7)));
    // Eight less the deleted one. base0 doesn't move up, as it had already dropped off the list.
    QCOMPARE(entries().size(), 7);
    QVERIFY(!entries().contains(QStringLiteral("base7.db")));
    // Choosing one opens it.
    for (QAction *a : recent->actions()) {
        if (a->data().toString() == paths.at(3))
            a->trigger();
    }
    QVERIFY(fixture::waitForBackgroundWork(window())); // read behind the open window
    QCOMPARE(window().database().path(), paths.at(3));
    // Opening a database from the list moves it from its place to the front.
    QCOMPARE(entries().first(), QStringLiteral("base3.db"));
    // "Vaciar la lista" empties it.
    recent->findChild<QAction *>(QStringLiteral("vaciarRecientesAction"))->trigger();
    // Checked in the menu and in the remembered list, so that it isn't only the menu that was
    // emptied.
    QCOMPARE(entries(), QStringList());
    QCOMPARE(recentfiles::existing(), QStringList());

    // A list far longer than the menu (written by another program): the eight newest are read,
    // and the list is kept trimmed to them.
    QStringList remembered = paths.mid(0, 3);
    // The first eight places hold base0, base1, base2 and falta0 to falta4, which were never
    // written, so three entries remain. base4 exists but stands behind 20003 others and is not
    // looked for.
    for (int i = 0; i < 20000; ++i)
        remembered << dir.filePath(QStringLiteral("falta%1.db").arg(i));
    remembered << paths.at(4); // past the eighth: not shown
    settings::recentDatabases.set(remembered);
    QCOMPARE(entries(), (QStringList { "base0.db", "base1.db", "base2.db" }));
    // The list is trimmed by position and not by existence, so the missing files within the first
    // places are kept.
    QCOMPARE(settings::recentDatabases.get(), remembered.mid(0, recentfiles::kMost));
}

void TestConventions::copiesSayWhatTheyDid()
{
    activate();
    QTableView &table = *window().form()->tablaMuestra;
    table.selectionModel()->select(
        window().proxy()->index(0, Caratula), QItemSelectionModel::Select);
    window().caseTable().copyTable();
    QCOMPARE(window().statusBar()->currentMessage(),
        QStringLiteral("Tabla copiada al portapapeles como texto separado por tabulaciones"));
    window().caseTable().copyCells();
    QCOMPARE(window().statusBar()->currentMessage(),
        QStringLiteral("Texto de las celdas copiado al portapapeles"));
    // The citation is asked for by a point in the view, as a context menu would give it.
    // visualRect() needs a table that is laid out, which activate() has seen to.
    window().caseTable().copyCitation(
        table.visualRect(window().proxy()->index(0, Caratula)).center());
    QCOMPARE(
        window().statusBar()->currentMessage(), QStringLiteral("Cita copiada al portapapeles"));
    QVERIFY(fixture::inModalDialog([&] { window().generators().showTables(); },
        [&](QDialog &d) {
            // Cleared first, so that the message read after the click can come only from the
            // click.
            window().statusBar()->clearMessage();
            d.findChild<QPushButton *>(QStringLiteral("generarTablaButton"))->click();
            QCOMPARE(window().statusBar()->currentMessage(),
                QStringLiteral(
                    "Tabla copiada al portapapeles como texto separado por tabulaciones"));
        }));
}

void TestConventions::yearFields()
{
    Ui::MainWindow &ui = *window().form();
    // Typed key by key, so that each character passes the field's own check as it would for a
    // person: the letter, the space and the hyphen are refused, and 1, 9, 9, 2 remain.
    QTest::keyClicks(ui.yearLineEdit, QStringLiteral("1a9 9-2"));
    QCOMPARE(ui.yearLineEdit->text(), QStringLiteral("1992"));
    // One year alone is no range, so nothing is marked yet.
    QVERIFY(ui.yearLineEdit->toolTip().isEmpty());
    QTest::keyClicks(ui.year2LineEdit, QStringLiteral("1991"));
    // The reversed range is shown on both fields; it still keeps no case.
    for (QLineEdit *field : { ui.yearLineEdit, ui.year2LineEdit }) {
        QVERIFY(field->property("rangoInvertido").toBool());
        QVERIFY(field->toolTip().contains(QStringLiteral("posterior")));
    }
    QCOMPARE(window().proxy()->rowCount(), 0);
    // Emptying one field ends the reversed range, and the mark must go from both, including the
    // field that wasn't touched.
    ui.year2LineEdit->clear();
    QVERIFY(!ui.yearLineEdit->property("rangoInvertido").toBool());
    QVERIFY(ui.year2LineEdit->toolTip().isEmpty());
}

void TestConventions::emptyResultOffersIgnoringAccents()
{
    auto *notice = window().findChild<QLabel *>(QStringLiteral("emptyResultNotice"));
    QVERIFY(notice);
    QCheckBox *accents = window().findChild<QCheckBox *>(QStringLiteral("chkIgnorarTildes"));
    QVERIFY(accents && !accents->isChecked());
    // The captions without accents are made on another thread the first time they are needed:
    // the hint comes when they are there, and the field never waits for them.
    const bool made = window().session().table().hasWithoutMarks(schema::col::Caratula);
    // The spy is set up and the state of the captions read before anything is typed. Otherwise the
    // signal could pass unseen, or be waited for when it had already come.
    QSignalSpy ready(&window().session(), &CaseSession::withoutAccentsReady);
    QTest::keyClicks(window().form()->textInputBuscar, QStringLiteral("xyz"));
    QCOMPARE(window().proxy()->rowCount(), 0);
    // With the captions already made no signal has to come, so the wait is skipped.
    QVERIFY(made || ready.wait());
    QVERIFY(!notice->text().contains(QStringLiteral("Ignorar tildes"))); // nothing to find
    window().form()->textInputBuscar->clear();
    // The only caption that fits is "Caso Pérez Vs. Perú": 0 cases as typed, 1 without accents. No
    // wait is needed now, since the captions without accents exist from the search before.
    QTest::keyClicks(window().form()->textInputBuscar, QStringLiteral("perez"));
    QCOMPARE(window().proxy()->rowCount(), 0);
    QVERIFY2(notice->text().contains(QStringLiteral("la búsqueda encuentra 1 caso")),
        qPrintable(notice->text()));
    // Stands for a click on the link in the notice. It ticks the check box, the filter runs again
    // and finds the case, and the hint has no more reason to be there.
    emit notice->linkActivated(QStringLiteral("#ignorarTildes"));
    QVERIFY(accents->isChecked());
    QCOMPARE(window().proxy()->rowCount(), 1);
    QVERIFY(!notice->text().contains(QStringLiteral("Ignorar tildes")));
}

void TestConventions::panelGrowsAndWindowIsRemembered()
{
    activate();
    QWidget *combo = window().form()->menDignidadCombo;
    QWidget *field = window().form()->textInputBuscar;
    window().resize(window().minimumSizeHint().width(), 560);
    // The window system may apply a new size later, so the size is awaited before any widget is
    // measured.
    QTRY_VERIFY(window().width() < 1000);
    // Kept as numbers, since the same two widgets are measured again after the window has grown.
    const int narrow = combo->width();
    const int narrowField = field->width();
    window().resize(1600, 560);
    QTRY_COMPARE(window().width(), 1600);
    QVERIFY2(combo->width() > narrow && field->width() > narrowField,
        qPrintable(QStringLiteral("%1 %2").arg(combo->width()).arg(field->width())));

    // The size and place come back at the next start.
    window().resize(window().minimumSizeHint().width(), 500);
    QTRY_COMPARE(window().height(), 500);
    // Read back from the window instead of assumed, because the minimum size or the window manager
    // may have changed what was asked for.
    const QSize left = window().size();
    // Closed before the next start, so that the second window can find the size this one left.
    window().close();
    // Takes the place of the first window on the same workspace. combo and field belonged to that
    // window and must not be used from here on.
    app = fixture::startApp();
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QCOMPARE(window().size(), left);
}

// Runs the program as a person would from a command line and reads its output. The Spanish
// headings must be there and Qt's English ones absent, so a text that is only half translated
// fails too.
void TestConventions::helpAndVersionInSpanish()
{
    const fixture::Run help = fixture::runAppWith(*ws, { QStringLiteral("--help") });
    QCOMPARE(help.exitCode, 0);
    for (const char *heading : { "Uso: ", "Opciones:", "Argumentos:", "[OPCIONES]" })
        QVERIFY2(help.out.contains(QLatin1String(heading)), qPrintable(help.out));
    for (const char *english : { "Usage", "Options", "Arguments", "[options]" })
        QVERIFY2(!help.out.contains(QLatin1String(english)), qPrintable(help.out));
    const fixture::Run version = fixture::runAppWith(*ws, { QStringLiteral("--version") });
    // The whole output is compared, line end included, so a change of version has to be made here
    // as well.
    QCOMPARE(version.out, QStringLiteral("voranzev 1.0c\n"));
}

void TestConventions::aboutDialogScrollsOnce()
{
    // On a screen too low for the whole page the page scrolls, and the members' table inside it
    // is shown whole, without a scroll bar of its own.
    QVERIFY(fixture::inModalDialog([&] { window().actions().action(actions::About)->trigger(); },
        [](QDialog &d) {
            auto *members = d.findChild<QTextEdit *>(QStringLiteral("textEdit"));
            QVERIFY(members);
            // Without a scroll area there is nothing to check on this screen, so the test is
            // reported as skipped and not as passed.
            if (!d.findChild<QWidget *>(QStringLiteral("scrollArea")))
                QSKIP("the screen holds the whole page");
            QCOMPARE(members->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // The document's height is a fraction, so it is rounded up: a field lower by part of a
            // pixel would cut the last line.
            QVERIFY(members->height() >= qCeil(members->document()->size().height()));
        }));
}

// Makes a main() with a QApplication, which widgets need. The .moc file included after it holds
// the meta-object code of the class, necessary because the class is declared in a .cpp file.
QTEST_MAIN(TestConventions)
#include "tst_conventions.moc"
