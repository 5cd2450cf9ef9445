/*
 * Opens the summary-table dialog with a callback that builds a table from the rows visible in the
 * filter proxy when it runs.
 */
#include "app/mainwindow.h"

#include "filtering/visiblerows.h"
#include "tables/tabledialog.h"

// The summary-table window.

void MainWindow::showTablasWindow()
{
    runTablasDialog(this, comboArrayGenTablas,
        [this](Ui_generador_tablas *ui4, QDialog *widget) { generateTable(ui4, widget); });
}

void MainWindow::generateTable(Ui_generador_tablas *, QDialog *widget)
{
    generateTableIn(*widget, visibleRows(*filter_proxy_model), *clipboard);
}
