#pragma once

#include "data/caserow.h"
#include "filtering/rowtest.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CaseTable;
class ItemIndex;
class QObject;
class QStandardItemModel;

// The seven checklists of the search panel: the distinct values of a multi-valued column,
// one checkable entry each. Confirming a checklist keeps the cases that carry at least one
// checked value.
namespace checklists {

// How a cell of the column is cut into the values that the checklist offers and tests.
enum class PieceRule {
    PeriodList, // sanitizeListInfo
    SemicolonList, // sanitizeListInfo2
};

struct Checklist {
    int column;
    PieceRule rule;
    const char *name; // in saved searches
    const char *button; // the main-window button that opens the dialog
    // The dialog's form: object names (the dialog's is also its translation context),
    // initial size and window title (UTF-8).
    const char *dialog;
    int width;
    int height;
    const char *listView;
    const char *buttonBox;
    const char *title;
};

enum Id : int {
    TemasSecundarios,
    Paises,
    DigSujeto,
    Formulas,
    Etiquetas,
    FormulasAbrev,
    DigRol,
    kCount
};

inline constexpr std::array<Checklist, kCount> kChecklists { {
    { schema::col::TemaSecundario, PieceRule::PeriodList, "TemaSecundarioLista",
        "buttonListaTemasSec", "DialogTemasSecundarios", 897, 639, "temasSecundariosView",
        "btnTemasSecundariosBox", "Listado de Temas Secundarios" },
    { schema::col::Pais, PieceRule::PeriodList, "PaisesLista", "paisesButton", "DialogPaises", 488,
        388, "PaisesView", "btnPaisesBox", "Listado de Paises" },
    { schema::col::DignidadSujeto, PieceRule::PeriodList, "DigSujeto", "digSujetoButton",
        "DialogDignidadSuj", 638, 458, "DignidadSujView", "btnDignidadSujBox",
        "Listado de Definiciones de la Dignidad en Función del Sujeto" },
    { schema::col::FormulasLiterales, PieceRule::SemicolonList, "Formulas", "formulasButton",
        "DialogFormulas", 700, 500, "formulasView", "btnFormulasBox",
        "Listado de Fórmulas Utilizadas por la CIDH" },
    { schema::col::Etiquetas, PieceRule::PeriodList, "Etiquetas", "etiquetasButton",
        "DialogEtiquetas", 700, 500, "etiquetasView", "btnEtiquetasBox", "Listado de Etiquetas" },
    { schema::col::FormulasAbreviadas, PieceRule::PeriodList, "FormulasAbrev",
        "formulasAbrevButton", "DialogFormulasAbrev", 700, 500, "formulasAbrevView",
        "btnFormulasAbrevBox", "Listado de Fórmulas Abreviadas" },
    { schema::col::DignidadRol, PieceRule::PeriodList, "RolDignidad", "digRolButton",
        "DialogDigRol", 300, 200, "digRolView", "btnDigRolBox", "Dignidad según su rol" },
} };

// The values of one cell under rule.
QStringList pieces(const QString &cell, PieceRule rule);

// The distinct values of the checklist's column over every case of table, sorted by code point.
QStringList distinctPieces(const CaseTable &table, const Checklist &list);

// The item index of the checklist's column under its piece rule: its items are the entries.
const ItemIndex &itemIndex(const CaseTable &table, const Checklist &list);

// A checklist model holding one entry per text of entries, in the given order, checked unless it
// is among unticked. Entries are checkable but not editable: a renamed entry would filter on a
// value that no case has.
QStandardItemModel *makeModel(
    const QStringList &entries, const QStringList &unticked, QObject *parent);

// Keeps a row of table when one of the values of its cell in the checklist's column is among
// values; no row when values is empty. Reads the column's item index: a row costs a few integer
// tests.
RowTest test(
    const Checklist &list, const QStringList &values, std::shared_ptr<const CaseTable> table);

} // namespace checklists
