#pragma once

#include "data/provenance.h"

#include "filtering/concordance.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CaseTable;
class BackgroundTask;
class Progress;
class QLabel;
class QStatusBar;
class QTableView;

// The lines of a concordance as a table: ID, the case's caption, the column's title, the words
// before, the hit, the words after (see concordance::Context), worked out as they are shown.
// Sorting by "Antes" sorts by the word just before the hit (then the one before it, and so on), by
// "Después" by the word just after; texts compare without case or accents, equal ones keep the
// table's order.
class ConcordanceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Id, Caption, ColumnTitle, Before, Hit, After, kColumnCount };

    // The lines as they are found again, case by case, when shown: a long concordance is not
    // held until it is sorted.
    ConcordanceModel(std::shared_ptr<const CaseTable> table,
        std::shared_ptr<const concordance::PagedLines> lines, QObject *parent = nullptr);
    ConcordanceModel(std::shared_ptr<const CaseTable> table, std::vector<concordance::Line> lines,
        QObject *parent = nullptr);
    ~ConcordanceModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts at once; a long concordance is handed to the sorter, when there is one.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Sorts a long concordance elsewhere (on a worker thread): it works sortedOrder() out from
    // copies and hands the result to applyOrder().
    using Sorter = std::function<void(int column, Qt::SortOrder order)>;
    void setSorter(Sorter sorter) { sorter_ = std::move(sorter); }
    // The places of lines (of table; order: each line's place in the table's order) sorted by
    // column; for any thread. With progress, it stops with Cancelled once asked to.
    static std::vector<size_t> sortedOrder(const CaseTable &table,
        const std::vector<concordance::Line> &lines, const std::vector<int> &order, int column,
        Qt::SortOrder sortOrder, Progress *progress = nullptr);
    // Shows the lines in the order at (from sortedOrder of the lines as they are now).
    void applyOrder(const std::vector<size_t> &at);
    // The same for a concordance not yet held: found, its lines in the table's order, and at
    // from sortedOrder of them.
    void applyOrder(std::vector<concordance::Line> found, const std::vector<size_t> &at);

    const CaseTable &table() const { return *table_; }
    std::shared_ptr<const CaseTable> sharedTable() const { return table_; }
    // The lines before any sort, when they are not held; null once they are.
    std::shared_ptr<const concordance::PagedLines> pagedLines() const { return paged_; }
    // Each line's place in the table's order.
    const std::vector<int> &tableOrder() const;
    // The line shown at row.
    concordance::Line line(int row) const;
    // Every line in the order shown (found now, when they are not held).
    const std::vector<concordance::Line> &lines() const;
    // How many cases have a line.
    int casesWithLines() const;

private:
    const concordance::Context &contextOf(int row) const;
    // Holds every line, from now on.
    void hold() const;

    Sorter sorter_;
    std::shared_ptr<const CaseTable> table_;
    mutable std::shared_ptr<const concordance::PagedLines> paged_; // until the lines are held
    mutable std::unique_ptr<concordance::PagedLines::Reader> reader_;
    qint64 count_ = 0;
    mutable std::vector<concordance::Line> lines_;
    mutable std::vector<int> order_; // each line's place in the table's order
    mutable int cachedRow_ = -1; // the view asks for the three texts of a line one after the other
    mutable concordance::Context cached_;
};

// "Concordancia": the lines of a concordance in a sortable table, hits aligned in one column.
// A double-click (or Enter) on a line opens the case's record at that hit; "Exportar…" writes
// the lines, as sorted, to XLSX or CSV. An ordinary window, closed by Ctrl+W or Escape; the
// lines stay those of the search that made them.
class ConcordanceDialog : public QDialog {
    Q_OBJECT
public:
    using OpenRecord = std::function<void(const concordance::Line &)>;

    // query: the query as typed; cases: how many cases were read.
    ConcordanceDialog(std::shared_ptr<const CaseTable> table,
        std::shared_ptr<const concordance::PagedLines> lines, const QString &query, int cases,
        OpenRecord openRecord, QWidget *parent = nullptr);
    ConcordanceDialog(std::shared_ptr<const CaseTable> table, std::vector<concordance::Line> lines,
        const QString &query, int cases, OpenRecord openRecord, QWidget *parent = nullptr);

    // Says that the lines are only those with word within window words of the hit.
    void setBeside(const QString &word, int window);

    ConcordanceModel &model() const { return *model_; }
    QTableView &view() const { return *view_; }
    // What an exported workbook says of where the lines came from (its sheet "Procedencia").
    void setProvenance(ProvenanceSource provenance) { provenance_ = std::move(provenance); }
    // Writes the lines as shown to path (xlsx or csv); throws FileWriteError.
    void exportTo(const QString &path) const;
    // Asks for a file and exports to it.
    void exportLines();

private:
    ConcordanceDialog(ConcordanceModel *model, const QString &query, int cases,
        OpenRecord openRecord, QWidget *parent);
    void openAt(const QModelIndex &index);
    void sortInBackground(int column, Qt::SortOrder order);

    ConcordanceModel *model_;
    QLabel *summary_;
    QString query_;
    int cases_ = 0;
    QTableView *view_;
    QLabel *notice_;
    QStatusBar *status_;
    QPointer<BackgroundTask> sorting_;
    std::pair<int, Qt::SortOrder> sortingBy_ { -1, Qt::AscendingOrder }; // of sorting_
    OpenRecord openRecord_;
    ProvenanceSource provenance_;
};
