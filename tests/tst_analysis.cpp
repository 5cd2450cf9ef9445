// The analysis panel beside the search and the search's undo, through the real window offscreen:
// the panel's chart and table against those of the chart and table windows for every kind,
// following a keystroke and a confirmed list, clicks that narrow the search, undo and redo, and
// the table view's sorting and copying.
#include "app/analysispanel.h"
#include "app/mainwindow.h"
#include "app/searchundo.h"
#include "charts/chartkinds.h"
#include "data/settings.h"
#include "data/tsv.h"
#include "filtering/casesession.h"
#include "plot/figurecaption.h"
#include "plot/pieplot.h"
#include "plot/plotcanvas.h"
#include "support/appfixture.h"
#include "analysis/summarytable.h"
#include "analysis/tablekinds.h"
#include "tables/summarytablemodel.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

using namespace schema::col;

namespace {

// Twelve cases over four years and three countries, with formulas, labels, topics and the
// dignity categories that the charts and tables count.
std::vector<fixture::Row> cases()
{
    // The list is shorter than the twelve cases and repeats, so each country's ids are fixed: Perú
    // has C-1, C-3, C-5, C-7, C-9 and C-11, Chile has C-2, C-6, C-8 and C-12, and Argentina has
    // C-4 and C-10. The tests compare with these ids, so reordering the list changes their
    // expected results.
    const QStringList countries { QStringLiteral("Perú"), QStringLiteral("Chile"),
        QStringLiteral("Perú"), QStringLiteral("Argentina"), QStringLiteral("Perú"),
        QStringLiteral("Chile") };
    std::vector<fixture::Row> rows;
    for (int i = 0; i < 12; ++i) {
        // Ids count from 1 and i from 0, so C-2 is i = 1, of the year 2001. Each of the four years
        // gets three cases; 2001 has C-2, C-6 and C-10.
        fixture::Row r = fixture::makeRow(QStringLiteral("C-%1").arg(i + 1), 2000 + i % 4);
        r[Pais] = countries[i % countries.size()];
        r[MencionesDignidad] = i % 3 == 0 ? QStringLiteral("Sí") : QStringLiteral("No");
        r[FormulasAbreviadas]
            = i % 2 ? QStringLiteral("Fórmula A. Fórmula B.") : QStringLiteral("Fórmula A.");
        // "Etiqueta Y" falls on i = 0, 3, 6 and 9, that is C-1, C-4, C-7 and C-10, while "Etiqueta
        // X" is on all twelve. The labels table therefore counts 12 and 4, with a total of 16.
        r[Etiquetas] = i % 3 == 0 ? QStringLiteral("Etiqueta X. Etiqueta Y.")
                                  : QStringLiteral("Etiqueta X.");
        r[TemaSecundario] = i % 2 ? QStringLiteral("Tema 1. Tema 2.") : QStringLiteral("Tema 1.");
        r[DignidadSujeto] = i % 2 ? QStringLiteral("Persona.") : QStringLiteral("Grupo.");
        r[DignidadIndividuo]
            = i % 2 ? QStringLiteral("Valor sustantivo.") : QStringLiteral("No aplica.");
        r[DignidadRol] = i % 2 ? QStringLiteral("Rol A.") : QStringLiteral("Rol B.");
        r[TipoSentenciaSimplificado]
            = i % 2 ? QStringLiteral("Fondo;Reparaciones") : QStringLiteral("Excepciones");
        r[ArtsViolados] = i % 2 ? QStringLiteral("5, 8") : QStringLiteral("25");
        r[ArtsInvocados] = i % 2 ? QStringLiteral("Invocado y tratado")
                                 : QStringLiteral("Ni invocado ni tratado");
        rows.push_back(r);
    }
    return rows;
}

// Waits until the panel shows the visible cases as they are now.
bool settled(AnalysisPanel &panel)
{
    // Events are processed while waiting, so the panel's delayed update can run. False after ten
    // seconds; callers wrap the call in QVERIFY so that a panel that never settles fails the test.
    return QTest::qWaitFor([&] { return panel.upToDate(); }, 10000);
}

// The series drawn on a canvas: each plottable's kind, name and data, and the category ticks.
QStringList drawn(QCustomPlot &plot)
{
    QStringList out;
    for (int i = 0; i < plot.plottableCount(); ++i) {
        QCPAbstractPlottable *p = plot.plottable(i);
        // A pie is described by its slices' labels and percentages, so it is tried before the
        // generic one-dimensional interface. A plottable that is neither adds no line.
        if (auto *pie = qobject_cast<PiePlot *>(p)) {
            for (const PieSlice &slice : pie->slices())
                out << QStringLiteral("slice %1 %2").arg(slice.label, slice.percent);
        } else if (QCPPlottableInterface1D *data = p->interface1D()) {
            // The class name opens the line so that two plottables of different kinds with the
            // same numbers do not compare equal.
            QString line = QString::fromLatin1(p->metaObject()->className()) + u' ' + p->name();
            for (int j = 0; j < data->dataCount(); ++j)
                line += QStringLiteral(" %1:%2")
                            .arg(data->dataMainKey(j))
                            .arg(data->dataMainValue(j));
            out << line;
        }
    }
    // The cast gives null when the axis has no text ticker, as with a plain numeric axis; the
    // result then holds the series alone.
    if (auto ticker = plot.xAxis->ticker().dynamicCast<QCPAxisTickerText>()) {
        for (auto it = ticker->ticks().cbegin(); it != ticker->ticks().cend(); ++it)
            out << QStringLiteral("tick %1 %2").arg(it.key()).arg(it.value());
    }
    return out;
}

// The ids come in the order of visibleRows(), so comparing them with a list checks the order of
// the cases as well as which ones are visible.
QStringList visibleIds(const MainWindow &w)
{
    QStringList ids;
    for (const CaseRow *row : w.session().visibleRows())
        ids << row->text(ID);
    return ids;
}

// Runs body on the modal dialog that clicking button opens, then closes it.
void inDialog(QAbstractButton *button, const std::function<void(QDialog &)> &body)
{
    // A QVERIFY that fails in a helper or in a lambda leaves just that function: the failure is
    // recorded, but the calling test goes on with its next statement.
    const bool seen = fixture::inModalDialog([button] { button->click(); }, body);
    QVERIFY(seen);
}

// The canvas laid out as shown, and the pixel of plot coordinates (x, y) on it.
QPoint pixelOf(AnalysisPanel &panel, double x, double y)
{
    // Converting coordinates to pixels depends on the axis rectangle and ranges of the last
    // layout. Without this replot, a chart just chosen could be measured with stale geometry and
    // the click would miss its target.
    panel.canvas()->replot();
    return QPointF(panel.canvas()->xAxis->coordToPixel(x), panel.canvas()->yAxis->coordToPixel(y))
        .toPoint();
}

// Sends a mouse move with no button pressed straight to the widget. sendEvent returns after the
// event is handled, so the caller can check the cursor's shape on the next line.
void move(QWidget *widget, const QPoint &at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Chooses chart kind `kind` in the panel and waits for it.
bool showChart(AnalysisPanel &panel, int kind)
{
    panel.chartChoice()->setCurrentIndex(kind);
    return settled(panel);
}

// The counterpart of showChart for the table. Tests also pass a TableKindId cast to int, so the
// combo's entries must stay in the order of that enumeration.
bool showTable(AnalysisPanel &panel, int kind)
{
    panel.tableChoice()->setCurrentIndex(kind);
    return settled(panel);
}

// What the window shows of the search: the controls, the visible cases and the panel.
struct Shown {
    QString caption;
    QString years;
    // The text of the countries button, which tells how many are ticked, such as "(1 de 3)" after
    // a click on one country.
    QString countries;
    QStringList ids;
    // The figure's caption and the drawn series as one text, so that a chart left behind by an
    // undo shows up as a difference.
    QString panel;
    bool operator==(const Shown &o) const
    {
        return caption == o.caption && years == o.years && countries == o.countries && ids == o.ids
            && panel == o.panel;
    }
};

// Call it once the panel has settled; before that, the controls would be of the new search and the
// panel still of the previous one.
Shown shown(MainWindow &w)
{
    Ui::MainWindow &ui = *w.form();
    AnalysisPanel &panel = w.analysis();
    return { ui.textInputBuscar->text(), ui.yearLineEdit->text() + u'-' + ui.year2LineEdit->text(),
        ui.paisesButton->text(), visibleIds(w),
        figureCaption(*panel.canvas()) + u'\n' + drawn(*panel.canvas()).join(u'\n') };
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, so every test starts with a fresh
// workspace and window and none depends on the search that another left.
class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void panelAndMenus();
    void seriesAndCellsEqualTheWindows();
    void followsKeystrokesAndLists();
    void clicksNarrowTheSearch();
    void undoAndRedoRestoreEverything();
    void tableViewSortsAndCopies();

private:
    // Declared before app, since members are destroyed in reverse order: the window goes before
    // the workspace that holds its files.
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
    // Not owned: this and panel point into app's window, and must be set again whenever app is
    // started anew.
    MainWindow *w = nullptr;
    AnalysisPanel *panel = nullptr;
};

void TestAnalysis::init()
{
    ws = std::make_unique<fixture::Workspace>();
    // startApp() takes no path, so the cases have to be in the workspace before the application
    // starts.
    ws->writeCases(cases());
    app = fixture::startApp();
    w = app.window.get();
    panel = &w->analysis();
    // A fixed size keeps the layout the same from test to test, as several of them click on
    // computed pixels or near a corner of the canvas.
    w->resize(1366, 740);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The action is a toggle, so it is triggered just when the panel is hidden; triggering it
    // regardless would hide a panel that is already shown.
    if (!panel->dock()->isVisible())
        panel->showAction()->trigger(); // "Ver → Panel de análisis"
    QVERIFY(panel->dock()->isVisible());
    QVERIFY(settled(*panel));
}

void TestAnalysis::cleanup()
{
    // The window is closed first, while the workspace it works on still exists.
    app.window.reset();
    ws.reset();
}

void TestAnalysis::panelAndMenus()
{
    // The menus after "Archivo", the information actions last.
    QStringList bar;
    // text() returns a copy, so removing the mnemonic's ampersand leaves the menu itself
    // unchanged.
    for (QAction *action : w->menuBar()->actions())
        bar << action->text().remove(QLatin1Char('&'));
    QCOMPARE(bar,
        QStringList({ "Archivo", "Editar", "Ver", "Ayuda", "Sobre esta aplicación...",
            "Metodología y uso", "Cómo citar" }));
    QCOMPARE(panel->showAction()->shortcut(), QKeySequence(Qt::Key_F9));
    QVERIFY(panel->showAction()->isCheckable());
    QCOMPARE(w->searchUndo().undoAction()->text(), QStringLiteral("Deshacer búsqueda"));
    QCOMPARE(w->searchUndo().undoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(
        w->searchUndo().redoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QCOMPARE(w->dockWidgetArea(panel->dock()), Qt::RightDockWidgetArea);
    for (const char *name :
        { "analisisDock", "analisisGraficoCombo", "analisisTablaCombo", "analisisTablaView" }) {
        auto *widget = w->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        // The dock is exempt; the two combos and the table view must each have a name for screen
        // readers.
        if (qstrcmp(name, "analisisDock") != 0)
            QVERIFY2(!widget->accessibleName().isEmpty(), name);
    }
    QCOMPARE(panel->chartChoice()->count(), kChartKindCount);
    // The loops over the table kinds in the next test run to the same 13; a new kind has to be
    // added to both.
    QCOMPARE(panel->tableChoice()->count(), 13);
    // The chosen kinds and whether the panel is shown are remembered.
    panel->chartChoice()->setCurrentIndex(6);
    panel->tableChoice()->setCurrentIndex(8);
    panel->showAction()->trigger();
    QVERIFY(!panel->dock()->isVisible());
    // The first window is destroyed before the second starts, and the workspace stays. What the
    // new window shows of the kinds and the hidden panel can therefore come from nothing but what
    // was stored.
    app.window.reset();
    app = fixture::startApp();
    w = app.window.get();
    panel = &w->analysis();
    QCOMPARE(panel->chartChoice()->currentIndex(), 6);
    QCOMPARE(panel->tableChoice()->currentIndex(), 8);
    QVERIFY(!panel->showAction()->isChecked());
    QCOMPARE(settings::analysisShown.get(), false);
}

void TestAnalysis::seriesAndCellsEqualTheWindows()
{
    // The panel's figures of every kind, on the same visible cases.
    QTest::keyClicks(w->form()->year2LineEdit, QStringLiteral("2002"));
    // An upper year of 2002 leaves the three cases each of 2000, 2001 and 2002, hence the "9
    // casos" expected in every caption. The drawn series are kept by kind for comparison with the
    // window's.
    QVector<QStringList> charts;
    for (int kind = 0; kind < kChartKindCount; ++kind) {
        QVERIFY(showChart(*panel, kind));
        charts << drawn(*panel->canvas());
        QVERIFY(!charts.last().isEmpty());
        // The expected data is computed afresh from the session's visible rows, so this checks the
        // numbers behind the chart apart from how they are drawn.
        QVERIFY(panel->chartData()
            == chartData(kind, w->session().visibleRows(),
                w->session().tickedEntries(checklists::FormulasAbrev)));
        QVERIFY(figureCaption(*panel->canvas())
                    .startsWith(chartKindNames().at(kind)
                        + QStringLiteral(" · 9 casos · Año: hasta 2002")));
    }
    QStringList tables;
    for (int kind = 0; kind < 13; ++kind) {
        QVERIFY(showTable(*panel, kind));
        // Kept as tab-separated text because the tables window is read through the clipboard,
        // where it puts its table in that form.
        tables << writeTsv(panel->tableModel().shownRows());
    }
    inDialog(w->form()->graficosButton, [&](QDialog &dialog) {
        for (int kind = 0; kind < kChartKindCount; ++kind) {
            dialog.findChild<QComboBox *>(QStringLiteral("listaGrafCombo"))->setCurrentIndex(kind);
            dialog.findChild<QPushButton *>(QStringLiteral("generarGrafButton"))->click();
            // Objects released with deleteLater() would otherwise still be there while this
            // function runs. Flushing the deletions makes sure that the layout holds its four
            // items, the new canvas last, when it is looked at.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QLayout *layout = dialog.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
            QCOMPARE(layout->count(), 4);
            auto *canvas = qobject_cast<PlotCanvas *>(layout->itemAt(3)->widget());
            QVERIFY(canvas);
            QCOMPARE(drawn(*canvas), charts[kind]);
        }
    });
    QClipboard *clipboard = QApplication::clipboard();
    inDialog(w->form()->tablasGenButton, [&](QDialog &dialog) {
        for (int kind = 0; kind < 13; ++kind) {
            // A placeholder to tell whether the button copied anything. Without it, a kind that
            // makes no table would leave the previous kind's text in the clipboard and be compared
            // with that.
            clipboard->setText(QStringLiteral("-"));
            dialog.findChild<QComboBox *>(QStringLiteral("listaTablasCombo"))
                ->setCurrentIndex(kind);
            dialog.findChild<QPushButton *>(QStringLiteral("generarTablaButton"))->click();
            const QString copied = clipboard->text();
            // A table that the window cannot make is none in the panel either.
            QCOMPARE(tables[kind], copied == QLatin1String("-") ? QString() : copied);
        }
    });
}

void TestAnalysis::followsKeystrokesAndLists()
{
    QVERIFY(showChart(*panel, 6));
    QVERIFY(showTable(*panel, 0));
    // A copy from before the search, to prove further down that the chart's data did change and
    // was not merely equal to a recomputation.
    const ChartData before = panel->chartData();
    // A run of keystrokes is followed once, when it pauses.
    QSignalSpy updates(panel, &AnalysisPanel::updated);
    QTest::keyClicks(w->form()->textInputBuscar, QStringLiteral("C-1"));
    QVERIFY(settled(*panel));
    QCOMPARE(updates.count(), 1);
    CaseRows rows = w->session().visibleRows();
    QCOMPARE(rows.size(), size_t(4)); // C-1, C-10, C-11, C-12
    // The empty list stands for the ticked abbreviated formulas, of which this search has none.
    QVERIFY(panel->chartData() == chartData(6, rows, {}));
    QVERIFY(!(panel->chartData() == before));
    QVERIFY(figureCaption(*panel->canvas()).contains(QStringLiteral("4 casos · Carátula: «C-1»")));
    QCOMPARE(panel->tableModel().shownRows(), buildSummaryTable(0, rows).exportRows);

    // A list confirmed in its dialog: Chile alone.
    inDialog(w->form()->paisesButton, [](QDialog &dialog) {
        // The dialog's list is found by type, without a name. Its entries are ticked in the model
        // directly, and the search takes them when OK is clicked.
        auto *entries
            = qobject_cast<QStandardItemModel *>(dialog.findChild<QListView *>()->model());
        for (int i = 0; i < entries->rowCount(); ++i) {
            QStandardItem *item = entries->item(i);
            item->setCheckState(
                item->text() == QLatin1String("Chile") ? Qt::Checked : Qt::Unchecked);
        }
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(settled(*panel));
    // The caption "C-1" is still in force, so Chile's four cases are cut to the one whose id
    // contains it.
    rows = w->session().visibleRows();
    QCOMPARE(rows.size(), size_t(1)); // C-12
    // std::get throws when the chart's data is of another alternative, so it also requires that
    // the countries' chart holds label counts.
    QCOMPARE(std::get<LabelCounts>(panel->chartData()).labels, QStringList { "Chile" });
    QVERIFY(figureCaption(*panel->canvas()).endsWith(QStringLiteral("País: Chile")));
    QCOMPARE(panel->tableModel().shownRows(), buildSummaryTable(0, rows).exportRows);

    // No case: the chart says so, the table that cannot be made says why.
    QTest::keyClicks(w->form()->textInputBuscar, QStringLiteral("zzz"));
    // The keystrokes extend the text already in the field to "C-1zzz", which matches no case.
    QVERIFY(showTable(*panel, 3));
    QCOMPARE(panel->canvas()->notice(), QStringLiteral("Sin casos visibles"));
    QCOMPARE(panel->tableModel().rowCount(), 0);
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("analisisTablaAviso"))->isVisible());
}

void TestAnalysis::clicksNarrowTheSearch()
{
    Ui::MainWindow &ui = *w->form();
    QStatusBar *bar = w->statusBar();

    // A bar of the countries' bars: Perú.
    QVERIFY(showChart(*panel, 6));
    auto labels = std::get<LabelCounts>(panel->chartData());
    // The label's position in the list is also its bar's x coordinate. Perú has 6 cases, so the
    // point at half that height, y = 3, lies well inside the bar.
    int at = static_cast<int>(labels.labels.indexOf(QStringLiteral("Perú")));
    QPoint bar6 = pixelOf(*panel, at, labels.counts[size_t(at)] / 2.0);
    move(panel->canvas(), bar6);
    QCOMPARE(panel->canvas()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, bar6);
    QVERIFY(settled(*panel));
    // The state stores the entries that are not ticked, so narrowing to Perú shows as the other
    // two countries.
    QCOMPARE(
        *w->session().state().unticked[checklists::Paises], QStringList({ "Argentina", "Chile" }));
    QVERIFY(ui.paisesButton->text().endsWith(QStringLiteral("(1 de 3)")));
    QCOMPARE(visibleIds(*w), QStringList({ "C-1", "C-3", "C-5", "C-7", "C-9", "C-11" }));
    QCOMPARE(bar->currentMessage(), QStringLiteral("Filtro aplicado: País: Perú"));
    QVERIFY(figureCaption(*panel->canvas()).contains(QStringLiteral("País: Perú")));

    // A slice of the countries' pie: Chile, everything else as it was.
    ui.clearSelections->click();
    // "C-" matches all twelve cases; it is there to show that a click on the chart leaves the
    // other controls as they were.
    ui.textInputBuscar->setText(QStringLiteral("C-"));
    QVERIFY(showChart(*panel, 5));
    labels = std::get<LabelCounts>(panel->chartData());
    at = static_cast<int>(labels.labels.indexOf(QStringLiteral("Chile")));
    auto *pie = qobject_cast<PiePlot *>(panel->canvas()->plottable(0));
    QVERIFY(pie);
    panel->canvas()->replot();
    // midAngle() is in degrees and the cosine and sine take radians. The click goes along the
    // slice's middle direction, halfway between its two edges and away from the centre, where the
    // slices meet.
    const double angle = pie->slices()[size_t(at)].midAngle() * M_PI / 180;
    const QPoint slice
        = pie->coordsToPixels(0.5 * std::cos(angle), 0.5 * std::sin(angle)).toPoint();
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, slice);
    QVERIFY(settled(*panel));
    QCOMPARE(
        *w->session().state().unticked[checklists::Paises], QStringList({ "Argentina", "Perú" }));
    QCOMPARE(ui.textInputBuscar->text(), QStringLiteral("C-"));
    QCOMPARE(visibleIds(*w), QStringList({ "C-2", "C-6", "C-8", "C-12" }));

    // A year of the cases per year: 2001 in both year fields.
    ui.clearSelections->click();
    QVERIFY(showChart(*panel, 0));
    // Here x is the year itself, not a position in a list, and y = 3 is the number of cases of
    // 2001.
    const QPoint year = pixelOf(*panel, 2001, 3);
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, year);
    QVERIFY(settled(*panel));
    QCOMPARE(ui.yearLineEdit->text(), QStringLiteral("2001"));
    QCOMPARE(ui.year2LineEdit->text(), QStringLiteral("2001"));
    QCOMPARE(visibleIds(*w), QStringList({ "C-2", "C-6", "C-10" }));
    QCOMPARE(bar->currentMessage(), QStringLiteral("Filtro aplicado: Año: 2001"));

    // A legend entry that maps to no control, and empty room: nothing changes.
    const SearchState before = w->session().state();
    // The year filter of the previous step is still on, so the state kept above is not neutral.
    // Changing the chart's kind must not alter it either.
    QVERIFY(showChart(*panel, 8));
    panel->canvas()->replot();
    // The legend's rectangles are worked out during the replot, so they are read after it.
    const QRect legend = panel->canvas()->legend->item(0)->outerRect();
    move(panel->canvas(), legend.center());
    QCOMPARE(panel->canvas()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, legend.center());
    QCOMPARE(bar->currentMessage(),
        QStringLiteral(
            "«Sí» no corresponde a ninguna lista ni a un año de la búsqueda: no se filtra"));
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(w->session().state(), before);

    // A row of a table: its label; its total row says it filters nothing.
    ui.clearSelections->click();
    QVERIFY(showTable(*panel, 8));
    QTableView *view = panel->tableView();
    QAbstractItemModel &cells = *view->model();
    // Rows are found by their text, because their positions depend on the table's sorting; -1
    // marks one not found.
    int y = -1, total = -1;
    for (int r = 0; r < cells.rowCount(); ++r) {
        const QString first = cells.index(r, 0).data().toString();
        if (first == QLatin1String("Etiqueta Y"))
            y = r;
        if (first == QLatin1String("Total"))
            total = r;
    }
    QVERIFY(y >= 0 && total >= 0);
    // The total row is clicked while the search is neutral, so isNeutral() is enough to show that
    // nothing was filtered. visualRect() is in the viewport's coordinates, which is why the click
    // goes to the viewport and not to the view.
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, view->visualRect(cells.index(total, 0)).center());
    QVERIFY(w->session().state().isNeutral());
    QCOMPARE(bar->currentMessage(),
        QStringLiteral(
            "«Total» no corresponde a ninguna lista ni a un año de la búsqueda: no se filtra"));
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, view->visualRect(cells.index(y, 0)).center());
    QVERIFY(settled(*panel));
    QCOMPARE(w->session().tickedEntries(checklists::Etiquetas), QStringList { "Etiqueta Y" });
    QCOMPARE(visibleIds(*w), QStringList({ "C-1", "C-4", "C-7", "C-10" }));

    // A row of the table filters by the table's elements, whatever the chart beside it counts:
    // a year row beside a chart of a list, a list row beside a chart of years.
    const auto clickRow = [&](const QString &first) {
        // Clicks the first row whose first cell is the given text and waits for the panel. The
        // model is asked for anew on each call, and the loop ends with the click, since the search
        // it starts can change the rows. False when no row matches.
        QAbstractItemModel &model = *view->model();
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.index(r, 0).data().toString() == first) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(model.index(r, 0)).center());
                return settled(*panel);
            }
        }
        return false;
    };
    ui.clearSelections->click();
    QVERIFY(showChart(*panel, 6));
    QVERIFY(showTable(*panel, int(TableKindId::MentionsAndCasesPerYear)));
    QVERIFY(clickRow(QStringLiteral("2001")));
    QCOMPARE(bar->currentMessage(), QStringLiteral("Filtro aplicado: Año: 2001"));
    QCOMPARE(visibleIds(*w), QStringList({ "C-2", "C-6", "C-10" }));
    ui.clearSelections->click();
    QVERIFY(showChart(*panel, 0));
    QVERIFY(showTable(*panel, int(TableKindId::Labels)));
    QVERIFY(clickRow(QStringLiteral("Etiqueta Y")));
    QCOMPARE(w->session().tickedEntries(checklists::Etiquetas), QStringList { "Etiqueta Y" });
}

void TestAnalysis::undoAndRedoRestoreEverything()
{
    Ui::MainWindow &ui = *w->form();
    SearchUndo &undo = w->searchUndo();
    QVERIFY(showChart(*panel, 6));
    QVERIFY(!undo.undoAction()->isEnabled());
    std::vector<Shown> steps { shown(*w) };
    // Records what the window shows once the panel has caught up. steps[0] is the untouched search
    // and steps[n] the view after the nth action, so the undo and redo loops can look up the
    // expected view by its index.
    const auto step = [&] {
        QVERIFY(settled(*panel));
        steps.push_back(shown(*w));
    };
    QTest::keyClicks(ui.textInputBuscar, QStringLiteral("C-1")); // one step for the run
    step();
    const auto labels = std::get<LabelCounts>(panel->chartData());
    const int at = static_cast<int>(labels.labels.indexOf(QStringLiteral("Perú")));
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {},
        pixelOf(*panel, at, labels.counts[size_t(at)] / 2.0)); // a click in the panel
    step();
    // Four keystrokes, but a single step of the history, like the caption's run.
    QTest::keyClicks(ui.yearLineEdit, QStringLiteral("2001"));
    step();
    auto *text = w->findChild<QLineEdit *>(QStringLiteral("busquedaTextoLineEdit"));
    QTRY_VERIFY(text->isEnabled()); // the text index is built
    QTest::keyClicks(text, QStringLiteral("estado")); // the query over the whole text: one step
    step();
    QVERIFY(figureCaption(*panel->canvas()).endsWith(QStringLiteral("Texto: «estado»")));
    ui.clearSelections->click(); // a reset
    step();
    // The initial view and five actions: caption, click on Perú, first year, text query and reset.
    QCOMPARE(steps.size(), size_t(6));
    QCOMPARE(undo.history().undoSteps(), 5);

    // The window is at steps[5], so the first undo has to give steps[4] and the last one steps[0].
    for (int i = 4; i >= 0; --i) {
        QVERIFY(undo.undoAction()->isEnabled());
        undo.undoAction()->trigger();
        QVERIFY(settled(*panel));
        QVERIFY2(shown(*w) == steps[size_t(i)], qPrintable(QString::number(i)));
    }
    QVERIFY(!undo.undoAction()->isEnabled());
    // Redo walks the same views forward, from steps[1] to steps[5], after which nothing is left to
    // redo.
    for (size_t i = 1; i < steps.size(); ++i) {
        undo.redoAction()->trigger();
        QVERIFY(settled(*panel));
        QVERIFY2(shown(*w) == steps[i], qPrintable(QString::number(i)));
    }
    QVERIFY(!undo.redoAction()->isEnabled());

    // Ctrl+Z in a search field undoes the search, not the field's last keystroke.
    QApplication::setActiveWindow(w);
    // A line edit has an undo of its own on the same keys, so the check is made with the focus in
    // the field. The redo loop ended at steps[5]; this undo gives steps[4], and the one from the
    // text query's field steps[3].
    ui.textInputBuscar->setFocus();
    QTest::keyClick(ui.textInputBuscar, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(settled(*panel));
    QVERIFY(shown(*w) == steps[4]);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(settled(*panel));
    QVERIFY(shown(*w) == steps[3]);

    // Another database starts another history.
    const QString other = ws->path(QStringLiteral("otra.db"));
    // C-99 does not match the caption "C-1" that is still in the search at this point, so seeing
    // it below shows that the old search does not carry over to the new database.
    fixture::writeDatabase(other, { fixture::makeRow(QStringLiteral("C-99"), 1999) });
    QVERIFY(fixture::openDatabase(*w, other));
    QVERIFY(!undo.undoAction()->isEnabled());
    QVERIFY(!undo.redoAction()->isEnabled());
    QVERIFY(settled(*panel));
    QCOMPARE(visibleIds(*w), QStringList { "C-99" });
    QVERIFY(panel->chartData() == chartData(6, w->session().visibleRows(), {}));
}

void TestAnalysis::tableViewSortsAndCopies()
{
    QVERIFY(showTable(*panel, 8)); // labels by occurrences, sorted by the table's definition
    QTableView *view = panel->tableView();
    // Watches the view's model until the end of the test and reports a failure if sorting or a
    // change of cases breaks the rules of item models.
    QAbstractItemModelTester tester(
        view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Reads a column from the top in the view's current order, the total row included.
    const auto column = [&](int c) {
        QStringList cells;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            cells << view->model()->index(r, c).data().toString();
        return cells;
    };
    QCOMPARE(column(0), QStringList({ "Etiqueta X", "Etiqueta Y", "Total" }));
    QCOMPARE(column(1), QStringList({ "12", "4", "16" }));
    QHeaderView *header = view->horizontalHeader();
    const auto clickHeader = [&](int section) {
        // Five pixels inside the section's left edge and halfway down the header, in the
        // viewport's coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHeader(1);
    const QStringList first = column(1);
    clickHeader(1);
    // One order and then the other, by value rather than as text ("4" < "12" < "16").
    QCOMPARE(first.size(), 3);
    // Either direction may come first; what counts is that the second click gives the reverse.
    // Sorted as text, the order would be "12", "16", "4", which neither list accepts.
    QVERIFY(first == QStringList({ "4", "12", "16" }) || first == QStringList({ "16", "12", "4" }));
    const QStringList reversed(first.rbegin(), first.rend());
    QCOMPARE(column(1), reversed);
    clickHeader(0);
    const QStringList byName = column(0);
    QVERIFY(byName == QStringList({ "Etiqueta X", "Etiqueta Y", "Total" })
        || byName == QStringList({ "Total", "Etiqueta Y", "Etiqueta X" }));
    // The order chosen stays when the cases change.
    QTest::keyClicks(w->form()->textInputBuscar, QStringLiteral("C"));
    QVERIFY(settled(*panel));
    // "C" matches every case, so the rows stay the same and a difference could come just from the
    // sorting being lost.
    QCOMPARE(column(0), byName);

    // Ctrl+C copies the selected cells as tab-separated text.
    view->setFocus();
    // A block of two rows by two columns from the top left corner, in whatever order the view is
    // now sorted.
    view->selectionModel()->select(
        QItemSelection(view->model()->index(0, 0), view->model()->index(1, 1)),
        QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The expected text is built from the cells as displayed, so it holds for both directions of
    // the sort by name.
    const QStringList sorted = column(0), counts = column(1);
    QCOMPARE(QApplication::clipboard()->text(),
        writeTsv({ { sorted[0], counts[0] }, { sorted[1], counts[1] } }));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
