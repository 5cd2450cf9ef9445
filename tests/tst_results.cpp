// Working through the results in the real window: the order of the table, the passage that says
// why a case matched, the columns as the user arranges them, records side by side, and status
// messages that stay true.
#include "analysis/tablekinds.h"
#include "app/actions.h"
#include "app/analysispanel.h"
#include "app/casecolumns.h"
#include "app/casetablecontroller.h"
#include "app/exportscontroller.h"
#include "app/mainwindow.h"
#include "app/ordercontroller.h"
#include "app/readingstatus.h"
#include "app/searchundo.h"
#include "app/textsearchcontroller.h"
#include "data/settings.h"
#include "filtering/casesession.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/snippet.h"
#include "interaction/caserecord.h"
#include "interaction/savedsearch.h"
#include "interaction/tablecopy.h"
#include "support/appfixture.h"
#include "support/readback.h"
#include "tables/summarytablemodel.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

using namespace schema::col;

namespace {

// Six cases whose dates, captions and texts tell the orders apart.
std::vector<fixture::Row> corpus(const QString &prefix = QStringLiteral("C-"))
{
    const auto row = [&](int n, int year, const char *caption, const char *facts) {
        fixture::Row r = fixture::makeRow(prefix + QString::number(n), year);
        r[Caratula] = QString::fromUtf8(caption);
        r[Hechos] = QString::fromUtf8(facts);
        return r;
    };
    return { row(10, 2001, "Zeta vs. Perú", "La dignidad una vez."),
        row(2, 1995, "Álvarez vs. Chile", "Nada que ver con el asunto."),
        row(3, 2010, "Beta vs. Perú", "Dignidad, dignidad y dignidad humana."),
        row(1, 1990, "Gamma vs. Chile", "Sin relación."),
        row(12, 2005, "Delta vs. Perú", "Tortura y dignidad."),
        row(4, 1999, "Épsilon vs. Chile", "Otro asunto.") };
}

// The records of a CSV file the application wrote (UTF-8 with its byte-order mark).
std::optional<QVector<QStringList>> csvOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fixture::parseDelimited(QString::fromUtf8(file.readAll().mid(3)), QLatin1Char(','));
}

} // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void orderFromTheMenu();
    void orderIsWhatListsFollow();
    void passagesFollowTheQuery();
    void columnsAreArrangedAndRemembered();
    void recordsSideBySide();
    void messagesStayTrue();

private:
    MainWindow &window() { return *app.window; }
    QStringList visibleIds() const;
    QAction *action(actions::Id id) { return window().actions().action(id); }
    // Chooses an order from the menu; the first time a key is used, it is read and sorted on a
    // worker thread, waited for here.
    void choose(actions::Id id);
    void typeQuery(const QString &query);

    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
};

void TestResults::init()
{
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(corpus());
    app = fixture::startApp();
    QVERIFY(fixture::waitForBackgroundWork(window())); // the text indexed
}

void TestResults::cleanup()
{
    app.window.reset();
    ws.reset();
}

QStringList TestResults::visibleIds() const
{
    QStringList ids;
    for (const CaseRow *row : app.window->session().visibleRows())
        ids << row->cells[ID];
    return ids;
}

void TestResults::choose(actions::Id id)
{
    action(id)->trigger();
    QVERIFY(fixture::waitForBackgroundWork(window()));
}

void TestResults::typeQuery(const QString &query)
{
    QLineEdit &field = window().textSearch().field();
    field.clear();
    QTest::keyClicks(&field, query);
}

// "Ver → Ordenar casos por": each key and direction orders the table, its header marks the
// column, the counter says the order; relevance only while the query has words; the order holds
// through a keystroke and goes back to the database's with another database.
void TestResults::orderFromTheMenu()
{
    const QStringList database { "C-10", "C-2", "C-3", "C-1", "C-12", "C-4" };
    QCOMPARE(visibleIds(), database);
    QHeaderView &header = *window().form()->tablaMuestra->horizontalHeader();
    QLabel &counter = *window().findChild<QLabel *>(QStringLiteral("contadorCasos"));
    QVERIFY(!header.isSortIndicatorShown());
    QVERIFY(!action(actions::OrderRelevance)->isEnabled());
    QVERIFY(!action(actions::OrderDescending)->isEnabled());

    choose(actions::OrderDate);
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "C-4", "C-10", "C-12", "C-3" }));
    QVERIFY(header.isSortIndicatorShown());
    QCOMPARE(header.sortIndicatorSection(), int(Fecha));
    QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
    choose(actions::OrderDescending);
    QCOMPARE(visibleIds(), (QStringList { "C-3", "C-12", "C-10", "C-4", "C-2", "C-1" }));
    QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);
    QVERIFY2(counter.text().endsWith(
                 QStringLiteral(" · orden: fecha, de la más reciente a la más antigua")),
        qPrintable(counter.text()));
    // A click on a header still selects its column, and the mark stays where the order is.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
        QPoint(header.sectionViewportPosition(Caratula) + 5, header.height() / 2));
    QCOMPARE(header.sortIndicatorSection(), int(Fecha));

    // Natural IDs; then a keystroke keeps the order.
    choose(actions::OrderId);
    QCOMPARE(visibleIds(), (QStringList { "C-12", "C-10", "C-4", "C-3", "C-2", "C-1" }));
    choose(actions::OrderAscending);
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "C-3", "C-4", "C-10", "C-12" }));
    QTest::keyClicks(window().form()->textInputBuscar, QStringLiteral("Per"));
    QCOMPARE(visibleIds(), (QStringList { "C-3", "C-10", "C-12" }));
    QTest::mouseClick(window().form()->clearSelections, Qt::LeftButton);
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "C-3", "C-4", "C-10", "C-12" }));

    // Relevance with a query, back to the database's order when the query is cleared.
    typeQuery(QStringLiteral("dignidad"));
    QVERIFY(action(actions::OrderRelevance)->isEnabled());
    choose(actions::OrderRelevance);
    QVERIFY(action(actions::OrderRelevance)->isChecked());
    QCOMPARE(visibleIds().first(), QStringLiteral("C-3")); // three times, in few words
    QVERIFY(!header.isSortIndicatorShown());
    QVERIFY(counter.text().contains(QStringLiteral("orden: relevancia")));
    window().textSearch().field().clear();
    QCOMPARE(visibleIds(), database);
    QVERIFY(action(actions::OrderDatabase)->isChecked());
    QVERIFY(!action(actions::OrderRelevance)->isEnabled());
    QVERIFY(!counter.text().contains(QStringLiteral("orden")));

    // Another database starts in its own order.
    choose(actions::OrderCaption);
    QCOMPARE(visibleIds().first(), QStringLiteral("C-2")); // "Álvarez", accents aside
    const QString other = ws->path(QStringLiteral("otra.db"));
    fixture::writeDatabase(other, corpus(QStringLiteral("B-")));
    QVERIFY(fixture::openDatabase(window(), other));
    QCOMPARE(window().session().order(), CaseOrder());
    QVERIFY(action(actions::OrderDatabase)->isChecked());
    QVERIFY(!header.isSortIndicatorShown());
}

// The copies, the exports and the saved search follow the order; charts count the same cases.
void TestResults::orderIsWhatListsFollow()
{
    const ChartData before = fixture::getDataForGraphics(window(), 4);
    choose(actions::OrderDate);
    choose(actions::OrderDescending);
    const QStringList ids = visibleIds();
    QVERIFY(fixture::getDataForGraphics(window(), 4) == before);

    // The table's first shown column is the caption (the ID heads each row).
    QTableView &table = *window().form()->tablaMuestra;
    table.selectAll();
    window().caseTable().copyTable();
    QStringList copied, captions;
    for (const QString &line : QApplication::clipboard()->text().split(QStringLiteral("\r\n"))) {
        if (!line.isEmpty())
            copied << line.section(QLatin1Char('\t'), 0, 0);
    }
    for (const CaseRow *row : window().session().visibleRows())
        captions << row->cells[Caratula];
    QCOMPARE(copied, captions);

    window().exports().exportCasesTo(ws->path(QStringLiteral("casos.csv")));
    const auto records = csvOf(ws->path(QStringLiteral("casos.csv")));
    QVERIFY(records);
    QStringList exported;
    for (int r = 1; r < records->size(); ++r)
        exported << records->at(r).first();
    QCOMPARE(exported, ids);

    const QString saved = ws->path(QStringLiteral("busqueda.json"));
    window().exports().saveSearchTo(saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(savedsearch::fromJson(file.readAll()).order, window().session().order());
    choose(actions::OrderDatabase);
    window().exports().openSearchFrom(saved);
    QCOMPARE(visibleIds(), ids);
}

// While the query has words, "Fragmento" stands after "Carátula" with each case's passage, its
// hit in bold and its column in the tip; exports add it when asked.
void TestResults::passagesFollowTheQuery()
{
    const CustomSortFilterProxyModel &cases = *window().proxy();
    QHeaderView &header = *window().form()->tablaMuestra->horizontalHeader();
    QCOMPARE(cases.columnCount(), schema::kColumnCount);
    typeQuery(QStringLiteral("tortura dignidad"));
    QCOMPARE(visibleIds(), QStringList { "C-12" });
    const int passages = cases.extraColumn();
    QCOMPARE(passages, schema::kColumnCount);
    QCOMPARE(cases.headerData(passages, Qt::Horizontal).toString(), QStringLiteral("Fragmento"));
    QCOMPARE(header.visualIndex(passages), header.visualIndex(Caratula) + 1);
    const QModelIndex cell = cases.index(0, passages);
    QCOMPARE(cell.data().toString(), QStringLiteral("Tortura y dignidad."));
    QCOMPARE(cell.data(snippet::kHtmlRole).toString(),
        QStringLiteral("<b>Tortura</b> y <b>dignidad</b>."));
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("Hechos"));

    const QString path = ws->path(QStringLiteral("casos.csv"));
    for (const bool asked : { false, true }) {
        window().exports().exportCasesTo(path, asked);
        const auto records = csvOf(path);
        QVERIFY(records);
        QCOMPARE(records->first().size(), schema::kColumnCount + (asked ? 1 : 0));
        if (asked) {
            QCOMPARE(records->first().last(), QStringLiteral("Fragmento"));
            QCOMPARE(records->at(1).last(), QStringLiteral("Tortura y dignidad."));
        }
    }
    window().textSearch().field().clear();
    QCOMPARE(cases.columnCount(), schema::kColumnCount);
    QCOMPARE(cases.extraColumn(), -1);
}

// The header's menu shows and hides columns and resets them; moved and hidden columns are
// remembered for the next window; a hidden column's criterion still filters.
void TestResults::columnsAreArrangedAndRemembered()
{
    QTableView &table = *window().form()->tablaMuestra;
    QHeaderView &header = *table.horizontalHeader();
    QVERIFY(header.sectionsMovable());
    QMenu *menu = window().caseTable().columns().menuAt(QPoint());
    QCOMPARE(menu->actions().size(), schema::kColumnCount + 2); // the columns, a line, reset
    for (const schema::ColumnInfo &column : schema::kColumns)
        QCOMPARE(menu->actions().at(column.index)->isChecked(), column.shown);
    menu->findChild<QAction *>(QStringLiteral("columna_%1").arg(Hechos))->trigger();
    menu->findChild<QAction *>(QStringLiteral("columna_%1").arg(Pais))->trigger();
    delete menu;
    QVERIFY(table.isColumnHidden(Hechos));
    QVERIFY(!table.isColumnHidden(Pais));
    header.moveSection(header.visualIndex(Fecha), 0);
    header.resizeSection(Caratula, 321);
    QTest::keyClicks(window().form()->textInputBuscar, QStringLiteral("Per"));
    QCOMPARE(visibleIds().size(), 3); // the caption filters, hidden or not

    // The next window, as the user left it.
    QCOMPARE(settings::tableColumns.get().size(), schema::kColumnCount);
    app.window.reset();
    app = fixture::startApp();
    QTableView &again = *window().form()->tablaMuestra;
    QVERIFY(again.isColumnHidden(Hechos));
    QVERIFY(!again.isColumnHidden(Pais));
    QCOMPARE(again.horizontalHeader()->logicalIndex(0), int(Fecha));
    QCOMPARE(again.horizontalHeader()->sectionSize(Caratula), 321);

    menu = window().caseTable().columns().menuAt(QPoint());
    menu->findChild<QAction *>(QStringLiteral("restablecerColumnasAction"))->trigger();
    delete menu;
    for (const schema::ColumnInfo &column : schema::kColumns) {
        QCOMPARE(again.isColumnHidden(column.index), !column.shown);
        QCOMPARE(again.horizontalHeader()->visualIndex(column.index), column.index);
    }
    QVERIFY(settings::tableColumns.get().isEmpty());
}

// Two records open at once, each following its own Anterior/Siguiente through the visible cases
// in the table's order; a record whose case the search leaves out says so and keeps its text.
void TestResults::recordsSideBySide()
{
    choose(actions::OrderDate); // C-1, C-2, C-4, C-10, C-12, C-3
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QTableView &table = *window().form()->tablaMuestra;
    const auto open = [&](int row) {
        const QWidgetList before = QApplication::topLevelWidgets();
        window().caseTable().openRecord(window().proxy()->index(row, 0));
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!before.contains(w) && qobject_cast<CaseRecordDialog *>(w))
                return static_cast<CaseRecordDialog *>(w);
        }
        return static_cast<CaseRecordDialog *>(nullptr);
    };
    const auto idOf = [](CaseRecordDialog &record) {
        return record.findChild<QLabel *>(QStringLiteral("valor_0"))->text();
    };
    CaseRecordDialog *first = open(0);
    CaseRecordDialog *second = open(3);
    QVERIFY(first && second);
    QVERIFY(!first->isModal() && first->isVisible() && second->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("C-1 · Gamma vs. Chile — Ficha del caso"));
    first->findChild<QPushButton *>(QStringLiteral("siguienteButton"))->click();
    second->findChild<QPushButton *>(QStringLiteral("siguienteButton"))->click();
    QCOMPARE(idOf(*first), QStringLiteral("C-2"));
    QCOMPARE(idOf(*second), QStringLiteral("C-12"));
    second->findChild<QPushButton *>(QStringLiteral("anteriorButton"))->click();
    QCOMPARE(idOf(*second), QStringLiteral("C-10"));

    // The search moves on while they are open: C-10 is left out, C-2 moves.
    QTest::keyClicks(window().form()->textInputBuscar, QStringLiteral("Chile"));
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "C-4" }));
    auto *position = second->findChild<QLabel *>(QStringLiteral("posicionLabel"));
    QVERIFY2(position->text().startsWith(QStringLiteral("La búsqueda ya no deja ver este caso")),
        qPrintable(position->text()));
    QCOMPARE(idOf(*second), QStringLiteral("C-10"));
    QVERIFY(!second->findChild<QPushButton *>(QStringLiteral("siguienteButton"))->isEnabled());
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("posicionLabel"))->text(),
        QStringLiteral("Caso 2 de 3"));
    first->findChild<QPushButton *>(QStringLiteral("siguienteButton"))->click();
    QCOMPARE(idOf(*first), QStringLiteral("C-4"));

    // Ctrl+W and Escape close them; the main window's end closes the others.
    const QPointer<CaseRecordDialog> closed = first;
    first->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first));
    // Through the window, as the window system delivers it (the press closes it: no release).
    QTest::keyPress(first->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!closed);
    const QPointer<CaseRecordDialog> byEscape = second;
    QTest::keyClick(second, Qt::Key_Escape);
    QTRY_VERIFY(!byEscape);
    const QPointer<CaseRecordDialog> left = open(0);
    QVERIFY(left);
    table.setFocus();
    app.window.reset();
    QVERIFY(!left);
}

// A message about a change of the search goes with the next change (undo included); a finished
// export's goes when the next long task starts; a failure's stays until the next action.
void TestResults::messagesStayTrue()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QStatusBar &bar = *window().statusBar();
    const QString saved = ws->path(QStringLiteral("busqueda.json"));
    SearchState chile;
    chile.set(criteria::Caratula, QStringLiteral("Chile"));
    savedsearch::writeSearchFile(saved, chile);

    struct Step {
        const char *what;
        std::function<void()> act;
        QString said; // the message right after; empty: none
    };
    // A click on a year's row of the panel's table narrows the search to it.
    AnalysisPanel &panel = window().analysis();
    const auto narrowToYear = [&](int year) {
        QVERIFY(QTest::qWaitFor([&] { return panel.upToDate(); }, 10000));
        const QAbstractItemModel &rows = *panel.tableView()->model();
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (rows.index(r, 0).data().toString() == QString::number(year)) {
                QVERIFY(panel.clickTableRow(r));
                return;
            }
        }
        QFAIL("no row of that year");
    };
    const std::vector<Step> steps {
        { "a search opened", [&] { window().exports().openSearch(saved); },
            QStringLiteral("Búsqueda abierta: \"%1\"").arg(QDir::toNativeSeparators(saved)) },
        { "the panel narrows to a year",
            [&] {
                window().actions().action(actions::AnalysisPanel)->trigger();
                panel.tableChoice()->setCurrentIndex(int(TableKindId::MentionsAndCasesPerYear));
                narrowToYear(1995);
            },
            QStringLiteral("Filtro aplicado: Año: 1995") },
        { "undone", [&] { window().searchUndo().undo(); }, QString() },
        { "the panel narrows again", [&] { narrowToYear(1999); },
            QStringLiteral("Filtro aplicado: Año: 1999") },
        { "a keystroke", [&] { QTest::keyClicks(window().form()->nroSentLineEdit, "C"); },
            QString() },
    };
    for (const Step &step : steps) {
        step.act();
        QVERIFY2(bar.currentMessage() == step.said,
            qPrintable(QStringLiteral("%1: «%2»").arg(step.what, bar.currentMessage())));
    }

    // An export's message until the next long task starts.
    window().exports().exportCasesInBackground(ws->path(QStringLiteral("a.csv")));
    QVERIFY(fixture::waitForBackgroundWork(window()));
    QVERIFY2(bar.currentMessage().contains(QStringLiteral("casos exportados")),
        qPrintable(bar.currentMessage()));
    window().exports().exportCasesInBackground(ws->path(QStringLiteral("b.csv")));
    QCOMPARE(bar.currentMessage(), QString());
    QVERIFY(window().statusBar()->findChild<QLabel *>(QStringLiteral("cuentaTarea")));
    QVERIFY(fixture::waitForBackgroundWork(window()));
}

QTEST_MAIN(TestResults)
#include "tst_results.moc"
