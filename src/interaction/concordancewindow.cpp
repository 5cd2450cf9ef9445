/*
 * Shows the lines of a concordance in a sortable table and exports them. ConcordanceModel starts
 * either from PagedLines, read through a Reader as rows are asked for, or from a vector; once its
 * lines are held in memory it never goes back to the pages. Short sorts run at once in sort();
 * long ones go to the dialog, which runs sortedOrder() on a worker and hands the result to
 * applyOrder(). While lines are held, lines_ and order_ run in parallel, order_ giving each line's
 * place in the table's order.
 */
#include "interaction/concordancewindow.h"

#include "data/casetable.h"
#include "data/diagnostics.h"
#include "data/settings.h"
#include "data/textutil.h"
#include "filtering/textquery.h"
#include "interaction/caseexport.h"
#include "data/progress.h"
#include "ui/appicon.h"
#include "ui/backgroundtask.h"
#include "ui/filechooser.h"
#include "ui/keyboardorder.h"
#include "ui/windowfit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// The words before a hit are cut on their left, where they are farthest from it.
class ElideLeftDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class sets up the whole option, so the elide mode must be changed after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideLeft;
    }
};

// The words of text nearest to the hit (the last ones first when backwards), folded without
// case or accents: punctuation does not decide a line's place, and a few words decide it.
QString nearWords(const QString &text, bool backwards)
{
    constexpr int kWords = 4;
    QStringList words;
    QString word;
    // Runs one step past the end, so that a word that ends the text is closed like the others.
    for (int i = 0; i <= text.size(); ++i) {
        // Both halves of a surrogate pair count as part of a word, so a character made of two
        // units is never split.
        const bool inWord = i < text.size()
            && (text.at(i).isSurrogate() || textquery::isWordCharacter(text.at(i).unicode()));
        if (inWord) {
            word += text.at(i);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    // Reversed before the cut, so that the four words kept are the nearest ones: "en la sentencia
    // de la Corte" gives "corte la de sentencia".
    if (backwards)
        std::reverse(words.begin(), words.end());
    return text::foldWithoutMarks(words.mid(0, kWords).join(QLatin1Char(' ')));
}

} // namespace

namespace {

// A concordance of more lines than this is sorted on a worker thread.
constexpr size_t kSortAtOnce = 20000;

// The key of line under column; cell: the text of its cell.
QString sortKey(const CaseTable &table, const concordance::Line &l, const QString &cell, int column)
{
    // The first three columns return without reading cell, so the caller need not have its text
    // ready for them.
    switch (column) {
    case ConcordanceModel::Id:
        return table.row(l.row).text(schema::col::ID);
    case ConcordanceModel::Caption:
        return text::foldWithoutMarks(table.row(l.row).text(schema::col::Caratula));
    case ConcordanceModel::ColumnTitle:
        return concordance::columnTitle(l.column);
    default:
        break;
    }
    const concordance::Context c = concordance::context(cell, l);
    return column == ConcordanceModel::Before ? nearWords(c.before, true)
        : column == ConcordanceModel::Hit     ? text::foldWithoutMarks(c.hit)
                                              : nearWords(c.after, false);
}

} // namespace

// reader_ and count_ are made from paged_, since the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so paged_ must be declared before
// both.
ConcordanceModel::ConcordanceModel(std::shared_ptr<const CaseTable> table,
    std::shared_ptr<const concordance::PagedLines> lines, QObject *parent)
    : QAbstractTableModel(parent)
    , table_(std::move(table))
    , paged_(std::move(lines))
    , reader_(std::make_unique<concordance::PagedLines::Reader>(*paged_))
    , count_(paged_->size())
{
}

// count_ must be declared before lines_, which empties the parameter, and order_ after it.
ConcordanceModel::ConcordanceModel(
    std::shared_ptr<const CaseTable> table, std::vector<concordance::Line> lines, QObject *parent)
    : QAbstractTableModel(parent)
    , table_(std::move(table))
    , count_(qint64(lines.size()))
    , lines_(std::move(lines))
    , order_(lines_.size())
{
    // The lines are taken to arrive in the table's order, so each one's place is its index.
    std::iota(order_.begin(), order_.end(), 0);
}

ConcordanceModel::~ConcordanceModel() = default;

int ConcordanceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(count_);
}

int ConcordanceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

// Reads all the lines into memory, once, and lets go of the pages. It is const because the rows
// look the same afterwards; only where they come from changes. reader_ goes before paged_, on
// which it was made.
void ConcordanceModel::hold() const
{
    if (!paged_)
        return;
    lines_ = paged_->all();
    order_.resize(lines_.size());
    std::iota(order_.begin(), order_.end(), 0);
    reader_.reset();
    paged_.reset();
}

concordance::Line ConcordanceModel::line(int row) const
{
    return paged_ ? reader_->at(row) : lines_[size_t(row)];
}

// The reference is to the model's own vector, whose contents the next sort replaces. Calling this
// on a paged model loads every line.
const std::vector<concordance::Line> &ConcordanceModel::lines() const
{
    hold();
    return lines_;
}

const std::vector<int> &ConcordanceModel::tableOrder() const
{
    hold();
    return order_;
}

int ConcordanceModel::casesWithLines() const
{
    if (paged_)
        return paged_->casesWithLines();
    // A case has one line for each hit, so the rows are gathered in a set: lines of rows 3, 3 and
    // 7 make 2 cases.
    QSet<int> withHits;
    for (const concordance::Line &line : lines_)
        withHits.insert(line.row);
    return withHits.size();
}

// Keeps the last context, since the three text columns of a row share it. The reference holds the
// row's texts only until another row is asked for. applyOrder() resets cachedRow_, because a row
// number then means another line.
const concordance::Context &ConcordanceModel::contextOf(int row) const
{
    if (row != cachedRow_) {
        const concordance::Line l = line(row);
        cached_ = concordance::context(table_->row(l.row), l);
        cachedRow_ = row;
    }
    return cached_;
}

QVariant ConcordanceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip gives in full a text that the column may cut.
    case Qt::ToolTipRole:
        switch (index.column()) {
        case Id:
            return table_->row(line(index.row()).row).text(schema::col::ID);
        case Caption:
            return table_->row(line(index.row()).row).text(schema::col::Caratula);
        case ColumnTitle:
            return concordance::columnTitle(line(index.row()).column);
        case Before:
            return contextOf(index.row()).before;
        case Hit:
            return contextOf(index.row()).hit;
        case After:
            return contextOf(index.row()).after;
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (index.column() == Before ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole:
        if (index.column() == Hit) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant ConcordanceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The exported sheet has the same titles, so the model's columns must keep the order of
    // concordanceHeader().
    return concordanceHeader().at(section);
}

// Returns positions and not lines: at[i] is the present index of the line that goes to row i. Keys
// "b", "a", "c" in ascending order give 1, 0, 2. It works on its arguments alone, so a worker can
// run it on copies while the model stays in use. Each key is made once beforehand, since a sort
// compares the same line many times.
std::vector<size_t> ConcordanceModel::sortedOrder(const CaseTable &table,
    const std::vector<concordance::Line> &lines, const std::vector<int> &order, int column,
    Qt::SortOrder sortOrder, Progress *progress)
{
    constexpr size_t kStep = 4096;
    if (progress)
        progress->setTotal(static_cast<qint64>(lines.size()));
    std::vector<QString> keys(lines.size());
    QString cell; // lines of one cell come one after the other: it is read once
    int cellRow = -1, cellColumn = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Reported once every 4096 lines, to keep its cost out of the loop. The sort below reports
        // nothing.
        if (progress && i % kStep == 0)
            progress->advance(static_cast<qint64>(i));
        const concordance::Line &l = lines[i];
        if (column >= Before && (l.row != cellRow || l.column != cellColumn)) {
            cell = table.row(l.row).text(l.column);
            cellRow = l.row;
            cellColumn = l.column;
        }
        keys[i] = sortKey(table, l, cell, column);
    }
    std::vector<size_t> at(lines.size());
    std::iota(at.begin(), at.end(), 0);
    // std::sort is not stable, so equal keys are settled by the lines' places, in the same
    // direction for ascending and descending. The places are distinct, so no two lines compare as
    // equal.
    std::sort(at.begin(), at.end(), [&](size_t a, size_t b) {
        const int c = text::compareCodePoints(keys[a], keys[b]);
        if (c != 0)
            return sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
        return order[a] < order[b]; // equal texts keep the table's order
    });
    return at;
}

void ConcordanceModel::sort(int column, Qt::SortOrder order)
{
    // A header without a sorted column gives -1, which leaves the order as it is.
    if (column < 0 || column >= kColumnCount)
        return;
    // Handed over before hold(), which would read every line on this thread. The sorter brings its
    // result back later, through applyOrder().
    if (sorter_ && size_t(count_) > kSortAtOnce) {
        sorter_(column, order);
        return;
    }
    hold();
    applyOrder(sortedOrder(*table_, lines_, order_, column, order));
}

// Ends a sort that a worker made from the pages: the lines it read, still in the table's order,
// become the held ones and are then rearranged by at. Nothing happens when the model has come to
// hold its lines meanwhile or the count differs.
void ConcordanceModel::applyOrder(
    std::vector<concordance::Line> found, const std::vector<size_t> &at)
{
    if (!paged_ || qint64(found.size()) != count_)
        return;
    lines_ = std::move(found);
    order_.resize(lines_.size());
    std::iota(order_.begin(), order_.end(), 0);
    reader_.reset();
    paged_.reset();
    applyOrder(at);
}

// Moves lines_ and order_ together, and the persistent indexes with them, so that a selection
// follows its lines. at leads from new row to old, newRow from old to new: with at 2, 0, 1, newRow
// is 1, 2, 0, and an index on row 0 moves to row 1.
void ConcordanceModel::applyOrder(const std::vector<size_t> &at)
{
    if (paged_ || at.size() != lines_.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Listed after the signal, because a selection model makes its persistent indexes in answer to
    // it.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newRow(lines_.size());
    for (size_t i = 0; i < at.size(); ++i)
        newRow[at[i]] = int(i);
    std::vector<concordance::Line> lines(lines_.size());
    std::vector<int> places(lines_.size());
    for (size_t i = 0; i < at.size(); ++i) {
        lines[i] = lines_[at[i]];
        places[i] = order_[at[i]];
    }
    lines_ = std::move(lines);
    order_ = std::move(places);
    cachedRow_ = -1;
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after << index.sibling(newRow[size_t(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ConcordanceDialog::ConcordanceDialog(std::shared_ptr<const CaseTable> table,
    std::shared_ptr<const concordance::PagedLines> lines, const QString &query, int cases,
    OpenRecord openRecord, QWidget *parent)
    : ConcordanceDialog(new ConcordanceModel(std::move(table), std::move(lines)), query, cases,
        std::move(openRecord), parent)
{
}

ConcordanceDialog::ConcordanceDialog(std::shared_ptr<const CaseTable> table,
    std::vector<concordance::Line> lines, const QString &query, int cases, OpenRecord openRecord,
    QWidget *parent)
    : ConcordanceDialog(new ConcordanceModel(std::move(table), std::move(lines)), query, cases,
        std::move(openRecord), parent)
{
}

ConcordanceDialog::ConcordanceDialog(ConcordanceModel *model, const QString &query, int cases,
    OpenRecord openRecord, QWidget *parent)
    : QDialog(parent)
    , model_(model)
    , summary_(new QLabel(this))
    , query_(query)
    , cases_(cases)
    , view_(new QTableView(this))
    , notice_(new QLabel(this))
    , status_(new QStatusBar(this))
    , openRecord_(std::move(openRecord))
{
    // The model is made before the dialog exists, so without a parent; from here on the dialog
    // owns it.
    model_->setParent(this);
    setObjectName(QStringLiteral("ConcordanciaDialog"));
    // An ordinary window: the search goes on while it is read.
    setWindowFlags(Qt::Window);
    setModal(false);
    keyboard::closeWithKeys(*this);
    setWindowTitle(tr("Concordancia de «%1»").arg(query));
    setWindowIcon(applicationIcon());
    auto *layout = new QVBoxLayout(this);

    summary_->setObjectName(QStringLiteral("resumenConcordancia"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    summary_->setText(tr("«%1»: %2 coincidencias en %3 de %4 casos visibles")
                          .arg(query)
                          .arg(model_->rowCount())
                          .arg(model_->casesWithLines())
                          .arg(cases));
    layout->addWidget(summary_);

    view_->setObjectName(QStringLiteral("concordanciaTabla"));
    view_->setAccessibleName(tr("Líneas de la concordancia"));
    view_->setModel(model_);
    keyboard::leaveWithTab(*view_); // one stop of Tab; the arrows move inside
    // The table's order until a column is chosen.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's indicator. With -1 set before it, that
    // first sort changes nothing.
    view_->setSortingEnabled(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setAlternatingRowColors(true);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    view_->setItemDelegateForColumn(ConcordanceModel::Before, new ElideLeftDelegate(view_));
    // One width for each column, in the model's order. The loop reads kColumnCount of them, so a
    // new column needs its width here.
    const int widths[] = { 70, 220, 150, 330, 130, 330 };
    for (int c = 0; c < ConcordanceModel::kColumnCount; ++c)
        view_->setColumnWidth(c, widths[c]);
    view_->horizontalHeader()->setStretchLastSection(true);
    connect(view_, &QAbstractItemView::doubleClicked, this, &ConcordanceDialog::openAt);
    // Works only while the table itself has the focus, so Return keeps its usual meaning on the
    // buttons.
    auto *enter
        = new QShortcut(QKeySequence(Qt::Key_Return), view_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { openAt(view_->currentIndex()); });
    layout->addWidget(view_, 1);

    notice_->setObjectName(QStringLiteral("avisoConcordancia"));
    notice_->setTextFormat(Qt::PlainText);
    layout->addWidget(notice_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *exportButton = buttons->addButton(tr("Exportar…"), QDialogButtonBox::ActionRole);
    exportButton->setObjectName(QStringLiteral("exportarConcordanciaButton"));
    // Otherwise Return could press this button while the focus is elsewhere in the dialog.
    exportButton->setAutoDefault(false);
    exportButton->setEnabled(model_->rowCount() > 0);
    connect(exportButton, &QPushButton::clicked, this, &ConcordanceDialog::exportLines);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Where a long sort shows its progress.
    status_->setObjectName(QStringLiteral("estadoConcordancia"));
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);
    // The model calls this for concordances longer than kSortAtOnce; shorter ones it sorts itself.
    model_->setSorter([this](int column, Qt::SortOrder order) { sortInBackground(column, order); });

    resize(1180, 640);
    fitToScreen(*this);
}

// Rewrites the summary only: the lines are not filtered here.
void ConcordanceDialog::setBeside(const QString &word, int window)
{
    summary_->setText(tr("«%1» con «%2» a %3 palabras o menos: %4 coincidencias en %5 de %6 "
                         "casos visibles")
                          .arg(query_, word)
                          .arg(window)
                          .arg(model_->rowCount())
                          .arg(model_->casesWithLines())
                          .arg(cases_));
}

void ConcordanceDialog::openAt(const QModelIndex &index)
{
    // The index is not valid when Return is pressed with no current row. Without an openRecord_ a
    // row opens nothing.
    if (index.isValid() && openRecord_)
        openRecord_(model_->line(index.row()));
}

// Gathers its input on the window's thread, sorts on a worker and changes the model only in the
// last callback. The worker works on shared data of its own and touches neither the model nor the
// table view. The shared pointers keep lines, places and sorted alive until both callbacks are
// done with them.
void ConcordanceDialog::sortInBackground(int column, Qt::SortOrder order)
{
    if (sorting_ && sortingBy_ == std::make_pair(column, order))
        return; // asked again (the view and its header both ask): the same sort goes on
    if (sorting_)
        sorting_->cancel(); // the newer choice wins; the older one ends by itself
    sortingBy_ = { column, order };
    const std::shared_ptr<const CaseTable> table = model_->sharedTable();
    // A concordance not yet held is found again on the worker, in the table's order.
    const std::shared_ptr<const concordance::PagedLines> paged = model_->pagedLines();
    auto lines = std::make_shared<std::vector<concordance::Line>>();
    auto places = std::make_shared<std::vector<int>>();
    // Held lines are copied, since the model may rearrange its own while the worker runs.
    if (!paged) {
        *lines = model_->lines();
        *places = model_->tableOrder();
    }
    auto sorted = std::make_shared<std::vector<size_t>>();
    sorting_ = BackgroundTask::start(
        *status_, tr("Ordenando…"), tr("no se pudo ordenar la concordancia"),
        [table, paged, lines, places, sorted, column, order](Progress &progress) {
            if (paged) {
                *lines = paged->all(&progress);
                // The lines have just been read in the table's order, so their places are 0, 1, 2
                // and so on.
                places->resize(lines->size());
                std::iota(places->begin(), places->end(), 0);
            }
            *sorted
                = ConcordanceModel::sortedOrder(*table, *lines, *places, column, order, &progress);
        },
        [this, paged, lines, sorted] {
            if (paged)
                model_->applyOrder(std::move(*lines), *sorted);
            // Sorted from the lines as they still are: no other sort has ended meanwhile.
            else if (model_->lines().size() == lines->size())
                model_->applyOrder(*sorted);
        },
        this);
    sorting_->setUnit(tr("líneas"));
}

// Writes the lines in the order now shown: straight from the pages while the model has them,
// otherwise through line(). An unknown format throws before anything is written.
void ConcordanceDialog::exportTo(const QString &path) const
{
    const std::optional<TabularFormat> format = tabularFormatOf(path);
    if (!format)
        throw FileWriteError(QStringLiteral("formato desconocido (se exporta a xlsx o csv)"));
    // Line by line, without holding the lines of a concordance that is not held yet.
    std::function<concordance::Line(qint64)> lineAt;
    if (const auto paged = model_->pagedLines()) {
        // A reader of its own, apart from the one that serves the table. The callback holds paged
        // too, so the pages last as long as the reader.
        auto reader = std::make_shared<concordance::PagedLines::Reader>(*paged);
        lineAt = [paged, reader](qint64 i) { return reader->at(i); };
    } else {
        lineAt = [this](qint64 i) { return model_->line(int(i)); };
    }
    SheetSource source = concordanceSource(model_->table(), model_->rowCount(), lineAt);
    // provenance_ is called at each export, so the sheet tells how things stand then and not when
    // the window was opened.
    if (provenance_)
        source.appendix = [p = provenance_()] { return provenance::sheet(p); };
    writeRows(path, *format, source);
}

void ConcordanceDialog::exportLines()
{
    const filechooser::Chosen chosen
        = filechooser::chooseFileToSave(this, tr("Exportar concordancia"), tabularFilters(),
            QStringLiteral("concordancia"), settings::kExportsPurpose);
    // No file was chosen: the notice of an earlier export stays.
    if (chosen.path.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(chosen.path);
    diagnostics::runAction(
        this, QStringLiteral("no se pudo exportar la concordancia a \"%1\"").arg(shown), [&] {
            // When this throws, the notice below is not reached, so it never reports lines that
            // were not written.
            exportTo(chosen.path);
            notice_->setText(
                tr("%1 líneas exportadas a \"%2\"").arg(model_->rowCount()).arg(shown));
        });
}
