#pragma once

#include <QMainWindow>

#include <memory>

class AnalysisPanel;
class CaseSession;
class CaseTableController;
class ChecklistsController;
class CitationsController;
class CustomSortFilterProxyModel;
class Database;
class DatabaseController;
class EmptyResultNotice;
class ExportsController;
class GeneratorsController;
class MenusController;
class OrderController;
class ReadingStatus;
class SearchPanel;
class SearchUndo;
class TableModel;
class TextSearchController;
namespace actions {
class Registry;
}
namespace Ui {
class MainWindow;
}

// The application's one top-level window: the form and the controllers that do the work, put
// together. The window is usable at once; its cases are read when databases().start() is
// called, and every controller follows each session the database controller announces.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The form over database, not read yet; the window owns the database from now on.
    explicit MainWindow(std::unique_ptr<Database> database, QWidget *parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow *form() const { return ui.get(); }
    actions::Registry &actions() const { return *actions_; }
    DatabaseController &databases() const { return *databases_; }
    SearchPanel &searchPanel() const { return *search_; }
    ChecklistsController &checklists() const { return *checklists_; }
    TextSearchController &textSearch() const { return *textSearch_; }
    CaseTableController &caseTable() const { return *caseTable_; }
    GeneratorsController &generators() const { return *generators_; }
    ExportsController &exports() const { return *exports_; }
    CitationsController &citations() const { return *citations_; }
    SearchUndo &searchUndo() const { return *undo_; }
    AnalysisPanel &analysis() const { return *analysis_; }
    MenusController &menus() const { return *menus_; }
    OrderController &order() const { return *order_; }

    // The open database, and its cases and search once read (session() throws until then).
    const Database &database() const;
    CaseSession &session() const;
    const TableModel *caseModel() const;
    const CustomSortFilterProxyModel *proxy() const;

private:
    // Every part of the window follows session from now on.
    void showSession(CaseSession *session);
    // Enables or disables the search and every action on the cases (while they are read).
    void setCasesAvailable(bool available);

    std::unique_ptr<Ui::MainWindow> ui;
    actions::Registry *actions_;
    DatabaseController *databases_;
    SearchPanel *search_;
    ChecklistsController *checklists_;
    ExportsController *exports_;
    CitationsController *citations_;
    TextSearchController *textSearch_;
    CaseTableController *caseTable_;
    GeneratorsController *generators_;
    ReadingStatus *readingStatus_;
    EmptyResultNotice *emptyNotice_;
    SearchUndo *undo_;
    AnalysisPanel *analysis_;
    MenusController *menus_;
    OrderController *order_;
};
