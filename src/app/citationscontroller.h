#pragma once

#include "data/citations.h"
#include "filtering/casesession.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QActionGroup;
class QStatusBar;
class QTableView;
class QWidget;
namespace actions {
class Registry;
}

// Citations of the cases: "Archivo → Exportar citas…" (RIS, CSL JSON, BibLaTeX or one citation
// per line, of the visible or the selected cases), "Archivo → Estilo de las citas" (the style
// copied and written as text, remembered), and the copy of the selected cases' citations that
// the case table's context menu offers.
class CitationsController : public QObject {
    Q_OBJECT
public:
    // Does the work of registry's "Exportar citas…" and puts "Estilo de las citas" after it;
    // table is the case table whose selection "selected" means.
    CitationsController(
        QWidget &window, actions::Registry &registry, QTableView &table, QStatusBar &bar);

    void follow(CaseSession *session) { session_ = session; }

    // "Copiar citas de los casos seleccionados": the chosen style, one per line.
    void copySelected();
    // "Exportar citas…": asks for the file, the cases (visible or selected) and the style of a
    // text file, then writes it in the background.
    void exportCitations();

    QAction *exportAction() const { return export_; }
    QAction *styleAction(citations::Style style) const;

private:
    CaseSession &session() const;
    // The visible cases, or the selected ones among them.
    CaseRows chosenRows(bool selectedOnly) const;
    void setStyle(citations::Style style);

    QWidget &window_;
    QTableView &table_;
    QStatusBar &bar_;
    QPointer<CaseSession> session_;
    QAction *export_;
    QActionGroup *styles_;
};
