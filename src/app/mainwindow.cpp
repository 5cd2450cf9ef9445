/*
 * Builds the form, creates the controllers around one shared action registry, and keeps them on
 * the current case session. Construction ends with the search and the case actions disabled,
 * because no session has been announced yet. When the database controller emits sessionChanged,
 * showSession enables the controls first and then hands the session to each follower. The
 * accessors ask the database controller at every call and store nothing, so they cannot return a
 * session that has been replaced.
 */
#include "app/mainwindow.h"

#include "app/actions.h"
#include "app/analysispanel.h"
#include "app/casetablecontroller.h"
#include "app/checklistscontroller.h"
#include "app/citationscontroller.h"
#include "app/databasecontroller.h"
#include "app/exportscontroller.h"
#include "app/generatorscontroller.h"
#include "app/helpcontroller.h"
#include "app/menus.h"
#include "app/ordercontroller.h"
#include "app/readingstatus.h"
#include "app/searchpanel.h"
#include "app/searchundo.h"
#include "app/textsearchcontroller.h"
#include "data/database.h"
#include "data/diagnostics.h"
#include "filtering/casesession.h"
#include "interaction/tablehelpers.h"
#include "ui/appicon.h"
#include "ui/elidingstatusbar.h"
#include "ui/keyboardorder.h"
#include "ui/windowfit.h"
#include "ui/windowgeometry.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

namespace {

// How long a message that an action was done stays in the status bar.
constexpr int kSaidTimeout = 8000;

} // namespace

MainWindow::MainWindow(std::unique_ptr<Database> database, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this); // also ticks both check boxes, before any signal is connected
    setStatusBar(new ElidingStatusBar(this)); // a message never runs under the counter
    setWindowIcon(applicationIcon());
    for (QLayout *row :
        std::initializer_list<QLayout *> { ui->horizontalLayout, ui->horizontalLayout_2,
            ui->horizontalLayout_3, ui->horizontalLayout_4, ui->gridLayout })
        stretchRow(*row);
    // A failed action says why where the user looks, as well as on standard error; what an
    // action did (a copy, a saved file) stays a while.
    auto *reporter = new diagnostics::Reporter(this);
    // A failure is shown without a timeout, so it stays until another message replaces it or the
    // bar is cleared. The messages of told go after kSaidTimeout, 8000 ms or eight seconds.
    connect(reporter, &diagnostics::Reporter::reported, this,
        [this](const QString &line) { statusBar()->showMessage(line); });
    connect(reporter, &diagnostics::Reporter::told, this,
        [this](const QString &message) { statusBar()->showMessage(message, kSaidTimeout); });

    QClipboard &clipboard = *QApplication::clipboard();
    // Only the position in this array tells SearchPanel and HelpController which criterion a
    // control stands for, since both receive plain QWidget pointers. If criteria::kCount grows and
    // no control is added here, the array ends in null pointers and still compiles.
    const std::array<QWidget *, criteria::kCount> controls { ui->nroSentLineEdit,
        ui->textInputBuscar, ui->yearLineEdit, ui->year2LineEdit, ui->chkSentencias, ui->chkOCS,
        ui->tipoSentCombo, ui->artsInvocados, ui->artsViolados, ui->menDignidadCombo,
        ui->digIndividuoCombo, ui->temasPrimarios, ui->temasSecundarios, ui->citaFallosCombo,
        ui->disidenciaRelevanteCombo };
    // The same order as the rows of kMembers, beginning with the secondary topics and the
    // countries; the position is the id of the checklist.
    const std::array<QPushButton *, checklists::kCount> lists { ui->buttonListaTemasSec,
        ui->paisesButton, ui->digSujetoButton, ui->formulasButton, ui->etiquetasButton,
        ui->formulasAbrevButton, ui->digRolButton };

    // The registry comes first because the controllers below take a reference to it. The database
    // controller then takes the database, and the parameter is empty from that point on.
    actions_ = new actions::Registry(*this);
    databases_ = new DatabaseController(*this, std::move(database), *actions_);
    exports_ = new ExportsController(*this, *actions_, *statusBar());
    citations_ = new CitationsController(*this, *actions_, *ui->tablaMuestra, *statusBar());
    search_ = new SearchPanel(*this, controls, *ui->horizontalLayout_2);
    textSearch_ = new TextSearchController(
        *this, *actions_, clipboard, *ui->tablaMuestra, *ui->clearSelections);
    checklists_ = new ChecklistsController(*this, lists);
    caseTable_ = new CaseTableController(*ui->tablaMuestra, clipboard, *statusBar());
    caseTable_->addMenuEntry(
        tr("Copiar citas de los casos seleccionados"), [this] { citations_->copySelected(); });
    order_ = new OrderController(
        *this, *actions_, *ui->tablaMuestra->horizontalHeader(), *statusBar());
    generators_ = new GeneratorsController(*this, clipboard);
    readingStatus_ = new ReadingStatus(*statusBar(), lists, this);
    emptyNotice_
        = new EmptyResultNotice(*ui->tablaMuestra, tr("Ningún caso coincide con la búsqueda"));
    // Needs both the search panel and the notice, so it cannot move above either of them.
    search_->offerAccentsIn(*emptyNotice_);
    ui->tipoSentCombo->setFilterName(tr("Tipo de sentencia"));
    QList<QLineEdit *> fields { &textSearch_->field() };
    for (QWidget *control : controls) {
        if (auto *field = qobject_cast<QLineEdit *>(control))
            fields << field;
    }
    undo_ = new SearchUndo(*this, *actions_, fields);
    analysis_ = new AnalysisPanel(*this, *actions_);
    // The words are read from the panel when the signal arrives, not when it is connected, so the
    // concordance opens on the text analysed at that moment.
    connect(analysis_, &AnalysisPanel::collocateChosen, this, [this](const QString &word, int n) {
        textSearch_->openConcordanceBeside(analysis_->textWords(), word, n);
    });
    menus_ = new MenusController(
        *this, *actions_, [this](const QString &path) { databases_->open(path); });
    // No member keeps this object, as nothing here calls it again. The braces fill
    // HelpController::Controls by position: after the two arrays come seven plain QWidget
    // pointers, so two of them swapped would compile and explain the wrong control.
    new HelpController(*this, *actions_,
        { controls, lists, &search_->accentOption(), &textSearch_->field(), ui->tablaMuestra,
            ui->graficosButton, ui->tablasGenButton, ui->clearSelections, analysis_->dock() });
    // What every file written from the cases says of where they came from.
    const ProvenanceMaker provenance = [this](const QString &content, qint64 cases) {
        // Runs when a file is written, not now, so the file names the database that is open at
        // that time.
        return databases_->provenance(content, cases);
    };
    exports_->setProvenance(provenance);
    textSearch_->setProvenance(provenance);
    analysis_->setProvenance(provenance);
    generators_->setProvenance(provenance);
    new WindowGeometry(*this);
    keyboard::setReadingOrder(*this);
#ifndef NDEBUG
    actions_->check(); // every declared action has its owner
#endif

    connect(
        ui->graficosButton, &QPushButton::clicked, generators_, &GeneratorsController::showCharts);
    connect(
        ui->tablasGenButton, &QPushButton::clicked, generators_, &GeneratorsController::showTables);
    // session() throws while there are no cases, and Qt does not support exceptions that leave a
    // slot, so the reset runs inside runAction.
    connect(ui->clearSelections, &QPushButton::clicked, this,
        [this] { diagnostics::runAction(this, QString(), [&] { session().reset(); }); });
    connect(databases_, &DatabaseController::sessionChanged, this, &MainWindow::showSession);
    // Walks the File menu and uses emptyNotice_, so both must exist by now.
    setCasesAvailable(false);
}

// Defined here and not in the header because unique_ptr needs the complete Ui::MainWindow to
// delete it.
MainWindow::~MainWindow()
{
    // The view lets go of the proxy before the session that owns it ends.
    ui->tablaMuestra->setModel(nullptr);
}

const Database &MainWindow::database() const
{
    return databases_->database();
}

// Throws where caseModel() and proxy() return null. Code that may run before the cases are read
// should use those two or expect the Error.
CaseSession &MainWindow::session() const
{
    if (!databases_->session())
        throw Error(QStringLiteral("los casos aún no se han leído"));
    return *databases_->session();
}

// The model belongs to the current session, so ask for it again after a session change instead of
// keeping the pointer.
const TableModel *MainWindow::caseModel() const
{
    return databases_->session() ? &databases_->session()->model() : nullptr;
}

const CustomSortFilterProxyModel *MainWindow::proxy() const
{
    return databases_->session() ? &databases_->session()->proxy() : nullptr;
}

// The session must not be null, since its proxy is taken without a check. This runs for every
// session announced, not just the first.
void MainWindow::showSession(CaseSession *session)
{
    // Enabled first, so that what follows the cases (the text field while its index is built,
    // the concordance without a query) can disable its own controls again.
    setCasesAvailable(true);
    caseTable_->follow(session);
    order_->follow(session);
    readingStatus_->follow(session);
    emptyNotice_->watch(&session->proxy());
    search_->follow(session);
    textSearch_->follow(session);
    checklists_->follow(session);
    exports_->follow(session);
    citations_->follow(session);
    generators_->follow(session, databases_->tableNames());
    undo_->follow(session);
    analysis_->follow(session, databases_->tableNames());
}

void MainWindow::setCasesAvailable(bool available)
{
    // Direct children are enough: Qt disables whatever lies inside a disabled widget, and enabling
    // the parent leaves a descendant that was disabled on its own as it was.
    const auto controls
        = ui->centralwidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls) {
        if (control != ui->tablaMuestra)
            control->setEnabled(available);
    }
    for (QAction *action : actions_->menu(actions::Menu::File)->actions()) {
        if (action != actions_->action(actions::Quit)) // leaving stays possible
            action->setEnabled(available);
    }
    // Nothing is needed here for the other case, because showSession goes on to give the notice
    // the proxy of the new session.
    if (!available)
        emptyNotice_->showWaiting(tr("Cargando casos…"));
}
