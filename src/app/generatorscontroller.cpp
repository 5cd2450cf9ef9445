/*
 * Opens the chart and table windows and, through the callback given to each, draws what is chosen
 * there from the session's visible cases. The rows are read again at each drawing, and a failure
 * is reported over the main window. follow() supplies the session and the table names, so it has
 * to come before a drawing can succeed.
 */
#include "app/generatorscontroller.h"

#include "charts/chartkinds.h"
#include "charts/chartwindow.h"
#include "data/diagnostics.h"
#include "filtering/casesession.h"
#include "plot/generatorwindow.h"
#include "plot/navigationtoolbar.h"
#include "plot/plotcanvas.h"
#include "tables/tabledialog.h"

GeneratorsController::GeneratorsController(QWidget &window, QClipboard &clipboard)
    : QObject(&window)
    , window_(window)
    , clipboard_(clipboard)
    , chartNames_(chartKindNames())
{
}

void GeneratorsController::follow(CaseSession *session, const QStringList &tableNames)
{
    session_ = session;
    tableNames_ = tableNames;
}

CaseSession &GeneratorsController::session() const
{
    // Null before follow() and again once the session is destroyed; both drawing methods call this
    // inside runAction, so the throw becomes a report.
    if (!session_)
        throw Error(QStringLiteral("los casos aún no se han leído"));
    return *session_;
}

void GeneratorsController::showCharts()
{
    runChartDialog(&window_, chartNames_, [this](GeneratorWindow &window) { drawChart(window); });
}

void GeneratorsController::showTables()
{
    runTablesDialog(&window_, tableNames_, [this](GeneratorWindow &window) { drawTable(window); });
}

void GeneratorsController::drawChart(GeneratorWindow &window)
{
    const int kind = window.chosen();
    window.discardFigure(); // also when the new chart cannot be drawn
    diagnostics::runAction(&window_,
        QStringLiteral("no se puede dibujar el gráfico \"%1\"").arg(window.chosenText()), [&] {
            const CaseRows rows = session().visibleRowsInDatabaseOrder();
            const QStringList formulas = session().tickedEntries(checklists::FormulasAbrev);
            // The leading :: picks the free function, not this class's method of the same name. A
            // null canvas shows no new figure, and the old one is already discarded.
            if (auto canvas = ::drawChart(kind, chartData(kind, rows, formulas))) {
                NavigationToolbar *toolbar = window.showFigure(std::move(canvas), rows.empty());
                // The window is modal: the search that drew the chart stays while it is shown.
                if (provenance_)
                    toolbar->setProvenance(
                        [p = provenance_(window.chosenText(), qint64(rows.size()))] { return p; });
            }
        });
}

void GeneratorsController::drawTable(GeneratorWindow &window)
{
    diagnostics::runAction(&window_, QString(),
        [&] { generateTableIn(window, session().visibleRowsInDatabaseOrder(), clipboard_); });
}
