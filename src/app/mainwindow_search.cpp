#include "app/mainwindow.h"

// The fifteen search criteria.
void MainWindow::addFunctionNroSent(const QString &) {}
void MainWindow::addFunctionCaratula(const QString &) {}
void MainWindow::addFunctionYearMin(const QString &) {}
void MainWindow::addFunctionYearMax(const QString &) {}
void MainWindow::addFunctionSentencias() {}
void MainWindow::addFunctionOC() {}
void MainWindow::addFunctionTipoSent(int) {}
void MainWindow::addFunctionArtInvocado(const QString &) {}
void MainWindow::addFunctionArtViolado(const QString &) {}
void MainWindow::addFunctionMenDignidad(int) {}
void MainWindow::addFunctionIndivDignidad(int) {}
void MainWindow::addFunctionTemaPrimario(const QString &) {}
void MainWindow::addFunctionTemaSecundario(const QString &) {}
void MainWindow::addFunctionCitaFallos(int) {}
void MainWindow::addFunctionDisidenciaRelevante(int) {}
