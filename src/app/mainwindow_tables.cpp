#include "app/mainwindow.h"

// The summary-table dialog.
void MainWindow::showTablasWindow() {}
void MainWindow::generateTable(Ui_generador_tablas *, QDialog *) {}
