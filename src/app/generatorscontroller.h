#pragma once

#include "data/provenance.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class CaseSession;
class GeneratorWindow;
class QClipboard;
class QWidget;

// The chart and table windows ("Gráficos" and "Tablas"): each press of "Generar" draws the
// chosen chart or table from the cases visible then.
class GeneratorsController : public QObject {
    Q_OBJECT
public:
    GeneratorsController(QWidget &window, QClipboard &clipboard);

    // The session whose visible cases are drawn from now on, and its database's table names.
    void follow(CaseSession *session, const QStringList &tableNames);
    // What the figures and data saved from the windows say of where they came from.
    void setProvenance(ProvenanceMaker make) { provenance_ = std::move(make); }

    // Runs the chart window, or the table window, until the user closes it.
    void showCharts();
    void showTables();

    // The entries of the two windows' choice lists.
    const QStringList &chartNames() const { return chartNames_; }
    const QStringList &tableNames() const { return tableNames_; }

private:
    void drawChart(GeneratorWindow &window);
    void drawTable(GeneratorWindow &window);
    CaseSession &session() const;

    QWidget &window_;
    QClipboard &clipboard_;
    QPointer<CaseSession> session_;
    QStringList chartNames_;
    QStringList tableNames_;
    ProvenanceMaker provenance_;
};
