#include "app/mainwindow.h"

#include "filtering/customsortfilterproxymodel.h"
#include "tables/tabledialog.h"

// The summary-table dialog.
void MainWindow::showTablasWindow()
{
    runTablasDialog(this, comboArrayGenTablas,
        [this](Ui_generador_tablas *ui4, QDialog *widget) { generateTable(ui4, widget); });
}

void MainWindow::generateTable(Ui_generador_tablas *ui4, QDialog *widget)
{
    generateTableIn(*ui4, *widget, *filter_proxy_model, *clipboard);
}
