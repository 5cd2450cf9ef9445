/*
 * Keeps a dock showing a chart and a summary table, or an analysis of the text, for the cases now
 * visible. A change goes through schedule(), which numbers it in generation_ and waits briefly;
 * start() then has startUpdate() take a snapshot on the user-interface thread, and compute() works
 * on it in another thread. finished() shows the result if no newer change came, or else starts
 * again, so one update runs at a time. Clicks on the chart or the table go the other way: they
 * narrow the search of the session, whose visibleChanged signal leads back to schedule().
 */
#include "app/analysispanel.h"

#include "app/actions.h"
#include "app/textanalyses.h"
#include "app/textanalysisview.h"

#include "charts/chartcategory.h"
#include "charts/chartkinds.h"
#include "data/diagnostics.h"
#include "data/settings.h"
#include "data/tablemodel.h"
#include "data/tsv.h"
#include "filtering/casesession.h"
#include "interaction/tablecopy.h"
#include "interaction/tablehelpers.h"
#include "plot/figurecaption.h"
#include "plot/figurehit.h"
#include "plot/figuresaver.h"
#include "plot/figuresaveoptions.h"
#include "plot/plotcanvas.h"
#include "analysis/summarytable.h"
#include "tables/summarytablemodel.h"
#include "ui/filechooser.h"
#include "ui/keyboardorder.h"
#include "ui/searchmessage.h"
#include "ui/windowfit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

// A keystroke waits this long for the next one before the panel follows it...
constexpr int kPauseMs = 20;
// ...and while keystrokes keep coming, the panel follows them at least this often.
constexpr int kLongestWaitMs = 150;
// Work that takes longer shows a progress bar in the status bar.
constexpr int kSlowMs = 150;

} // namespace

// What an update works on: a snapshot of the visible cases, taken on the user-interface thread.
struct AnalysisInput {
    // The number of the change this snapshot answers; finished() compares it with generation_ to
    // tell whether the result is still wanted.
    quint64 generation = 0;
    std::shared_ptr<const CaseTable> table; // keeps the rows alive while the work runs
    CaseRows rows;
    QStringList formulas; // the ticked abbreviated formulas (formula evolution)
    int chartKind = 0;
    int tableKind = 0;
    QString caption;
    // The text analyses' page instead of the chart and the table: its request, the words of
    // the table when they were read before, and the generation of the latest change.
    bool text = false;
    textanalyses::Request request;
    std::shared_ptr<const TextWords> words;
    // Shared and atomic: the work reads it from its own thread and may outlive the panel. It is
    // set for text analyses, which are the ones that read it.
    std::shared_ptr<const std::atomic<quint64>> latest;
};

// What an update gives: the chart's data and the table's cells, or why they cannot be made; or
// the text analysis.
struct AnalysisResult {
    quint64 generation = 0;
    int chartKind = 0;
    ChartData chart;
    // Apart from tableError, so that a chart that fails leaves the table to be shown, and the
    // other way round.
    QString chartError;
    int tableKind = 0;
    QVector<QStringList> exportRows;
    QString tableError;
    bool noCases = true;
    QString caption;
    bool text = false;
    textanalysis::Kind textKind = textanalysis::Kind::Frequencies;
    int window = 0;
    // Lets finished() check that the words read belong to the table the session still uses.
    std::shared_ptr<const CaseTable> table;
    textanalyses::Result analysis;
};

namespace {

// The text analysis of the snapshot; it stops counting once a newer change came.
void computeText(const AnalysisInput &in, AnalysisResult &result)
{
    // Kind and window travel with the result because the choices in the view may have changed by
    // the time it is shown.
    result.textKind = in.request.kind;
    result.window = in.request.window;
    result.table = in.table;
    try {
        // The function answers whether to go on: true while the latest change is still the one of
        // this snapshot. Relaxed order is enough, as just the number matters and no other data is
        // handed over through it.
        result.analysis = textanalyses::run(in.request, in.words,
            [&in] { return in.latest->load(std::memory_order_relaxed) == in.generation; });
    } catch (const std::exception &e) {
        // The failure is kept as the notice of an empty analysis, so it reaches the page as a
        // result and does not leave the worker as an exception.
        result.analysis = textanalyses::Result();
        result.analysis.notice = messageOf(e);
    }
}

// The panel's computations: the chart and table windows' own, on the snapshot.
AnalysisResult compute(const AnalysisInput &in)
{
    // Runs outside the user-interface thread, so it must touch no widget and no session, just the
    // snapshot. Errors are turned into texts here for showResult() to put in place.
    AnalysisResult result;
    result.generation = in.generation;
    result.chartKind = in.chartKind;
    result.tableKind = in.tableKind;
    result.noCases = in.rows.empty();
    result.caption = in.caption;
    result.text = in.text;
    if (in.text) {
        computeText(in, result);
        return result;
    }
    // The chart and the table each have their own try: after a chart error the table is still
    // built.
    try {
        result.chart = chartData(in.chartKind, in.rows, in.formulas);
    } catch (const std::exception &e) {
        result.chartError = messageOf(e);
    }
    try {
        result.exportRows = buildSummaryTable(in.tableKind, in.rows).exportRows;
    } catch (const std::exception &e) {
        result.tableError = messageOf(e);
    }
    return result;
}

QString casesText(size_t n)
{
    return n == 1 ? QCoreApplication::translate("AnalysisPanel", "1 caso")
                  : QCoreApplication::translate("AnalysisPanel", "%1 casos").arg(n);
}

// The kind remembered in setting, while it is one of count.
int rememberedKind(const settings::Setting<int> &setting, int count)
{
    // A stored number outside the list falls back to the first kind: with a count of 5, both 7 and
    // -1 give 0.
    const int kind = setting.get();
    return kind >= 0 && kind < count ? kind : 0;
}

} // namespace

// The saved page, choice of chart and visibility are restored before their signals are connected,
// so restoring them neither writes the settings again nor schedules an update. Keep that order
// when adding a remembered choice.
AnalysisPanel::AnalysisPanel(QMainWindow &window, actions::Registry &registry)
    : QObject(&window)
    , window_(window)
    , dock_(new QDockWidget(tr("Panel de análisis"), &window))
    , pages_(new QTabWidget)
    , textView_(new TextAnalysisView(window))
    , chartChoice_(new QComboBox)
    , tableChoice_(new QComboBox)
    , canvasSlot_(new QVBoxLayout)
    , tableView_(new QTableView)
    , tableModel_(new SummaryTableModel(this))
    , tableNotice_(new QLabel)
    , progress_(new QProgressBar)
    , pause_(new QTimer(this))
    , longest_(new QTimer(this))
    , slow_(new QTimer(this))
    , job_(new QFutureWatcher<AnalysisResult>(this))
    , latest_(std::make_shared<std::atomic<quint64>>(0))
{
    dock_->setObjectName(QStringLiteral("analisisDock"));
    dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    // The tab order is the order of making: the chart's choice, its buttons, the table's
    // choice, its view.
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(makeChartPart());
    split->addWidget(makeTablePart());
    split->setChildrenCollapsible(false);
    split->setSizes({ 3000, 2000 }); // the chart a little taller than the table, in proportion
    pages_->setObjectName(QStringLiteral("analisisPaginas"));
    pages_->setAccessibleName(tr("Páginas del panel de análisis"));
    pages_->tabBar()->setAccessibleName(pages_->accessibleName());
    pages_->addTab(split, tr("Gráfico y tabla"));
    pages_->addTab(textView_, tr("Análisis del texto"));
    const int page = settings::analysisPage.get();
    pages_->setCurrentIndex(page >= 0 && page < pages_->count() ? page : 0);
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(4, 4, 4, 4);
    bodyLayout->addWidget(pages_);
    dock_->setWidget(body);
    window.addDockWidget(Qt::RightDockWidgetArea, dock_);
    dock_->setVisible(settings::analysisShown.get());

    QAction *show = dock_->toggleViewAction();
    // The dock's own toggle replaces the declared action, so the menu entry and its check mark
    // follow the dock without further code.
    registry.adopt(actions::AnalysisPanel, show);
    // triggered comes from the user's use of the action, not from a change of visibility made by
    // code, such as the closing of the window; the setting therefore keeps what the user chose.
    connect(show, &QAction::triggered, this, [this](bool on) {
        settings::analysisShown.set(on);
        // Gives back the room taken when the dock appeared; roomMade_ is cleared so that the next
        // showing widens the window again.
        if (!on && roomMade_) {
            makeRoom(-dock_->width());
            roomMade_ = false;
        }
    });
    connect(dock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // The signal can come several times for one showing, so roomMade_ lets the window be
        // widened once. A window not yet visible has no layout to measure.
        if (visible && !roomMade_ && window_.isVisible()) {
            roomMade_ = true;
            // What the cases lose to the panel is known once the window is laid out again.
            const int before = window_.centralWidget()->width();
            QTimer::singleShot(0, this, [this, before] {
                // Shown with the window, the cases never had the room: the dock's width.
                const int lost = before - window_.centralWidget()->width();
                // With the cases 900 pixels wide before and 520 after, the window grows by 380.
                makeRoom(lost > 0 ? lost : dock_->width());
            });
        }
        // A change that came while the dock was hidden set dirty_ but started no timer, so it is
        // followed here. If an update is running, finished() sees the newer generation and goes on
        // by itself.
        if (visible && dirty_ && !running())
            start();
    });

    connect(chartChoice_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int kind) {
        settings::analysisChart.set(kind);
        schedule(0);
    });
    connect(tableChoice_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int kind) {
        // An emptied list reports -1, which must not replace the remembered kind.
        if (kind >= 0)
            settings::analysisTable.set(kind);
        schedule(0);
    });
    // The two pages are computed by different branches of compute(), so changing page needs an
    // update of its own.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        settings::analysisPage.set(page);
        schedule(0);
    });
    connect(textView_, &TextAnalysisView::choiceChanged, this, [this] { schedule(0); });
    connect(textView_, &TextAnalysisView::wordChosen, this, &AnalysisPanel::chooseWord);

    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    longest_->setSingleShot(true);
    longest_->setInterval(kLongestWaitMs);
    slow_->setSingleShot(true);
    slow_->setInterval(kSlowMs);
    // Both timers lead to start(), which stops the other one, so a burst of changes is not
    // followed twice.
    connect(pause_, &QTimer::timeout, this, &AnalysisPanel::start);
    connect(longest_, &QTimer::timeout, this, &AnalysisPanel::start);
    progress_->setObjectName(QStringLiteral("analisisProgreso"));
    progress_->setAccessibleName(tr("Actualizando el panel de análisis"));
    // A range of 0 to 0 makes the bar a busy indicator, since the work reports no progress.
    progress_->setRange(0, 0);
    progress_->setMaximumWidth(120);
    progress_->hide();
    window.statusBar()->addPermanentWidget(progress_);
    // slow_ starts with the work and is stopped by finished(), so an update shorter than kSlowMs
    // does not make the bar flicker.
    connect(slow_, &QTimer::timeout, progress_, &QWidget::show);
    connect(job_, &QFutureWatcherBase::finished, this, &AnalysisPanel::finished);
}

// Makes the fixed part of the chart's half. canvasSlot_ stays empty until showResult() puts a
// canvas in it, and takes the height left over.
QWidget *AnalysisPanel::makeChartPart()
{
    chartChoice_->setObjectName(QStringLiteral("analisisGraficoCombo"));
    chartChoice_->setAccessibleName(tr("Tipo de gráfico del panel de análisis"));
    chartChoice_->addItems(chartKindNames());
    chartChoice_->setCurrentIndex(rememberedKind(settings::analysisChart, chartChoice_->count()));
    // Sizes the box by a minimum length instead of its longest entry, so a long name does not set
    // how narrow the dock can be.
    chartChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chartChoice_->setMinimumContentsLength(20);
    auto *saveImage = new QPushButton(tr("Guardar imagen…"));
    saveImage->setObjectName(QStringLiteral("analisisGuardarImagenButton"));
    saveImage->setAccessibleName(tr("Guardar el gráfico del panel como imagen"));
    auto *copyImage = new QPushButton(tr("Copiar imagen"));
    copyImage->setObjectName(QStringLiteral("analisisCopiarImagenButton"));
    copyImage->setAccessibleName(tr("Copiar el gráfico del panel como imagen"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveImage);
    buttons->addWidget(copyImage);
    buttons->addStretch();

    connect(saveImage, &QPushButton::clicked, this, &AnalysisPanel::saveImage);
    connect(copyImage, &QPushButton::clicked, this, &AnalysisPanel::copyImage);
    auto *part = new QWidget;
    auto *chartLayout = new QVBoxLayout(part);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(chartChoice_);
    chartLayout->addLayout(buttons);
    chartLayout->addLayout(canvasSlot_, 1);
    return part;
}

// The choice of tables is left without entries here: follow() fills it with the names that come
// with a session.
QWidget *AnalysisPanel::makeTablePart()
{
    tableChoice_->setObjectName(QStringLiteral("analisisTablaCombo"));
    tableChoice_->setAccessibleName(tr("Tabla del panel de análisis"));
    tableChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tableChoice_->setMinimumContentsLength(20);
    tableView_->setObjectName(QStringLiteral("analisisTablaView"));
    tableView_->setAccessibleName(tr("Datos de la tabla del panel de análisis"));
    tableView_->setModel(tableModel_);
    keyboard::leaveWithTab(*tableView_); // one stop of Tab; the arrows move inside
    tableView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, entered would come just while a mouse button is held, and the cursor below
    // would not change on hovering.
    tableView_->setMouseTracking(true);
    // Shown in the order of the table's data until the user sorts by a column.
    tableView_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tableView_->setSortingEnabled(true);
    tableView_->horizontalHeader()->setStretchLastSection(true);
    // Copies from the model the view shows, for the cells selected. An empty text leaves the
    // clipboard as it was.
    installCopyShortcut(*tableView_, [this] {
        const QString text = writeTsv(
            copyTableRows(*tableModel_, tableView_->selectionModel()->selectedIndexes()));
        if (text.isEmpty())
            return;
        QApplication::clipboard()->setText(text);
        diagnostics::tell(
            &window_, tr("Tabla copiada al portapapeles como texto separado por tabulaciones"));
    });
    tableNotice_->setObjectName(QStringLiteral("analisisTablaAviso"));
    tableNotice_->setWordWrap(true);
    tableNotice_->hide();
    // With Ctrl or Shift a click changes the selection, so just a plain click in the first column,
    // which holds the elements, filters the cases.
    connect(tableView_, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0 && QApplication::keyboardModifiers() == Qt::NoModifier)
            clickTableRow(index.row());
    });
    // Asks the same question a click would, through tableCategory() and narrows(), so the hand
    // appears where a click can filter.
    connect(tableView_, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        const bool hand = index.column() == 0
            && narrows(tableCategory(tableKind_, tableModel_->data(index).toString()));
        tableView_->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
    auto *part = new QWidget;
    auto *tableLayout = new QVBoxLayout(part);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(tableChoice_);
    tableLayout->addWidget(tableView_, 1);
    tableLayout->addWidget(tableNotice_);
    return part;
}

AnalysisPanel::~AnalysisPanel()
{
    // The work in progress holds its own snapshot; it ends on its own and nobody reads it.
    job_->disconnect(this);
}

QAction *AnalysisPanel::showAction() const
{
    return dock_->toggleViewAction();
}

// Changes the session the panel listens to; null leaves it with none, and start() then does
// nothing. The list of tables is refilled for the new session.
void AnalysisPanel::follow(CaseSession *session, const QStringList &tableNames)
{
    // Otherwise changes in the earlier session would go on scheduling updates for this one.
    if (session_)
        disconnect(session_, nullptr, this, nullptr);
    session_ = session;
    words_.reset(); // of the table before
    {
        // Clearing and refilling the list moves its index; unblocked, those signals would
        // overwrite the remembered table with the first one and schedule needless updates.
        const QSignalBlocker quiet(tableChoice_);
        tableChoice_->clear();
        tableChoice_->addItems(tableNames);
        tableChoice_->setCurrentIndex(
            rememberedKind(settings::analysisTable, tableChoice_->count()));
    }
    if (!session)
        return;
    connect(session, &CaseSession::visibleChanged, this, [this] { schedule(kPauseMs); });
    // This also counts as a newer change, so a result still being made for the earlier session is
    // abandoned by finished().
    schedule(0);
}

bool AnalysisPanel::running() const
{
    // working_ stays true until finished() has run, not just until the thread ends, so no new work
    // can replace a result still waiting to be read.
    return working_;
}

bool AnalysisPanel::textShown() const
{
    return pages_->currentWidget() == textView_;
}

// Each call restarts pause_, while longest_ runs on from the first. With changes every 10 ms the
// pause of 20 ms never ends, yet the update starts after 150 ms.
void AnalysisPanel::schedule(int pauseMs)
{
    dirty_ = true;
    // Storing the new number also tells a text analysis in progress to stop counting.
    latest_->store(++generation_);
    if (!dock_->isVisible())
        return; // followed when it is shown again
    pause_->start(pauseMs);
    if (!longest_->isActive())
        longest_->start();
}

// Skips the wait and works even with the dock hidden. If an update is running, start() returns at
// once, but the raised generation makes finished() start the next one.
void AnalysisPanel::updateNow()
{
    dirty_ = true;
    latest_->store(++generation_);
    start();
}

void AnalysisPanel::start()
{
    // Stopped before the test below, so finished() finds no timer active and knows that starting
    // again is up to it.
    pause_->stop();
    longest_->stop();
    if (!session_ || running())
        return; // a running update starts the next one when it ends
    diagnostics::runAction(
        &window_, tr("no se pudo poner al día el panel de análisis"), [&] { startUpdate(); });
}

// Expects a session and no work running, as start() has checked. Everything the work needs is read
// from the widgets and the session here, because the other thread may not ask them.
void AnalysisPanel::startUpdate()
{
    AnalysisInput in;
    in.generation = generation_;
    in.table = session_->model().sharedTable();
    in.rows = session_->visibleRowsInDatabaseOrder(); // what it counts never depends on the order
    in.formulas = session_->tickedEntries(checklists::FormulasAbrev);
    in.chartKind = chartChoice_->currentIndex();
    in.tableKind = tableChoice_->currentIndex();
    in.text = textShown();
    if (in.text) {
        textanalyses::Request &r = in.request;
        r.kind = textView_->kind();
        r.table = in.table;
        r.visible = in.rows;
        r.query = session_->textQuery();
        r.window = textView_->window();
        r.minimum = textView_->minimum();
        r.omitStopWords = textView_->omitStopWords();
        r.split = textView_->split();
        // Null until an analysis of this table has read the words; finished() keeps them for the
        // following ones.
        in.words = words_;
        in.latest = latest_;
        // Reads the rows and the request, so it comes after both are filled in.
        in.caption = textCaption(in);
    } else {
        QStringList caption { chartChoice_->currentText(), casesText(in.rows.size()) };
        // Joined below into one line: the kind of chart, the number of cases, then the parts of
        // the search.
        caption << searchwords::parts(session_->state(), session_->allEntries());
        in.caption = caption.join(QStringLiteral(" · "));
    }
    // Cleared once the snapshot is complete: if something above throws, the panel stays marked as
    // out of date and the next showing tries again.
    dirty_ = false;
    working_ = true;
    // The snapshot is moved into the task, which owns it from here on; in must not be used
    // afterwards.
    job_->setFuture(QtConcurrent::run([in = std::move(in)] { return compute(in); }));
    slow_->start();
}

// Runs on the user-interface thread when the work ends. An outdated result starts the next update
// here unless a timer is active, since that timer will call start() itself.
void AnalysisPanel::finished()
{
    // Must be cleared before start() is called below, which refuses to begin while it is set.
    working_ = false;
    slow_->stop();
    progress_->hide();
    const AnalysisResult result = job_->result();
    // The words read stay for the next analyses of the same table, whatever became of this one.
    if (result.analysis.words && session_ && result.table == session_->model().sharedTable())
        words_ = result.analysis.words;
    // Equal numbers mean that nothing changed since the snapshot, so the result matches the
    // present choices and cases.
    if (result.generation == generation_) {
        diagnostics::runAction(
            &window_, tr("no se pudo mostrar el panel de análisis"), [&] { showResult(result); });
        emit updated();
        return;
    }
    // A newer change came meanwhile: this result is abandoned for the next one.
    if (!pause_->isActive() && !longest_->isActive())
        start();
}

void AnalysisPanel::showResult(const AnalysisResult &result)
{
    // The chart and the table stay as they were last drawn, as they are on the other page.
    if (result.text) {
        textView_->show(result.textKind, result.window, result.analysis, result.caption);
        return;
    }
    // Kept together with the kind: a click is translated with the data the canvas was drawn from,
    // whatever the choice box says by then.
    chart_ = result.chart;
    chartKind_ = result.chartKind;
    std::unique_ptr<PlotCanvas> canvas = drawChart(result.chartKind, result.chart);
    if (!canvas)
        canvas = std::make_unique<PlotCanvas>(); // the paired bars of no case: nothing drawn
    // Having no cases goes before a chart error, so the notice names the cause and not its
    // consequence.
    if (result.noCases)
        canvas->setNotice(tr("Sin casos visibles"));
    else if (!result.chartError.isEmpty())
        canvas->setNotice(result.chartError);
    setFigureCaption(*canvas, result.caption);
    canvas->setObjectName(QStringLiteral("analisisGrafico"));
    canvas->setAccessibleName(result.caption);
    canvas->setMinimumSize(160, 140);
    canvas->setMouseTracking(true);
    // The handler uses canvas_, not the local pointer, which is emptied by release() below; no
    // mouse event can come before canvas_ is set.
    connect(canvas.get(), &QCustomPlot::mouseMove, this, [this](QMouseEvent *event) {
        canvas_->setCursor(
            narrows(chartCategoryAt(event->pos())) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
    connect(canvas.get(), &QCustomPlot::mouseRelease, this, [this](QMouseEvent *event) {
        if (event->button() == Qt::LeftButton)
            clickChart(event->pos());
    });
    // Hidden at once so that two canvases are not seen together, but deleted later, since an event
    // of the old one may still be in progress.
    if (canvas_) {
        canvasSlot_->removeWidget(canvas_);
        canvas_->hide();
        canvas_->deleteLater();
    }
    // From here the widget that holds the layout owns the canvas, as its parent; canvas_ just
    // points to it.
    canvas_ = canvas.release();
    canvasSlot_->addWidget(canvas_);

    // As with chartKind_, clicks are read by the kind of the table shown, not by the present
    // choice.
    tableKind_ = result.tableKind;
    tableModel_->setExportRows(result.exportRows);
    // The elements readable, the counts as wide as they need.
    QHeaderView *columns = tableView_->horizontalHeader();
    // This sets the mode of all the columns, so the first one is made adjustable again afterwards.
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(0, QHeaderView::Interactive);
    tableView_->resizeColumnToContents(0);
    // The first column takes at most three fifths of the view: in one 500 pixels wide, 300. The
    // counts then keep some room.
    columns->resizeSection(
        0, std::min(columns->sectionSize(0), tableView_->viewport()->width() * 3 / 5));
    // The order the user chose stays across updates.
    if (columns->sortIndicatorSection() >= 0)
        tableModel_->sort(columns->sortIndicatorSection(), columns->sortIndicatorOrder());
    // When the table could not be made its rows are empty, and this notice below it says why.
    tableNotice_->setText(result.tableError.isEmpty()
            ? QString()
            : tr("Sin tabla para estos casos: %1").arg(result.tableError));
    tableNotice_->setVisible(!result.tableError.isEmpty());
}

// Widens the window by width pixels, or narrows it when negative. Maximized and full-screen
// windows are left alone, as their size is not theirs to choose.
void AnalysisPanel::makeRoom(int width)
{
    if (width == 0 || window_.isMaximized() || window_.isFullScreen())
        return;
    QSize size = window_.size();
    size.rwidth() += width;
    // The new size is fitted between the window's minimum and the room on its screen, so the
    // window may grow by less than asked.
    window_.resize(sizeWithin(size, window_.minimumSizeHint(), roomOnScreen(window_)));
    // A window that grew past the screen's right edge moves left.
    const QScreen *screen = window_.screen();
    if (width < 0 || !screen)
        return;
    const QRect room = screen->availableGeometry();
    // Measured with the frame, borders included. With the frame's right edge at 1950 and the
    // room's at 1919, the window moves 31 pixels left, though not past the room's left edge.
    const int beyond = window_.frameGeometry().right() - room.right();
    if (beyond > 0)
        window_.move(std::max(room.left(), window_.x() - beyond), window_.y());
}

std::optional<narrowing::Category> AnalysisPanel::chartCategoryAt(const QPointF &pos) const
{
    if (!canvas_)
        return std::nullopt;
    return chartCategory(chartKind_, chart_, figureHitAt(*canvas_, pos));
}

// A trial of the narrowing without applying it: true when there is a session and narrowTo() finds
// a new state for the category. It decides the shape of the cursor.
bool AnalysisPanel::narrows(const std::optional<narrowing::Category> &category) const
{
    return category && session_
        && narrowing::narrowTo(session_->state(), *category, session_->allEntries());
}

// The common end of clicks on the chart and on the table. It returns true just when the filter was
// applied; shown is the name the messages give to what was clicked.
bool AnalysisPanel::narrow(const std::optional<narrowing::Category> &category, const QString &shown)
{
    if (!session_ || !category)
        return false;
    const std::optional<narrowing::Narrowed> narrowed
        = narrowing::narrowTo(session_->state(), *category, session_->allEntries());
    QStatusBar *bar = window_.statusBar();
    // The category matches nothing the search can filter by, so the user is told and the search
    // stays as it was.
    if (!narrowed) {
        bar->showMessage(
            tr("«%1» no corresponde a ninguna lista ni a un año de la búsqueda: no se filtra")
                .arg(shown));
        return false;
    }
    const bool applied = diagnostics::runAction(&window_,
        tr("no se pudo filtrar por «%1»").arg(shown), [&] { session_->apply(narrowed->state); });
    // Comes after apply(), so that the message is made from the session already filtered.
    if (applied)
        showSearchMessage(*bar, tr("Filtro aplicado: %1").arg(narrowed->said), *session_);
    return applied;
}

bool AnalysisPanel::clickChart(const QPointF &pos)
{
    const std::optional<narrowing::Category> category = chartCategoryAt(pos);
    if (!category)
        return false; // nothing there
    // A year, when the category has one, is named in place of its label.
    return narrow(category, category->year ? QString::number(*category->year) : category->label);
}

// The model sorts its own rows and the view shows it directly, so the row clicked is the row of
// the model in whatever order.
bool AnalysisPanel::clickTableRow(int row)
{
    if (row < 0 || row >= tableModel_->rowCount())
        return false;
    const QString element = tableModel_->data(tableModel_->index(row, 0)).toString();
    return narrow(tableCategory(tableKind_, element), element);
}

bool AnalysisPanel::saveImageTo(const QString &path)
{
    // Saves to a given path without asking; false while no chart has been drawn yet.
    return canvas_ && saveFigureAs(*canvas_, path, QString(), std::nullopt, metadata());
}

FigureMetadata AnalysisPanel::metadata() const
{
    const QString title = chartChoice_->currentText();
    // Without a source of provenance or a session the figure carries its title and an empty
    // provenance.
    if (!provenance_ || !session_)
        return figureMetadata(title, Provenance());
    // The panel shows the visible cases as they are now: their provenance is this moment's.
    return figureMetadata(title, provenance_(title, session_->visibleCount()));
}

void AnalysisPanel::saveImage()
{
    if (!canvas_)
        return;
    // The metadata goes as a function, so it describes the cases at the moment it is called.
    const QString path = saveFigureWithChooser(&window_, *canvas_, QStringLiteral("figura"),
        settings::kExportsPurpose, [this] { return metadata(); });
    if (!path.isEmpty())
        diagnostics::tell(
            &window_, tr("Figura guardada en «%1»").arg(QDir::toNativeSeparators(path)));
}

void AnalysisPanel::copyImage()
{
    if (!canvas_)
        return;
    // Drawn at the size the canvas has on screen. A null image is reported and leaves the
    // clipboard untouched.
    const QPixmap image = canvas_->toPixmap(canvas_->width(), canvas_->height());
    if (image.isNull()) {
        diagnostics::reportFailure(&window_, tr("no se pudo copiar la figura como imagen"));
        return;
    }
    QApplication::clipboard()->setImage(image.toImage());
    diagnostics::tell(&window_, tr("Imagen copiada al portapapeles"));
}

// Names the analysis, the cases and the search in one line. It takes the request from the snapshot
// but the query from the session, so it has to run while the snapshot is being made.
QString AnalysisPanel::textCaption(const AnalysisInput &in) const
{
    using textanalysis::Kind;
    const textanalyses::Request &r = in.request;
    // Trimmed, so a query of blanks counts as none and the plain name of the analysis is used.
    const QString query = session_->state().text.trimmed();
    QStringList caption;
    switch (r.kind) {
    case Kind::Frequencies:
        caption << textanalysis::kindName(r.kind) << casesText(in.rows.size());
        break;
    case Kind::Trend:
        // The query «agua» gives "Tendencia de «agua» por año"; with a list to split by, the
        // list's name follows in lower case.
        if (query.isEmpty())
            caption << textanalysis::kindName(r.kind);
        else if (r.split)
            caption << tr("Tendencia de «%1» por año y %2")
                           .arg(query, searchwords::listName(*r.split).toLower());
        else
            caption << tr("Tendencia de «%1» por año").arg(query);
        caption << casesText(in.rows.size());
        break;
    case Kind::Collocates:
        // The query «agua» with a window of 5 gives "Colocaciones de «agua» (ventana 5)".
        caption << (query.isEmpty()
                ? textanalysis::kindName(r.kind)
                : tr("Colocaciones de «%1» (ventana %2)").arg(query).arg(r.window))
                << casesText(in.rows.size());
        break;
    case Kind::Keywords:
        // With 30 of 100 cases visible: "30 casos frente a los 70 restantes". The sizes are made
        // signed before subtracting, because an unsigned difference would wrap around instead of
        // going below 0.
        caption << textanalysis::kindName(r.kind)
                << tr("%1 frente a los %2 restantes")
                       .arg(casesText(in.rows.size()))
                       .arg(std::max<qint64>(0, qint64(in.table->size()) - qint64(in.rows.size())));
        break;
    }
    caption << searchwords::parts(session_->state(), session_->allEntries());
    return caption.join(QStringLiteral(" · "));
}

// A collocate is passed on as a signal for others to act on; a word of any other analysis is added
// to the search.
void AnalysisPanel::chooseWord(textanalysis::Kind kind, const QString &word)
{
    if (!session_ || word.isEmpty())
        return;
    if (kind == textanalysis::Kind::Collocates) {
        // The window of the analysis on show, since the one chosen in the view may already belong
        // to an update still to come.
        emit collocateChosen(word, textView_->shownWindow());
        return;
    }
    // Added to the query: a space joins it to all the query asks for.
    const QString query = session_->state().text.trimmed();
    // "agua" and the word "potable" give "agua potable"; with no query the word stands alone.
    const QString text = query.isEmpty() ? word : query + QLatin1Char(' ') + word;
    if (diagnostics::runAction(&window_, tr("no se pudo añadir «%1» a la consulta").arg(word),
            [&] { session_->setText(text); }))
        diagnostics::tell(&window_, tr("«%1» añadida a la búsqueda en todo el texto").arg(word));
}
