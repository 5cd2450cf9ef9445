#include "app/mainwindow.h"

#include "app/analysispanel.h"
#include "app/casecelldelegate.h"
#include "app/checklistscontroller.h"
#include "app/databasefile.h"
#include "app/exportscontroller.h"
#include "app/menus.h"
#include "app/opendatabase.h"
#include "app/readingstatus.h"
#include "app/searchpanel.h"
#include "app/searchundo.h"
#include "app/startup.h"
#include "app/textsearchcontroller.h"
#include "charts/chartkinds.h"
#include "charts/chartwindow.h"
#include "data/database.h"
#include "data/diagnostics.h"
#include "data/settingskeys.h"
#include "data/tablemodel.h"
#include "filtering/casesession.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/selectionkeeper.h"
#include "interaction/caserecord.h"
#include "interaction/contextmenu.h"
#include "interaction/informationdialogs.h"
#include "interaction/tablecopy.h"
#include "interaction/tablehelpers.h"
#include "data/tsv.h"
#include "plot/generatorwindow.h"
#include "plot/plotcanvas.h"
#include "analysis/tabledefinitions.h"
#include "tables/tabledialog.h"
#include "ui/appicon.h"
#include "ui/elidingstatusbar.h"
#include "ui/keyboardorder.h"
#include "ui/backgroundtask.h"
#include "ui/filtercombobox.h"
#include "ui/windowfit.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QShowEvent>
#include <QCloseEvent>
#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QStatusBar>

#include <algorithm>
#include <optional>

namespace {

// How long a message that an action was done stays in the status bar.
constexpr int kSaidTimeout = 8000;

// Return or Enter on the case table opens the record of its current case, as a double-click
// does; the table has no use of its own for these keys (it edits nothing).
class EnterOpensRecord : public QObject {
public:
    EnterOpensRecord(QAbstractItemView &view, MainWindow &window)
        : QObject(&window)
        , view_(view)
        , window_(window)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &view_ || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
            || !view_.currentIndex().isValid())
            return false;
        window_.showFichaCaso(view_.currentIndex());
        return true;
    }

private:
    QAbstractItemView &view_;
    MainWindow &window_;
};

void writeWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        diagnostics::writeLine(QStringLiteral("aviso: ") + warning);
}

// The search panel's row fills the window's width: each control takes a share of the room in
// proportion to the width the form gives it (kept in the property kDesignedWidth), so that a
// wider or maximised window shows more of every text.
void stretchRow(QLayout &row)
{
    row.setSizeConstraint(QLayout::SetDefaultConstraint);
    auto *line = qobject_cast<QBoxLayout *>(&row);
    auto *grid = qobject_cast<QGridLayout *>(&row);
    for (int i = 0; i < row.count(); ++i) {
        QWidget *control = row.itemAt(i)->widget();
        if (!control)
            continue;
        const int designed = control->maximumWidth();
        control->setProperty(kDesignedWidth, designed);
        control->setMaximumWidth(QWIDGETSIZE_MAX);
        QSizePolicy policy = control->sizePolicy(); // its control type kept
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        control->setSizePolicy(policy);
        if (line)
            line->setStretch(i, designed);
        if (grid) {
            int r = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &r, &column, &rows, &columns);
            grid->setColumnStretch(column, std::max(grid->columnStretch(column), designed));
        }
    }
}

// Every copy replaces the whole clipboard, and says so in the status bar; with nothing to copy
// the clipboard is left as it was.
void copyIfAny(QClipboard *clipboard, const QString &text, QStatusBar *bar, const QString &said)
{
    if (text.isEmpty())
        return;
    clipboard->setText(text);
    bar->showMessage(said, kSaidTimeout);
}

} // namespace

MainWindow::MainWindow(std::unique_ptr<Database> database, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , reporter_(new diagnostics::Reporter(this))
    , clipboard(QApplication::clipboard())
    , open_(std::make_unique<OpenDatabase>(std::move(database)))
{
    ui->setupUi(this); // also ticks both check boxes, before any signal is connected
    setStatusBar(new ElidingStatusBar(this)); // a message never runs under the counter
    formTitle = windowTitle();
    updateTitle();
    setWindowIcon(applicationIcon());
    for (QLayout *row : { static_cast<QLayout *>(ui->horizontalLayout),
             static_cast<QLayout *>(ui->horizontalLayout_2),
             static_cast<QLayout *>(ui->horizontalLayout_3),
             static_cast<QLayout *>(ui->horizontalLayout_4),
             static_cast<QLayout *>(ui->gridLayout) })
        stretchRow(*row);
    ui->tablaMuestra->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->tablaMuestra->setAccessibleName(tr("Casos"));
    // The corner button selects every cell; a screen reader says so.
    if (auto *corner = ui->tablaMuestra->findChild<QAbstractButton *>())
        corner->setAccessibleName(tr("Seleccionar todas las celdas"));
    keyboard::leaveWithTab(*ui->tablaMuestra);
    // A failed action says why where the user looks, as well as on standard error.
    connect(reporter_, &diagnostics::Reporter::reported, this,
        [this](const QString &line) { statusBar()->showMessage(line); });
    // What an action did (a copy, a saved file) stays a while.
    connect(reporter_, &diagnostics::Reporter::told, this,
        [this](const QString &message) { statusBar()->showMessage(message, kSaidTimeout); });
}

MainWindow::~MainWindow()
{
    delete loading_; // a reading still running stops before the database it reads goes
    // The view lets go of the proxy before the session that owns it ends.
    ui->tablaMuestra->setModel(nullptr);
}

void MainWindow::startUp()
{
    addToMenuBar();
    addSignals();
    populateTable();
    createFilterProxyModel();
    createComboBoxes();
    createHelperModels();
}

void MainWindow::startUpShown()
{
    addToMenuBar();
    addSignals();
    createComboBoxes();
    setCasesAvailable(false);
    QStringList warnings;
    std::exception_ptr failure;
    QEventLoop waiting;
    loading_ = BackgroundTask::start(
        *statusBar(), tr("Cargando casos…"),
        [open = open_.get(), &warnings](Progress &progress) { warnings = open->read(&progress); },
        [&](std::exception_ptr e) {
            failure = e;
            waiting.quit();
        });
    // Closing the window abandons the start-up.
    connect(qApp, &QGuiApplication::lastWindowClosed, loading_, &BackgroundTask::cancel);
    waiting.exec();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const DefinitionError &e) {
            throw StartupError(messageOf(e));
        }
    }
    writeWarnings(warnings);
    open_->makeSession();
    // Enabled first, so that what follows the cases (the text field while its index is built,
    // the concordance without a query) can disable its own controls again.
    setCasesAvailable(true);
    createFilterProxyModel();
    createHelperModels();
}

void MainWindow::setCasesAvailable(bool available)
{
    const auto controls
        = ui->centralwidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls) {
        if (control != ui->tablaMuestra)
            control->setEnabled(available);
    }
    for (QAction *action : fileMenu_->actions()) {
        if (action->objectName() != QLatin1String("salirAction")) // leaving stays possible
            action->setEnabled(available);
    }
    if (!available)
        emptyNotice_->showWaiting(tr("Cargando casos…"));
}

const Database &MainWindow::database() const
{
    return open_->database();
}

CaseSession &MainWindow::session() const
{
    if (!open_->session())
        throw Error(QStringLiteral("los casos aún no se han leído"));
    return *open_->session();
}

TableModel *MainWindow::caseModel() const
{
    return open_->session() ? &open_->session()->model() : nullptr;
}

CustomSortFilterProxyModel *MainWindow::proxy() const
{
    return open_->session() ? &open_->session()->proxy() : nullptr;
}

// ---- start-up

void MainWindow::addToMenuBar()
{
    about_Action = new QAction(tr("Sobre esta aplicación..."), this);
    metodologia_Action = new QAction(tr("Metodología y uso"), this);
    citaHow_Action = new QAction(tr("Cómo citar"), this);
    ui->menuBar->addAction(about_Action);
    ui->menuBar->addAction(metodologia_Action);
    ui->menuBar->addAction(citaHow_Action);

    // The application's own features, before the three actions of the information dialogs.
    fileMenu_ = new QMenu(tr("&Archivo"), this);
    fileMenu_->setObjectName(QStringLiteral("menuArchivo"));
    ui->menuBar->insertMenu(about_Action, fileMenu_);
    auto *openDatabase = fileMenu_->addAction(tr("Abrir base de datos…"));
    openDatabase->setObjectName(QStringLiteral("openDatabase_Action"));
    openDatabase->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(openDatabase, &QAction::triggered, this, &MainWindow::showOpenDatabaseWindow);
    exports_ = new ExportsController(*this, *fileMenu_, *statusBar());
    editMenu_ = new QMenu(tr("&Editar"), this);
    editMenu_->setObjectName(QStringLiteral("menuEditar"));
    ui->menuBar->insertMenu(about_Action, editMenu_);
    viewMenu_ = new QMenu(tr("&Ver"), this);
    viewMenu_->setObjectName(QStringLiteral("menuVer"));
    ui->menuBar->insertMenu(about_Action, viewMenu_);
}

void MainWindow::addSignals()
{
    using W = MainWindow;
    search_ = new SearchPanel(*this, *ui->horizontalLayout_2);
    textSearch_ = new TextSearchController(*this, *fileMenu_, *clipboard);
    checklists_ = new ChecklistsController(*this);
    for (size_t i = 0; i < checklists::kChecklists.size(); ++i) {
        auto *button = findChild<QPushButton *>(QLatin1String(checklists::kChecklists[i].button));
        const auto list = static_cast<checklists::Id>(i);
        connect(button, &QPushButton::clicked, this,
            [this, list] { act(QString(), [&] { checklists_->open(list); }); });
    }
    connect(ui->tablaMuestra, &QWidget::customContextMenuRequested, this, &W::contextMenuTabla);
    connect(ui->tablaMuestra, &QAbstractItemView::doubleClicked, this, &W::showFichaCaso);
    ui->tablaMuestra->installEventFilter(new EnterOpensRecord(*ui->tablaMuestra, *this));
    installCopyShortcut(*ui->tablaMuestra, [this] { copyTableSlot(QPoint()); });
    connect(ui->graficosButton, &QPushButton::clicked, this, &W::showGraficosWindow);
    connect(ui->tablasGenButton, &QPushButton::clicked, this, &W::showTablasWindow);
    connect(ui->clearSelections, &QPushButton::clicked, this, &W::clearSelections);
    connect(about_Action, &QAction::triggered, this, &W::showAboutWindow);
    connect(citaHow_Action, &QAction::triggered, this, &W::showCitaHowWindow);
    connect(metodologia_Action, &QAction::triggered, this, &W::showMetodologiaWindow);

    std::array<QPushButton *, checklists::kCount> buttons {};
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = findChild<QPushButton *>(QLatin1String(checklists::kChecklists[i].button));
    readingStatus_ = new ReadingStatus(*statusBar(), buttons, this);
    emptyNotice_
        = new EmptyResultNotice(*ui->tablaMuestra, tr("Ningún caso coincide con la búsqueda"));
    search_->offerAccentsIn(*emptyNotice_);
    ui->tipoSentCombo->setFilterName(tr("Tipo de sentencia"));
    undo_ = new SearchUndo(*this, *editMenu_);
    analysis_ = new AnalysisPanel(*this, *viewMenu_);
    connect(analysis_, &AnalysisPanel::collocateChosen, this, [this](const QString &word, int n) {
        textSearch_->openConcordanceBeside(analysis_->textWords(), word, n);
    });
    menus_ = new MenusController(*this, *fileMenu_, *viewMenu_, *metodologia_Action,
        [this](const QString &path) { openDatabaseInBackground(path); });
    keyboard::setReadingOrder(*this);
}

void MainWindow::populateTable()
{
    try {
        writeWarnings(open_->load());
    } catch (const DefinitionError &e) {
        throw StartupError(messageOf(e));
    }
}

void MainWindow::createFilterProxyModel()
{
    showSession();
}

void MainWindow::createComboBoxes()
{
    const auto fill = [](QStringList &member, criteria::Id id, QComboBox *combo) {
        member = criteria::choices(id);
        combo->addItems(member); // the first item emits currentIndexChanged(0): criterion off
    };
    fill(comboArraySents, criteria::TipoSent, ui->tipoSentCombo);
    fill(comboArrayDigMencion, criteria::MenDignidad, ui->menDignidadCombo);
    fill(comboArrayDigIndividuo, criteria::IndivDignidad, ui->digIndividuoCombo);
    fill(comboArrayCitaFallo, criteria::CitaFallos, ui->citaFallosCombo);
    fill(comboArrayDisRelevante, criteria::DisidenciaRelevante, ui->disidenciaRelevanteCombo);
    comboArrayGenGraficos = chartKindNames();
    comboArrayGenTablas = open_->tableNames();
}

void MainWindow::createHelperModels()
{
    checklists_->follow(open_->session());
}

void MainWindow::showSession()
{
    CaseSession &cases = session();
    QTableView *table = ui->tablaMuestra;
    QItemSelectionModel *oldSelection = table->selectionModel();
    table->setModel(&cases.proxy());
    delete oldSelection; // the view made its own for the new proxy and keeps no old one
    table->setItemDelegate(new CaseCellDelegate(table));
    table->horizontalHeader()->setDefaultSectionSize(250);
    table->resizeColumnToContents(schema::col::Fecha);
    for (const schema::ColumnInfo &column : schema::kColumns)
        table->setColumnHidden(column.index, !column.shown);
    new SelectionKeeper(cases.proxy(), *table->selectionModel());
    readingStatus_->watch(&cases.proxy());
    emptyNotice_->watch(&cases.proxy());
    search_->follow(&cases);
    textSearch_->follow(&cases);
    checklists_->follow(&cases);
    exports_->follow(&cases);
    comboArrayGenTablas = open_->tableNames();
    undo_->follow(&cases);
    analysis_->follow(&cases, comboArrayGenTablas);
}

// ---- the open database

bool MainWindow::openDatabase(const QString &path)
{
    // Everything is read before anything of the window changes, so that a failure leaves the
    // open database as it was.
    std::unique_ptr<OpenDatabase> next;
    std::optional<OpenFailure> failure;
    const bool read = diagnostics::runAction(this, QString(), [&] {
        try {
            next = std::make_unique<OpenDatabase>(std::make_unique<Database>(path));
            writeWarnings(next->load());
        } catch (const LoadError &e) {
            failure = openFailureOf(e);
            throw;
        }
    });
    if (!read) {
        // Where a person sees the window, also in a box that says it in their words.
        if (failure && displayAvailable())
            showOpenFailure(this, *failure);
        return false;
    }
    install(std::move(next));
    return true;
}

void MainWindow::openDatabaseInBackground(const QString &path)
{
    delete loading_; // an earlier reading, abandoned
    next_.reset();
    act(QString(), [&] {
        next_ = std::make_unique<OpenDatabase>(std::make_unique<Database>(path));
        auto warnings = std::make_shared<QStringList>();
        loading_ = BackgroundTask::start(
            *statusBar(), tr("Abriendo \"%1\"…").arg(QFileInfo(path).fileName()),
            [open = next_.get(), warnings](
                Progress &progress) { *warnings = open->read(&progress); },
            [this, warnings](std::exception_ptr failure) {
                std::unique_ptr<OpenDatabase> next = std::move(next_);
                // Cancelled is cancelled, even when the reading had just ended.
                if (loading_->cancelled()) {
                    statusBar()->showMessage(tr("Apertura cancelada"));
                    return;
                }
                std::optional<OpenFailure> unreadable;
                act(QString(), [&] {
                    try {
                        if (failure)
                            std::rethrow_exception(failure);
                    } catch (const LoadError &e) {
                        unreadable = openFailureOf(e);
                        throw;
                    }
                    writeWarnings(*warnings);
                    next->makeSession();
                    install(std::move(next));
                });
                // Where a person sees the window, also in a box that says it in their words.
                if (unreadable && displayAvailable())
                    showOpenFailure(this, *unreadable);
            });
    });
}

void MainWindow::install(std::unique_ptr<OpenDatabase> next)
{
    closeOpenDialogs();
    if (menu) {
        menu->deleteLater(); // its actions copy from the rows of the old cases
        menu = nullptr;
    }
    std::swap(open_, next);
    showSession();
    next.reset(); // the old database, its cases and its search end here
    updateTitle();
    statusBar()->clearMessage(); // a message about the old database says nothing of this one
    rememberDatabase(database().path());
}

void MainWindow::showOpenDatabaseWindow()
{
    const QString path = askDatabaseFile(this, startFolderFor(database().path()));
    if (!path.isEmpty())
        openDatabaseInBackground(path);
}

void MainWindow::closeOpenDialogs()
{
    // Dialogs are modal and run inside the action that opened them; closed here, each returns
    // to that action once this one ends, and none of them reads the old cases again.
    for (QDialog *dialog : findChildren<QDialog *>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
}

void MainWindow::updateTitle()
{
    const QFileInfo file(database().path());
    setWindowFilePath(file.absoluteFilePath());
    setWindowTitle(
        tr("%1 (%2) — %3")
            .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()), formTitle));
}

template <class Action> void MainWindow::act(const QString &what, Action &&action)
{
    diagnostics::runAction(this, what, std::forward<Action>(action));
}

// ---- exports and saved searches

int MainWindow::exportCasesTo(const QString &path)
{
    return exports_->exportCasesTo(path);
}

void MainWindow::saveSearchTo(const QString &path)
{
    exports_->saveSearchTo(path);
}

QString MainWindow::openSearchFrom(const QString &path)
{
    return exports_->openSearchFrom(path);
}

void MainWindow::exportarCasos()
{
    exports_->exportarCasos();
}

void MainWindow::guardarBusqueda()
{
    exports_->guardarBusqueda();
}

void MainWindow::abrirBusqueda()
{
    exports_->abrirBusqueda();
}

// ---- the chart and table windows

void MainWindow::showGraficosWindow()
{
    runChartDialog(this, comboArrayGenGraficos,
        [this](Ui_generador_graficos *ui3, QDialog *widget) { generateGraphic(ui3, widget); });
}

void MainWindow::generateGraphic(Ui_generador_graficos *, QDialog *widget)
{
    GeneratorWindow &window = *GeneratorWindow::of(widget);
    const int kind = window.chosen();
    window.discardFigure(); // also when the new chart cannot be drawn
    act(QStringLiteral("no se puede dibujar el gráfico \"%1\"").arg(window.chosenText()), [&] {
        const CaseRows rows = session().visibleRows();
        const QStringList formulas = session().tickedEntries(checklists::FormulasAbrev);
        if (auto canvas = drawChart(kind, chartData(kind, rows, formulas)))
            window.showFigure(std::move(canvas), rows.empty());
    });
}

void MainWindow::showTablasWindow()
{
    runTablasDialog(this, comboArrayGenTablas,
        [this](Ui_generador_tablas *ui4, QDialog *widget) { generateTable(ui4, widget); });
}

void MainWindow::generateTable(Ui_generador_tablas *, QDialog *widget)
{
    act(QString(), [&] { generateTableIn(*widget, session().visibleRows(), *clipboard); });
}

// ---- the case table's context menu and the information dialogs

void MainWindow::contextMenuTabla(const QPoint &pos)
{
    if (menu)
        menu->deleteLater(); // an earlier request's menu is never reused
    menu = buildContextMenu(this,
        { { tr("Copiar Texto"), [this, pos] { copySlot(pos); } },
            { tr("Copiar Cita"), [this, pos] { citaSlot(pos); } },
            { tr("Copiar Texto como Tabla"), [this, pos] { copyTableSlot(pos); } } });
    menu->popup(QCursor::pos());
}

void MainWindow::copySlot(const QPoint &)
{
    act(QStringLiteral("no se pudo copiar"), [&] {
        copyIfAny(clipboard, copyText(session().proxy(), shownSelectedIndexes(*ui->tablaMuestra)),
            statusBar(), tr("Texto de las celdas copiado al portapapeles"));
    });
}

void MainWindow::copyTableSlot(const QPoint &)
{
    act(QStringLiteral("no se pudo copiar"), [&] {
        copyIfAny(clipboard,
            writeTsv(copyTableRows(session().proxy(), shownSelectedIndexes(*ui->tablaMuestra))),
            statusBar(), tr("Tabla copiada al portapapeles como texto separado por tabulaciones"));
    });
}

void MainWindow::citaSlot(const QPoint &pos)
{
    act(QStringLiteral("no se pudo copiar la cita"), [&] {
        copyIfAny(clipboard, citationText(session().proxy(), ui->tablaMuestra->rowAt(pos.y())),
            statusBar(), tr("Cita copiada al portapapeles"));
    });
}

void MainWindow::showFichaCaso(const QModelIndex &index)
{
    if (index.isValid())
        act(QString(), [&] {
            runCaseRecord(this, session().proxy(), index.row(), *clipboard,
                session().textQuery().shownTerms());
        });
}

void MainWindow::showAboutWindow()
{
    runAboutDialog(this);
}

void MainWindow::showMetodologiaWindow()
{
    runMetodologiaDialog(this);
}

void MainWindow::showCitaHowWindow()
{
    runCitaHowDialog(this);
}

// ---- the search panel and the checklists: each slot hands its control to its controller

// clang-format off
void MainWindow::addFunctionNroSent(const QString &) { search_->controlChanged(criteria::NroSent); }
void MainWindow::addFunctionCaratula(const QString &) { search_->controlChanged(criteria::Caratula); }
void MainWindow::addFunctionYearMin(const QString &) { search_->controlChanged(criteria::YearMin); }
void MainWindow::addFunctionYearMax(const QString &) { search_->controlChanged(criteria::YearMax); }
void MainWindow::addFunctionSentencias() { search_->controlChanged(criteria::NoSentencias); }
void MainWindow::addFunctionOC() { search_->controlChanged(criteria::NoOC); }
void MainWindow::addFunctionTipoSent(int) { search_->controlChanged(criteria::TipoSent); }
void MainWindow::addFunctionArtInvocado(const QString &) { search_->controlChanged(criteria::ArtInvocado); }
void MainWindow::addFunctionArtViolado(const QString &) { search_->controlChanged(criteria::ArtViolado); }
void MainWindow::addFunctionMenDignidad(int) { search_->controlChanged(criteria::MenDignidad); }
void MainWindow::addFunctionIndivDignidad(int) { search_->controlChanged(criteria::IndivDignidad); }
void MainWindow::addFunctionTemaPrimario(const QString &) { search_->controlChanged(criteria::TemaPrimario); }
void MainWindow::addFunctionTemaSecundario(const QString &) { search_->controlChanged(criteria::TemaSecundario); }
void MainWindow::addFunctionCitaFallos(int) { search_->controlChanged(criteria::CitaFallos); }
void MainWindow::addFunctionDisidenciaRelevante(int) { search_->controlChanged(criteria::DisidenciaRelevante); }
void MainWindow::ignorarTildesChanged() { search_->optionChanged(); }
void MainWindow::clearSelections() { act(QString(), [&] { session().reset(); }); }

void MainWindow::showTemasSecundariosWindow() { checklists_->open(checklists::TemasSecundarios); }
void MainWindow::showPaisesWindow() { checklists_->open(checklists::Paises); }
void MainWindow::showDigSujetoWindow() { checklists_->open(checklists::DigSujeto); }
void MainWindow::showFormulasWindow() { checklists_->open(checklists::Formulas); }
void MainWindow::showEtiquetasWindow() { checklists_->open(checklists::Etiquetas); }
void MainWindow::showFormulasAbrevWindow() { checklists_->open(checklists::FormulasAbrev); }
void MainWindow::showDigRolWindow() { checklists_->open(checklists::DigRol); }
void MainWindow::temasSecAccepted() { checklists_->accept(checklists::TemasSecundarios); }
void MainWindow::temasSecRejected() { checklists_->reject(checklists::TemasSecundarios); }
void MainWindow::paisesAccepted() { checklists_->accept(checklists::Paises); }
void MainWindow::paisesRejected() { checklists_->reject(checklists::Paises); }
void MainWindow::digSujetoAccepted() { checklists_->accept(checklists::DigSujeto); }
void MainWindow::digSujetoRejected() { checklists_->reject(checklists::DigSujeto); }
void MainWindow::formulasAccepted() { checklists_->accept(checklists::Formulas); }
void MainWindow::formulasRejected() { checklists_->reject(checklists::Formulas); }
void MainWindow::etiquetasAccepted() { checklists_->accept(checklists::Etiquetas); }
void MainWindow::etiquetasRejected() { checklists_->reject(checklists::Etiquetas); }
void MainWindow::formulasAbrevAccepted() { checklists_->accept(checklists::FormulasAbrev); }
void MainWindow::formulasAbrevRejected() { checklists_->reject(checklists::FormulasAbrev); }
void MainWindow::digRolAccepted() { checklists_->accept(checklists::DigRol); }
void MainWindow::digRolRejected() { checklists_->reject(checklists::DigRol); }
// clang-format on

void MainWindow::showEvent(QShowEvent *event)
{
    // The size and place the user left it in, where a screen still shows it; otherwise the
    // form's size where the screen holds it, fitted to a smaller screen.
    if (!event->spontaneous() && !fittedToScreen) {
        fittedToScreen = true;
        const QByteArray geometry = QSettings().value(settingskeys::kWindowGeometry).toByteArray();
        if (geometry.isEmpty() || !restoreGeometry(geometry))
            fitToScreen(*this);
    }
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QSettings().setValue(settingskeys::kWindowGeometry, saveGeometry());
    QMainWindow::closeEvent(event);
}
