#pragma once

#include "charts/chartdata.h"
#include "filtering/checklists.h"

#include <QMainWindow>
#include <QPoint>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class Database;
struct LoadedCases;
class TableModel;
class ChecklistForm;
class CustomSortFilterProxyModel;
class QAction;
class QCheckBox;
class QClipboard;
class QModelIndex;
class ReadingStatus;
class QDialog;
class QMenu;
class QStandardItemModel;
class Ui_generador_graficos;
class Ui_generador_tablas;

namespace Ui {
class MainWindow;
}

// A failure of one start-up step; what() is the one-line diagnostic for standard error.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's one top-level window. It owns every long-lived object; its slots are
// thin adapters from widget events to the subsystems. The slot bodies live in one source
// file per subsystem (mainwindow_<subsystem>.cpp).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the form, before any signal is connected, over a database that outlives the window.
    explicit MainWindow(const Database &db, QWidget *parent = nullptr);
    // The same over a database that the window owns (and closes when another one replaces it).
    explicit MainWindow(std::unique_ptr<Database> db, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The rest of the start-up, in order: menu bar, wiring, loading the cases, the filter proxy,
    // the choice lists and the checklists; throws LoadError when the database cannot be read
    // and StartupError when another step fails.
    void startUp();

    // The database whose cases the window shows.
    const Database &database() const { return *db; }

    Ui::MainWindow *form() const { return ui.get(); }
    TableModel *caseModel() const { return model; }
    CustomSortFilterProxyModel *proxy() const { return filter_proxy_model; }

    // ---- start-up steps (mainwindow.cpp)
    void addToMenuBar();
    // The "Archivo" drop-down menu of the application's own features, made on first use and put
    // on the menu bar before the three actions of the information dialogs.
    QMenu *fileMenu();
    void addSignals();
    // Reads every case of the database into the case table model; throws LoadError.
    void populateTable();
    void createFilterProxyModel();
    void createComboBoxes();
    // The window's own finish, after the steps above (mainwindow_finish.cpp).
    void finishWindow();

    // ---- search criteria (mainwindow_search.cpp)
    QStringList comboArraySents;
    QStringList comboArrayDigMencion;
    QStringList comboArrayDigIndividuo;
    QStringList comboArrayCitaFallo;
    QStringList comboArrayDisRelevante;

public slots:
    void addFunctionNroSent(const QString &text);
    void addFunctionCaratula(const QString &text);
    void addFunctionYearMin(const QString &text);
    void addFunctionYearMax(const QString &text);
    void addFunctionSentencias();
    void addFunctionOC();
    void addFunctionTipoSent(int index);
    void addFunctionArtInvocado(const QString &text);
    void addFunctionArtViolado(const QString &text);
    void addFunctionMenDignidad(int index);
    void addFunctionIndivDignidad(int index);
    void addFunctionTemaPrimario(const QString &text);
    void addFunctionTemaSecundario(const QString &text);
    void addFunctionCitaFallos(int index);
    void addFunctionDisidenciaRelevante(int index);

private:
    // Installs or removes the predicate of criterion id (criteria::Id) for its control's value.
    void setCriterion(int id, const QString &value);
    // Puts every control of the search panel back to neutral; each handler removes its predicate.
    void resetSearchControls();

    // ---- checklists (mainwindow_checklists.cpp)
public:
    void createHelperModels();
    void createListaTemaSecModel();
    void createListaPaises();
    void createListaDignenFuncSuj();
    void createListaFormulas();
    void createListaEtiquetas();
    void createListaFormulasAbrev();
    void createListaDigRol();
    // The confirmed check states of each checklist, and the working copy its open dialog edits.
    QStandardItemModel *modelTemasSec = nullptr;
    QStandardItemModel *modelPaises = nullptr;
    QStandardItemModel *modelDigenFuncSuj = nullptr;
    QStandardItemModel *modelFormulas = nullptr;
    QStandardItemModel *modelEtiquetas = nullptr;
    QStandardItemModel *modelFormulasAbrev = nullptr;
    QStandardItemModel *modelDigRol = nullptr;
    QStandardItemModel *modelTemasSecTemp = nullptr;
    QStandardItemModel *modelPaisesTemp = nullptr;
    QStandardItemModel *modelDigenFuncSujTemp = nullptr;
    QStandardItemModel *modelFormulasTemp = nullptr;
    QStandardItemModel *modelEtiquetasTemp = nullptr;
    QStandardItemModel *modelFormulasAbrevTemp = nullptr;
    QStandardItemModel *modelDigRolTemp = nullptr;

public slots:
    void showTemasSecundariosWindow();
    void showPaisesWindow();
    void showDigSujetoWindow();
    void showFormulasWindow();
    void showEtiquetasWindow();
    void showFormulasAbrevWindow();
    void showDigRolWindow();
    void temasSecAccepted();
    void temasSecRejected();
    void paisesAccepted();
    void paisesRejected();
    void digSujetoAccepted();
    void digSujetoRejected();
    void formulasAccepted();
    void formulasRejected();
    void etiquetasAccepted();
    void etiquetasRejected();
    void formulasAbrevAccepted();
    void formulasAbrevRejected();
    void digRolAccepted();
    void digRolRejected();
    void clearSelections();

private:
    // The one implementation behind the seven lists (checklists::Id).
    void buildChecklist(int id);
    void openChecklist(ChecklistForm form);
    void acceptChecklist(int id);
    void rejectChecklist(int id);
    // Deletes the working copies that the checklist dialogs left behind.
    void dropChecklistCopies();

    // ---- charts (mainwindow_charts.cpp)
public:
    QStringList comboArrayGenGraficos;
    // Aggregation operation 0 to 9 (ChartOperation) over the cases that the filter proxy shows
    // now.
    ChartData getDataForGraphics(int operation, const QVariant &aux = QVariant()) const;

public slots:
    void showGraficosWindow();
    void generateGraphic(Ui_generador_graficos *ui3, QDialog *widget);

    // ---- summary tables (mainwindow_tables.cpp)
public:
    QStringList comboArrayGenTablas;

public slots:
    void showTablasWindow();
    void generateTable(Ui_generador_tablas *ui4, QDialog *widget);

    // ---- the open database (mainwindow_database.cpp)
public:
    // Puts "Abrir base de datos…" (Ctrl+O) in the "Archivo" menu.
    void addDatabaseActions();
    // Opens path and, when every case of it could be read, rebuilds the window on it: any open
    // dialog is closed, the search panel is neutral, the checklists are made afresh, and the old
    // database is left behind entirely. When it cannot be read, says why on standard error and
    // in the status bar, and the open database stays. Returns whether the database changed.
    bool openDatabase(const QString &path);

public slots:
    void showOpenDatabaseWindow();

private:
    // Installs the loaded cases as the window's case table model.
    void setCases(LoadedCases loaded);
    void closeOpenDialogs();
    // The window title: the open file and its folder, then the application's title.
    void updateTitle();

    // ---- context menu and information dialogs (mainwindow_interaction.cpp)
public slots:
    void contextMenuTabla(const QPoint &pos);
    void copySlot(const QPoint &pos);
    void copyTableSlot(const QPoint &pos);
    void citaSlot(const QPoint &pos);
    void showAboutWindow();
    void showMetodologiaWindow();
    void showCitaHowWindow();

    // ---- reading aids (mainwindow_reading.cpp)
public:
    // The case counter and the checklist buttons' figures (ReadingStatus), the case record
    // opened from the table, and the "Ignorar tildes" option of the search panel.
    void addReadingAids();

public slots:
    // Opens the record of the case at index of the table (a view row of the proxy).
    void showFichaCaso(const QModelIndex &index);
    // Searches the free-text fields again under the "Ignorar tildes" option as it is now.
    void ignorarTildesChanged();

private:
    // Whether the free-text criteria ignore accents now.
    bool ignoringAccents() const;
    // Points the reading aids at the proxy that createFilterProxyModel has just made.
    void followProxy();
    QCheckBox *chkIgnorarTildes = nullptr;
    ReadingStatus *readingStatus = nullptr;

    // ---- exports and saved searches (mainwindow_exports.cpp)
public:
    // Puts "Exportar casos…", "Guardar búsqueda…" and "Abrir búsqueda…" in the "Archivo" menu.
    void addExportActions();
    // The visible cases written to path, in the format its extension names (xlsx or csv);
    // returns how many. Throws FileWriteError.
    int exportCasesTo(const QString &path);
    // The search panel and checklists written to path; throws FileWriteError.
    void saveSearchTo(const QString &path);
    // Sets the search panel and checklists as path says, through their handlers, after
    // resetting them. Unticked entries that the database lacks are ignored; the returned notice
    // names them (empty when there are none). A file that cannot be used throws
    // savedsearch::SearchFileError and changes nothing.
    QString openSearchFrom(const QString &path);

public slots:
    void exportarCasos();
    void guardarBusqueda();
    void abrirBusqueda();

private:
    // Asks for a file to save (title, filters, suggested name, remembered folder) and writes it
    // with write, which returns the status bar's message; a failure is reported as failure
    // ("%1": the file, "%2": why).
    void saveThroughChooser(const QString &title, const QStringList &filters, const QString &name,
        const QString &folder, const QString &failure,
        const std::function<QString(const QString &)> &write);
    // What a confirmed checklist dialog does, with the given entries unticked (checklists::Id).
    void confirmChecklistWith(int id, const QStringList &unticked);
    // The seven checklist models, in the order of checklists::kChecklists.
    std::array<const QStandardItemModel *, checklists::kCount> checklistModels() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<Database> ownedDb; // null while the database is one lent to the window
    const Database *db = nullptr;
    QString formTitle; // the application's title, from the form
    QClipboard *clipboard = nullptr;
    QAction *about_Action = nullptr;
    QAction *metodologia_Action = nullptr;
    QAction *citaHow_Action = nullptr;
    TableModel *model = nullptr;
    CustomSortFilterProxyModel *filter_proxy_model = nullptr;
    QMenu *menu = nullptr;
    QMenu *fileMenu_ = nullptr;
    QAction *openDatabase_Action = nullptr;
    bool fittedToScreen = false;
};
