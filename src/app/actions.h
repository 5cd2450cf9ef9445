#pragma once

#include <QKeySequence>
#include <QObject>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

// Every action of the main window, declared once: its object name, its text, its shortcut (a
// standard key wherever the platform has one), the menu that shows it and the part of the
// application that does its work. The menus, "Atajos de teclado" and the tests read this table.
namespace actions {

enum class Menu { File, Edit, View, Order, Help, Bar, Window };

enum Id : int {
    OpenDatabase,
    ExportCases,
    ExportPackage,
    SaveSearch,
    OpenSearch,
    ExportCitations,
    Concordance,
    Quit,
    UndoSearch,
    RedoSearch,
    AnalysisPanel,
    UserGuide,
    QueryLanguage,
    WhatsThis,
    Shortcuts,
    About,
    Methodology,
    HowToCite,
    FindText,
    OrderDatabase,
    OrderRelevance,
    OrderDate,
    OrderCaption,
    OrderCountry,
    OrderId,
    OrderAscending,
    OrderDescending,
    kCount
};

struct Declaration {
    Id id;
    const char *objectName;
    const char *text; // UTF-8, as the menu shows it
    QKeySequence::StandardKey standardKey; // QKeySequence::UnknownKey: see keys
    // A combination of Qt keys when no standard key says it, or where the platform binds the
    // standard key to nothing; 0: no shortcut.
    int keys;
    Menu menu;
    bool separatorBefore; // in its menu
    const char *owner; // the class that does its work
};

inline constexpr std::array<Declaration, kCount> kActions { {
    { OpenDatabase, "openDatabase_Action", "Abrir base de datos…", QKeySequence::Open, 0,
        Menu::File, false, "DatabaseController" },
    { ExportCases, "exportarCasosAction", "Exportar casos…", QKeySequence::UnknownKey,
        Qt::CTRL | Qt::Key_E, Menu::File, false, "ExportsController" },
    { ExportPackage, "exportarPaqueteAction", "Exportar como paquete de datos…",
        QKeySequence::UnknownKey, 0, Menu::File, false, "ExportsController" },
    { SaveSearch, "guardarBusquedaAction", "Guardar búsqueda…", QKeySequence::Save, 0, Menu::File,
        true, "ExportsController" },
    { OpenSearch, "abrirBusquedaAction", "Abrir búsqueda…", QKeySequence::UnknownKey,
        Qt::CTRL | Qt::SHIFT | Qt::Key_O, Menu::File, false, "ExportsController" },
    { ExportCitations, "exportarCitasAction", "Exportar citas…", QKeySequence::UnknownKey, 0,
        Menu::File, true, "CitationsController" },
    { Concordance, "concordanciaAction", "Concordancia…", QKeySequence::UnknownKey,
        Qt::CTRL | Qt::Key_K, Menu::File, true, "TextSearchController" },
    { Quit, "salirAction", "Salir", QKeySequence::Quit, Qt::CTRL | Qt::Key_Q, Menu::File, true,
        "MenusController" },
    { UndoSearch, "deshacerBusqueda_Action", "Deshacer búsqueda", QKeySequence::Undo, 0, Menu::Edit,
        false, "SearchUndo" },
    { RedoSearch, "rehacerBusqueda_Action", "Rehacer búsqueda", QKeySequence::UnknownKey,
        Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Menu::Edit, false, "SearchUndo" },
    { AnalysisPanel, "panelAnalisis_Action", "Panel de análisis", QKeySequence::UnknownKey,
        Qt::Key_F9, Menu::View, false, "AnalysisPanel" },
    { UserGuide, "guiaDeUsoAction", "Guía de uso", QKeySequence::HelpContents, Qt::Key_F1,
        Menu::Help, false, "HelpController" },
    { QueryLanguage, "lenguajeDeBusquedaAction", "Lenguaje de búsqueda", QKeySequence::UnknownKey,
        0, Menu::Help, false, "HelpController" },
    { WhatsThis, "queEsEstoAction", "¿Qué es esto?", QKeySequence::WhatsThis, 0, Menu::Help, false,
        "HelpController" },
    { Shortcuts, "atajosAction", "Atajos de teclado…", QKeySequence::UnknownKey, 0, Menu::Help,
        true, "MenusController" },
    { About, "sobreAction", "Sobre esta aplicación...", QKeySequence::UnknownKey, 0, Menu::Bar,
        false, "MenusController" },
    { Methodology, "metodologiaAction", "Metodología y uso", QKeySequence::UnknownKey, 0, Menu::Bar,
        false, "MenusController" },
    { HowToCite, "comoCitarAction", "Cómo citar", QKeySequence::UnknownKey, 0, Menu::Bar, false,
        "MenusController" },
    { FindText, "buscarTextoAction", "Buscar en todo el texto", QKeySequence::Find, 0, Menu::Window,
        false, "TextSearchController" },
    // "Ver → Ordenar casos por": the keys (in the order of CaseOrder::Key), then the direction.
    { OrderDatabase, "ordenBaseDatosAction", "Orden de la base de datos", QKeySequence::UnknownKey,
        0, Menu::Order, false, "OrderController" },
    { OrderRelevance, "ordenRelevanciaAction", "Relevancia", QKeySequence::UnknownKey, 0,
        Menu::Order, false, "OrderController" },
    { OrderDate, "ordenFechaAction", "Fecha", QKeySequence::UnknownKey, 0, Menu::Order, false,
        "OrderController" },
    { OrderCaption, "ordenCaratulaAction", "Carátula", QKeySequence::UnknownKey, 0, Menu::Order,
        false, "OrderController" },
    { OrderCountry, "ordenPaisAction", "País", QKeySequence::UnknownKey, 0, Menu::Order, false,
        "OrderController" },
    { OrderId, "ordenIdAction", "ID", QKeySequence::UnknownKey, 0, Menu::Order, false,
        "OrderController" },
    { OrderAscending, "ordenAscendenteAction", "Ascendente", QKeySequence::UnknownKey, 0,
        Menu::Order, true, "OrderController" },
    { OrderDescending, "ordenDescendenteAction", "Descendente", QKeySequence::UnknownKey, 0,
        Menu::Order, false, "OrderController" },
} };
static_assert(
    [] {
        for (size_t i = 0; i < kActions.size(); ++i) {
            if (kActions[i].id != Id(i))
                return false;
        }
        return true;
    }(),
    "kActions lists the actions in the order of their ids");

// The window's actions, made from kActions and put in their menus ("Archivo", "Editar", "Ver",
// "Ayuda", then the actions of the menu bar itself, in the order of the table). Each owner claims
// the actions it does the work of; an action that nobody claims is an error (check()).
class Registry : public QObject {
    Q_OBJECT
public:
    explicit Registry(QMainWindow &window);

    QAction *action(Id id) const { return actions_[size_t(id)]; }
    QMenu *menu(Menu menu) const;
    // Claims id for its owner: action(id) from now on does what triggered does.
    void claim(Id id, const QObject *receiver, std::function<void(bool)> triggered);
    // Claims id for an action that its owner made itself (a dock's own toggle): it takes that
    // action's place, name, text and shortcut.
    void adopt(Id id, QAction *made);
    // The declared actions that nobody claimed, by object name.
    std::vector<const char *> unclaimed() const;
    // Throws std::logic_error naming the actions that nobody claimed.
    void check() const;

    // Every action of window's menu bar (submenus included) and of the window itself that has
    // a shortcut, in menu order, as (text without "&" or "…", shortcut) pairs.
    static std::vector<std::pair<QString, QString>> shortcuts(const QMainWindow &window);

private:
    void place(Id id, QAction *action);

    QMainWindow &window_;
    std::array<QAction *, kCount> actions_ {};
    std::array<bool, kCount> claimed_ {};
    QMenu *file_;
    QMenu *edit_;
    QMenu *view_;
    QMenu *order_; // "Ordenar casos por", first in "Ver"
    QMenu *help_;
};

} // namespace actions
