#include "app/mainwindow.h"

// The seven checklists and the reset of the search panel.
void MainWindow::createHelperModels() {}
void MainWindow::showTemasSecundariosWindow() {}
void MainWindow::showPaisesWindow() {}
void MainWindow::showDigSujetoWindow() {}
void MainWindow::showFormulasWindow() {}
void MainWindow::showEtiquetasWindow() {}
void MainWindow::showFormulasAbrevWindow() {}
void MainWindow::showDigRolWindow() {}
void MainWindow::clearSelections() {}
