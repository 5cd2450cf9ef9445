#include "app/mainwindow.h"

#include "app/casecelldelegate.h"
#include "data/resourcepath.h"
#include "charts/chartkinds.h"
#include "data/database.h"
#include "data/diagnostics.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "tables/tabledefinitions.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <cstdio>

MainWindow::MainWindow(std::unique_ptr<Database> database, QWidget *parent)
    : MainWindow(*database, parent)
{
    ownedDb = std::move(database);
}

MainWindow::MainWindow(const Database &database, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , db(&database)
{
    ui->setupUi(this); // also ticks both check boxes, before any signal is connected
    formTitle = windowTitle();
    updateTitle();
    setWindowIcon(applicationIcon());
    for (QLayout *row : { static_cast<QLayout *>(ui->horizontalLayout),
             static_cast<QLayout *>(ui->horizontalLayout_2),
             static_cast<QLayout *>(ui->horizontalLayout_3),
             static_cast<QLayout *>(ui->horizontalLayout_4),
             static_cast<QLayout *>(ui->gridLayout) })
        row->setAlignment(Qt::AlignLeft);
    ui->tablaMuestra->setContextMenuPolicy(Qt::CustomContextMenu);
    clipboard = QApplication::clipboard();
    // A failed action says why where the user looks, as well as on standard error.
    diagnostics::setFailureListener(
        [this](const QString &message) { statusBar()->showMessage(message); });
}

MainWindow::~MainWindow()
{
    diagnostics::setFailureListener({});
}

void MainWindow::startUp()
{
    addToMenuBar();
    addDatabaseActions();
    addExportActions();
    addReadingAids();
    addSignals();
    populateTable();
    createFilterProxyModel();
    createComboBoxes();
    createHelperModels();
    finishWindow();
}

void MainWindow::addToMenuBar()
{
    about_Action = new QAction(tr("Sobre esta aplicación..."), this);
    metodologia_Action = new QAction(tr("Metodología y uso"), this);
    citaHow_Action = new QAction(tr("Cómo citar"), this);
    ui->menuBar->addAction(about_Action);
    ui->menuBar->addAction(metodologia_Action);
    ui->menuBar->addAction(citaHow_Action);
}

QMenu *MainWindow::fileMenu()
{
    if (!fileMenu_) {
        fileMenu_ = new QMenu(tr("Archivo"), this);
        fileMenu_->setObjectName(QStringLiteral("menuArchivo"));
        ui->menuBar->insertMenu(about_Action, fileMenu_);
    }
    return fileMenu_;
}

void MainWindow::addSignals()
{
    using W = MainWindow;
    auto comboChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(ui->tablaMuestra, &QWidget::customContextMenuRequested, this, &W::contextMenuTabla);
    connect(ui->chkSentencias, &QCheckBox::stateChanged, this, &W::addFunctionSentencias);
    connect(ui->chkOCS, &QCheckBox::stateChanged, this, &W::addFunctionOC);
    connect(ui->nroSentLineEdit, &QLineEdit::textChanged, this, &W::addFunctionNroSent);
    connect(ui->textInputBuscar, &QLineEdit::textChanged, this, &W::addFunctionCaratula);
    connect(ui->yearLineEdit, &QLineEdit::textChanged, this, &W::addFunctionYearMin);
    connect(ui->year2LineEdit, &QLineEdit::textChanged, this, &W::addFunctionYearMax);
    connect(ui->tipoSentCombo, comboChanged, this, &W::addFunctionTipoSent);
    connect(ui->artsInvocados, &QLineEdit::textChanged, this, &W::addFunctionArtInvocado);
    connect(ui->artsViolados, &QLineEdit::textChanged, this, &W::addFunctionArtViolado);
    connect(ui->menDignidadCombo, comboChanged, this, &W::addFunctionMenDignidad);
    connect(ui->digIndividuoCombo, comboChanged, this, &W::addFunctionIndivDignidad);
    connect(ui->digRolButton, &QPushButton::clicked, this, &W::showDigRolWindow);
    connect(ui->digSujetoButton, &QPushButton::clicked, this, &W::showDigSujetoWindow);
    connect(ui->temasPrimarios, &QLineEdit::textChanged, this, &W::addFunctionTemaPrimario);
    connect(ui->temasSecundarios, &QLineEdit::textChanged, this, &W::addFunctionTemaSecundario);
    connect(ui->citaFallosCombo, comboChanged, this, &W::addFunctionCitaFallos);
    connect(ui->disidenciaRelevanteCombo, comboChanged, this, &W::addFunctionDisidenciaRelevante);
    connect(ui->buttonListaTemasSec, &QPushButton::clicked, this, &W::showTemasSecundariosWindow);
    connect(ui->graficosButton, &QPushButton::clicked, this, &W::showGraficosWindow);
    connect(ui->paisesButton, &QPushButton::clicked, this, &W::showPaisesWindow);
    connect(about_Action, &QAction::triggered, this, &W::showAboutWindow);
    connect(citaHow_Action, &QAction::triggered, this, &W::showCitaHowWindow);
    connect(metodologia_Action, &QAction::triggered, this, &W::showMetodologiaWindow);
    connect(ui->formulasButton, &QPushButton::clicked, this, &W::showFormulasWindow);
    connect(ui->formulasAbrevButton, &QPushButton::clicked, this, &W::showFormulasAbrevWindow);
    connect(ui->etiquetasButton, &QPushButton::clicked, this, &W::showEtiquetasWindow);
    connect(ui->tablasGenButton, &QPushButton::clicked, this, &W::showTablasWindow);
    connect(ui->clearSelections, &QPushButton::clicked, this, &W::clearSelections);
}

void MainWindow::populateTable()
{
    setCases(loadCases(*db));
}

void MainWindow::setCases(LoadedCases loaded)
{
    for (const QString &warning : loaded.warnings)
        std::fprintf(stderr, "voranzev: aviso: %s\n", qPrintable(warning));
    model = new TableModel(
        std::make_shared<const CaseTable>(std::move(loaded.rows), std::move(loaded.folded)),
        std::move(loaded.ids), this);
}

void MainWindow::createFilterProxyModel()
{
    filter_proxy_model = new CustomSortFilterProxyModel(this);
    filter_proxy_model->setSourceModel(model);
    ui->tablaMuestra->setModel(filter_proxy_model);
    ui->tablaMuestra->setItemDelegate(new CaseCellDelegate(ui->tablaMuestra));
    ui->tablaMuestra->horizontalHeader()->setDefaultSectionSize(250);
    ui->tablaMuestra->resizeColumnToContents(schema::col::Fecha);
    for (const schema::ColumnInfo &column : schema::kColumns) {
        if (!column.shown)
            ui->tablaMuestra->hideColumn(column.index);
    }
    followProxy();
}

void MainWindow::createComboBoxes()
{
    const auto fill = [](QStringList &member, QStringList items, QComboBox *combo) {
        member = std::move(items);
        combo->addItems(member); // the first item emits currentIndexChanged(0): criterion off
    };
    fill(comboArraySents,
        { tr("Todos los tipos de sentencia"), tr("Fondo"), tr("Excepciones Preliminares"),
            tr("Reparaciones y Costas"), tr("Interpretación"), tr("Cumplimiento de Sentencia"),
            tr("Opinión Consultiva") },
        ui->tipoSentCombo);
    fill(comboArrayDigMencion, { tr("Mención de la Dignidad"), tr("Sí"), tr("No") },
        ui->menDignidadCombo);
    fill(comboArrayDigIndividuo,
        { tr("Dignidad en torno a la concepción del individuo"),
            tr("Dignidad como igualdad formal en libertad (autonomía)"),
            tr("Dignidad como valor sustantivo"), tr("No se puede clasificar") },
        ui->digIndividuoCombo);
    fill(comboArrayCitaFallo, { tr("¿Cita fallos de la CIDH?"), tr("Sí"), tr("No") },
        ui->citaFallosCombo);
    fill(comboArrayDisRelevante, { tr("¿Existe/n disidencia/s relevante/s?"), tr("Sí"), tr("No") },
        ui->disidenciaRelevanteCombo);
    comboArrayGenGraficos = chartKindNames();
    try {
        comboArrayGenTablas = getNamesFromJson(QStringLiteral("table_data.json"));
    } catch (const std::exception &e) {
        throw StartupError(e.what());
    }
}
