#pragma once

#include "data/error.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <memory>

class CaseSession;
class BackgroundTask;
class AnalysisPanel;
class ChecklistsController;
class CustomSortFilterProxyModel;
class Database;
class EmptyResultNotice;
class ExportsController;
class FigureWindows;
class MenusController;
class OpenDatabase;
class QAction;
class QClipboard;
class QDialog;
class QMenu;
class QModelIndex;
class ReadingStatus;
class SearchPanel;
class SearchUndo;
class TableModel;
class TextSearchController;
class Ui_generador_graficos;
class Ui_generador_tablas;
namespace diagnostics {
class Reporter;
}

namespace Ui {
class MainWindow;
}

// A failure of one start-up step that is not the database's.
class StartupError : public Error {
public:
    using Error::Error;
};

// The application's one top-level window: the form, the case table and the search panel over
// one open database, and the controllers that do the work (the search panel, the checklists,
// exports and saved searches, the figure windows). Its slots are one-line adapters to them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the form over database, before any signal is connected; the window owns the
    // database from now on (and closes it when another one replaces it).
    explicit MainWindow(std::unique_ptr<Database> database, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The rest of the start-up, in order: menu bar, wiring, loading the cases, the filter proxy,
    // the choice lists and the checklists; throws LoadError when the database cannot be read
    // and StartupError when another step fails.
    void startUp();
    // The same start-up for a window already shown: the cases are read on a worker thread while
    // the status bar shows how far, the search and the case actions are disabled and the table
    // says "Cargando casos…". Returns once they are read; throws as startUp() does, and
    // Cancelled when the reading was cancelled or the window closed meanwhile.
    void startUpShown();

    // The open database, its cases and the search over them.
    const Database &database() const;
    CaseSession &session() const;
    TableModel *caseModel() const;
    CustomSortFilterProxyModel *proxy() const;
    Ui::MainWindow *form() const { return ui.get(); }
    diagnostics::Reporter &reporter() const { return *reporter_; }

    // ---- start-up steps (mainwindow.cpp)
    void addToMenuBar();
    // The "Archivo" drop-down menu of the application's own features, put on the menu bar before
    // the three actions of the information dialogs.
    QMenu *fileMenu() const { return fileMenu_; }
    // "Editar" (undo and redo of the search) and "Ver" (the analysis panel), after "Archivo".
    QMenu *editMenu() const { return editMenu_; }
    QMenu *viewMenu() const { return viewMenu_; }
    // The analysis panel and the search's history.
    AnalysisPanel &analysis() const { return *analysis_; }
    SearchUndo &searchUndo() const { return *undo_; }
    void addSignals();
    // Reads every case of the database; throws LoadError.
    void populateTable();
    // Shows the cases of the open database through its filter proxy.
    void createFilterProxyModel();
    void createComboBoxes();
    // The checklists' entries are the session's; this makes their buttons follow it.
    void createHelperModels();

    // The entries of the search panel's choice lists, the chart kinds and the table names.
    QStringList comboArraySents;
    QStringList comboArrayDigMencion;
    QStringList comboArrayDigIndividuo;
    QStringList comboArrayCitaFallo;
    QStringList comboArrayDisRelevante;
    QStringList comboArrayGenGraficos;
    QStringList comboArrayGenTablas;

    // Opens path and, when every case of it could be read, shows it in place of the open
    // database: any open dialog is closed, the search panel is neutral, the checklists are made
    // afresh. When it cannot be read, says why on standard error and in the status bar, and the
    // open database stays. Returns whether the database changed.
    bool openDatabase(const QString &path);
    // The same, read on a worker thread: the open database stays usable meanwhile; "Cancelar"
    // abandons the new one. Another call abandons a reading still running.
    void openDatabaseInBackground(const QString &path);

    // The visible cases written to path (xlsx or csv, by its extension); returns how many.
    // Throws FileWriteError.
    int exportCasesTo(const QString &path);
    // The search written to path; throws FileWriteError.
    void saveSearchTo(const QString &path);
    // Makes the search saved in path the search of the window; the returned notice names the
    // unticked entries that the database lacks (empty when there are none). Throws
    // savedsearch::SearchFileError, changing nothing.
    QString openSearchFrom(const QString &path);

public slots:
    // The search criteria: each reads its control and hands the value to the session.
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
    // "Ignorar tildes".
    void ignorarTildesChanged();

    // The checklists: open, OK, Cancel; and the reset of the whole search.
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

    // The chart and table windows.
    void showGraficosWindow();
    void generateGraphic(Ui_generador_graficos *ui3, QDialog *widget);
    void showTablasWindow();
    void generateTable(Ui_generador_tablas *ui4, QDialog *widget);

    // The case table's context menu and the information dialogs.
    void contextMenuTabla(const QPoint &pos);
    void copySlot(const QPoint &pos);
    void copyTableSlot(const QPoint &pos);
    void citaSlot(const QPoint &pos);
    void showAboutWindow();
    void showMetodologiaWindow();
    void showCitaHowWindow();
    // Opens the record of the case at index of the table (a view row of the proxy).
    void showFichaCaso(const QModelIndex &index);

    // The "Archivo" menu.
    void showOpenDatabaseWindow();
    void exportarCasos();
    void guardarBusqueda();
    void abrirBusqueda();

    MenusController &menus() const { return *menus_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows the session of the open database: the table, the search panel, the checklists and
    // the counters follow it from now on.
    void showSession();
    // The window title: the open file and its folder, then the application's title.
    void updateTitle();
    void closeOpenDialogs();
    // Enables or disables the search and every action on the cases (while they are read).
    void setCasesAvailable(bool available);
    // Shows next, read and with its session, in place of the open database.
    void install(std::unique_ptr<OpenDatabase> next);
    // Runs action as a slot's work: a failure abandons it and is reported.
    template <class Action> void act(const QString &what, Action &&action);

    std::unique_ptr<Ui::MainWindow> ui;
    diagnostics::Reporter *reporter_;
    QString formTitle; // the application's title, from the form
    QClipboard *clipboard;
    std::unique_ptr<OpenDatabase> open_;
    std::unique_ptr<OpenDatabase> next_; // being read in the background, to replace open_
    QPointer<BackgroundTask> loading_; // the reading of open_ at start-up, or of next_
    SearchPanel *search_ = nullptr;
    ChecklistsController *checklists_ = nullptr;
    ExportsController *exports_ = nullptr;
    ReadingStatus *readingStatus_ = nullptr;
    EmptyResultNotice *emptyNotice_ = nullptr;
    TextSearchController *textSearch_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QMenu *editMenu_ = nullptr;
    QMenu *viewMenu_ = nullptr;
    SearchUndo *undo_ = nullptr;
    AnalysisPanel *analysis_ = nullptr;
    MenusController *menus_ = nullptr;
    QAction *about_Action = nullptr;
    QAction *metodologia_Action = nullptr;
    QAction *citaHow_Action = nullptr;
    QMenu *menu = nullptr; // the case table's context menu, made at each request
    bool fittedToScreen = false;
};
