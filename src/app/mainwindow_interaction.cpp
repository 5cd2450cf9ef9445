#include "app/mainwindow.h"

// The case table's context menu and the information dialogs.
void MainWindow::contextMenuTabla(const QPoint &) {}
void MainWindow::copySlot(const QPoint &) {}
void MainWindow::copyTableSlot(const QPoint &) {}
void MainWindow::citaSlot(const QPoint &) {}
void MainWindow::showAboutWindow() {}
void MainWindow::showMetodologiaWindow() {}
void MainWindow::showCitaHowWindow() {}
