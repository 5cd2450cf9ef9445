#include "app/mainwindow.h"

// The chart dialog.
void MainWindow::showGraficosWindow() {}
void MainWindow::generateGraphic(Ui_generador_graficos *, QDialog *) {}
