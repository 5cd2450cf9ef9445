#pragma once

#include "analysis/chartdata.h"
#include "analysis/textanalysis.h"
#include "data/provenance.h"
#include "filtering/narrowing.h"
#include "filtering/textwords.h"

#include <QObject>
#include <QPointer>
#include <QPointF>

#include <atomic>
#include <memory>
#include <functional>
#include <optional>

class CaseSession;
struct FigureMetadata;
class PlotCanvas;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMainWindow;
class QModelIndex;
class QProgressBar;
class QTableView;
class QTimer;
class QVBoxLayout;
class QTabWidget;
class SummaryTableModel;
class TextAnalysisView;
struct AnalysisInput;
struct AnalysisResult;
template <class T> class QFutureWatcher;
namespace actions {
class Registry;
}

// The analysis panel: a dock at the right of the main window with a chart and a summary table
// of the visible cases, of the kinds chosen in it, that follow every change of the search. The
// figures are the chart and table windows' own (the same computations); a line above the chart
// says what it counts. A click on a bar, slice, legend entry or on the first cell of a table row
// narrows the search to that category; the work of an update runs off the user-interface thread
// on a snapshot of the visible cases, and a newer change abandons it. A second page, "Análisis
// del texto", shows the text analyses of the visible cases (TextAnalysisView) and follows the
// search the same way; only the page shown is worked out.
class AnalysisPanel : public QObject {
    Q_OBJECT
public:
    // Makes the dock (hidden or shown as the user last left it) and puts "Panel de análisis" on
    // viewMenu; messages go to the window's status bar.
    // Shows itself through registry's "Panel de análisis".
    AnalysisPanel(QMainWindow &window, actions::Registry &registry);
    ~AnalysisPanel() override;

    // The session whose visible cases the panel shows from now on (null: none), and the names
    // of the summary tables offered.
    void follow(CaseSession *session, const QStringList &tableNames);

    QDockWidget *dock() const { return dock_; }
    QAction *showAction() const;
    QComboBox *chartChoice() const { return chartChoice_; }
    QComboBox *tableChoice() const { return tableChoice_; }
    QTableView *tableView() const { return tableView_; }
    SummaryTableModel &tableModel() const { return *tableModel_; }
    // The chart shown (null before the first update) and the data it was drawn from.
    PlotCanvas *canvas() const { return canvas_; }
    const ChartData &chartData() const { return chart_; }
    // The pages: the chart and the table, and the text analyses.
    QTabWidget *pages() const { return pages_; }
    TextAnalysisView &textView() const { return *textView_; }
    // The words of the cases that the text analyses read (null until they first did).
    std::shared_ptr<const TextWords> textWords() const { return words_; }

    // Whether the chart and the table show the visible cases as they are now.
    bool upToDate() const { return !dirty_ && !running(); }
    // Starts an update at once rather than after the pause that coalesces keystrokes.
    void updateNow();

    // What a click does: narrows the search to the category under pos (pixels of the canvas), or
    // of the table row shown at row; says in the status bar what was applied, or why nothing
    // was. Returns whether the search changed.
    bool clickChart(const QPointF &pos);
    bool clickTableRow(int row);

    // What a saved chart says of its cases: the provenance of content with a given number of
    // visible cases.
    void setProvenance(ProvenanceMaker make) { provenance_ = std::move(make); }

    // "Guardar imagen…" to path (its format by the extension) and "Copiar imagen".
    bool saveImageTo(const QString &path);
    void copyImage();

signals:
    // The page shown shows the visible cases as they are now.
    void updated();
    // A double-click on a collocate: the concordance of the query, its lines with word within
    // window words of the hit.
    void collocateChosen(const QString &word, int window);

private:
    // The chart's half of the panel (its choice, its image buttons, the place of its canvas) and
    // the table's (its choice, the view of its cells, the notice of a table not made).
    QWidget *makeChartPart();
    QWidget *makeTablePart();
    bool running() const;
    // Marks the panel out of date and, while it is shown, updates it after pauseMs without a
    // further change (and at the latest kLongestWaitMs after the first one).
    void schedule(int pauseMs);
    void start();
    void startUpdate();
    void finished();
    void showResult(const AnalysisResult &result);
    void saveImage();
    // What a chart saved now says of itself.
    FigureMetadata metadata() const;
    // Room for the panel beside the cases: the window grows by what the cases lost to the
    // panel where the screen has room when it is shown, and gives the dock's width back when
    // it is hidden (width < 0).
    void makeRoom(int width);
    std::optional<narrowing::Category> chartCategoryAt(const QPointF &pos) const;
    bool narrow(const std::optional<narrowing::Category> &category, const QString &shown);
    bool narrows(const std::optional<narrowing::Category> &category) const;
    bool textShown() const;
    // The caption of the text analysis of in (the line above its table or figure).
    QString textCaption(const AnalysisInput &in) const;
    // A double-click on a word of the text analyses.
    void chooseWord(textanalysis::Kind kind, const QString &word);

    QMainWindow &window_;
    QDockWidget *dock_;
    QTabWidget *pages_;
    TextAnalysisView *textView_;
    QComboBox *chartChoice_;
    QComboBox *tableChoice_;
    QVBoxLayout *canvasSlot_;
    PlotCanvas *canvas_ = nullptr;
    QTableView *tableView_;
    SummaryTableModel *tableModel_;
    QLabel *tableNotice_;
    QProgressBar *progress_;
    QTimer *pause_; // coalesces a run of changes
    QTimer *longest_; // bounds the wait while changes keep coming
    QTimer *slow_; // shows the progress bar for work longer than a moment
    QFutureWatcher<AnalysisResult> *job_;
    QPointer<CaseSession> session_;
    ProvenanceMaker provenance_;
    ChartData chart_;
    int chartKind_ = -1; // of the chart shown
    int tableKind_ = -1; // of the table shown
    quint64 generation_ = 0; // of the latest change
    // The same for the work that runs: it stops counting words once a newer change came.
    std::shared_ptr<std::atomic<quint64>> latest_;
    std::shared_ptr<const TextWords> words_; // of the session's table, once read
    bool dirty_ = true;
    bool roomMade_ = false;
    bool working_ = false; // an update runs, and its result is not shown yet
};
