/*
 * Ties a table header to a remembered list of strings, in both directions. Moves and resizes by
 * the user reach remember(), which stores what layout() reads from the header; restore() lays down
 * the defaults and then puts the stored list over them with applyLayout(). Both directions share
 * the flag applying_: while it is up, header signals come from this code or from a model change
 * and are not stored. The passage column stays out of the stored list, so placePassages() sets its
 * place and width anew whenever the sections are rearranged here or a section is added.
 */
#include "app/casecolumns.h"

#include "data/schema.h"
#include "data/settings.h"
#include "filtering/customsortfilterproxymodel.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int kDefaultWidth = 250;
// Only the starting width: one the user drags is kept in passageWidth_, not in the settings, so a
// new object begins at 420 again.
constexpr int kPassageWidth = 420;
// The third part of a stored entry, written by layout() and compared in applyLayout(). With
// another word here, columns already stored as hidden would come back shown.
const QLatin1String kHidden("oculta");

} // namespace

// header_ is bound once, here, so the table must keep the horizontal header it has at this point.
CaseColumns::CaseColumns(QTableView &table)
    : QObject(&table)
    , table_(table)
    , header_(*table.horizontalHeader())
    , passageWidth_(kPassageWidth)
{
    header_.setSectionsMovable(true);
    header_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&header_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { menuAt(pos)->popup(header_.mapToGlobal(pos)); });
    // Remembered at once (the settings are written to disk later, together): the window may
    // close right after.
    const auto changed = [this] {
        if (!applying_)
            remember();
    };
    connect(&header_, &QHeaderView::sectionMoved, this, changed);
    connect(&header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (applying_)
            return;
        if (logical == passageColumn())
            passageWidth_ = size; // kept while the column comes and goes with the query
        else
            remember();
    });
    // Only growth matters: a new section may be the passage column, which has to be moved to its
    // place. When sections go, the rest keep their order.
    connect(&header_, &QHeaderView::sectionCountChanged, this, [this](int before, int now) {
        if (now > before)
            placePassages();
    });
}

// The first loop sorts the sections by logical index. After each step the places up to visual are
// final, since a section is only ever fetched from further right: 2,0,1 becomes 0,2,1 and then
// 0,1,2.
void CaseColumns::showDefaults()
{
    applying_ = true;
    for (int visual = 0; visual < header_.count(); ++visual) {
        const int logical = header_.logicalIndex(visual);
        if (logical != visual)
            header_.moveSection(header_.visualIndex(visual), visual);
    }
    header_.setDefaultSectionSize(kDefaultWidth);
    for (const schema::ColumnInfo &column : schema::kColumns) {
        header_.resizeSection(column.index, kDefaultWidth);
        table_.setColumnHidden(column.index, !column.shown);
    }
    // Has to follow the loop, which gives this column the default width like the others.
    table_.resizeColumnToContents(schema::col::Fecha);
    applying_ = false;
    placePassages();
}

// The table must already hold its new model, because the connections and the sections are taken
// from it. Dropping the old connections first also keeps a second call with the same model from
// doubling them.
void CaseColumns::restore()
{
    // While the model changes its rows the header hides and shows its sections again: nothing
    // the user did, so nothing to remember. (Connected after the header, so these run after its
    // own slots.)
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = table_.model();
    if (model_) {
        // While this holds, the resize handler returns early, so the default width that the header
        // hands out cannot overwrite passageWidth_, from which release then restores the column.
        const auto hold = [this] { applying_ = true; };
        // The header gives a column that the source does not have (the passages) its default
        // width again after the rows change: it keeps the width it had.
        const auto release = [this] {
            applying_ = false;
            const int passages = passageColumn();
            if (passages >= 0 && header_.sectionSize(passages) != passageWidth_) {
                applying_ = true;
                header_.resizeSection(passages, passageWidth_);
                applying_ = false;
            }
        };
        connect(model_, &QAbstractItemModel::layoutAboutToBeChanged, this, hold);
        connect(model_, &QAbstractItemModel::layoutChanged, this, release);
        connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, hold);
        connect(model_, &QAbstractItemModel::modelReset, this, release);
        connect(model_, &QAbstractItemModel::columnsAboutToBeInserted, this, hold);
        connect(model_, &QAbstractItemModel::columnsInserted, this, release);
        connect(model_, &QAbstractItemModel::columnsAboutToBeRemoved, this, hold);
        connect(model_, &QAbstractItemModel::columnsRemoved, this, release);
    }
    showDefaults();
    // Comes after the defaults because the stored list may be empty or lack some columns; those
    // keep what showDefaults() gave them.
    applyLayout(settings::tableColumns.get());
}

void CaseColumns::reset()
{
    // showDefaults() works with applying_ up, so nothing is written back: the setting stays
    // forgotten until the user next changes a column.
    settings::tableColumns.forget();
    showDefaults();
}

QStringList CaseColumns::layout() const
{
    QStringList out;
    for (int visual = 0; visual < header_.count(); ++visual) {
        const int logical = header_.logicalIndex(visual);
        if (logical < 0 || logical >= schema::kColumnCount)
            continue; // "Fragmento" comes and goes with the query
        // The number is the logical index; the place is given by the position in the list alone. A
        // hidden section reports size 0, so column 5 is stored as "5:250" when shown and
        // "5:0:oculta" when hidden.
        QString entry = QStringLiteral("%1:%2").arg(logical).arg(header_.sectionSize(logical));
        if (header_.isSectionHidden(logical))
            entry += QLatin1Char(':') + kHidden;
        out << entry;
    }
    return out;
}

// Valid entries take the places 0, 1, 2 and so on, and columns not named slide behind them in
// their present order: with columns 0 to 3, the entries "2:100" and "0:80" give 2,0,1,3.
void CaseColumns::applyLayout(const QStringList &layout)
{
    if (header_.count() < schema::kColumnCount)
        return;
    applying_ = true;
    int place = 0;
    std::vector<bool> seen(schema::kColumnCount, false);
    for (const QString &entry : layout) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        bool ok = false, sized = false;
        // A missing part reads as an empty string, which is no number. So "7" alone still places
        // and shows column 7, at its default width, while "x:100" is skipped.
        const int logical = parts.value(0).toInt(&ok);
        const int width = parts.value(1).toInt(&sized);
        if (!ok || logical < 0 || logical >= schema::kColumnCount || seen[size_t(logical)])
            continue; // a setting written by hand, or by another version
        seen[size_t(logical)] = true;
        header_.moveSection(header_.visualIndex(logical), place++);
        // Hidden columns are stored with width 0; passing over it leaves the default width ready
        // for when the column is shown again.
        if (sized && width > 0)
            header_.resizeSection(logical, std::min(width, 4000));
        table_.setColumnHidden(logical, parts.value(2) == kHidden);
    }
    // Never every column hidden: the table would look empty.
    if (header_.hiddenSectionCount() >= header_.count())
        table_.setColumnHidden(schema::col::ID, false);
    applying_ = false;
    placePassages();
}

// With fewer sections than the schema has columns, as before a model is set, layout() would be cut
// short and replace the user's full arrangement.
void CaseColumns::remember()
{
    if (header_.count() >= schema::kColumnCount)
        settings::tableColumns.set(layout());
}

int CaseColumns::passageColumn() const
{
    const auto *proxy = qobject_cast<const CustomSortFilterProxyModel *>(table_.model());
    const int passages = proxy ? proxy->extraColumn() : -1;
    // An index for which the header has no section counts as no column, so callers can hand the
    // result straight to the header.
    return passages < header_.count() ? passages : -1;
}

void CaseColumns::placePassages()
{
    const int passages = passageColumn();
    if (passages < 0)
        return;
    // The former value is put back, not false, because this can run between hold and release, when
    // a model change adds the section.
    const bool was = applying_;
    applying_ = true;
    const int after = header_.visualIndex(schema::col::Caratula);
    const int from = header_.visualIndex(passages);
    // Taking a section out from the left shifts the others by one. With Caratula at 4, passages at
    // 28 go to 5; passages at 2 go to 4, as Caratula slides to 3.
    header_.moveSection(from, from > after ? after + 1 : after);
    header_.resizeSection(passages, passageWidth_);
    applying_ = was;
}

QMenu *CaseColumns::menuAt(const QPoint &)
{
    auto *menu = new QMenu(&header_);
    menu->setObjectName(QStringLiteral("menuColumnas"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Only the schema's columns are offered; the passage column has no entry, as the query decides
    // whether it is there.
    for (const schema::ColumnInfo &column : schema::kColumns) {
        QAction *action = menu->addAction(QString::fromUtf8(column.header));
        action->setObjectName(QStringLiteral("columna_%1").arg(column.index));
        action->setCheckable(true);
        action->setChecked(!header_.isSectionHidden(column.index));
        const int index = column.index;
        // Connected after setChecked(), so that showing the present state does not count as a
        // change.
        connect(action, &QAction::toggled, this, [this, index](bool shown) {
            // The last column shown stays: a table without columns shows nothing at all.
            if (!shown && header_.count() - header_.hiddenSectionCount() <= 1)
                return;
            table_.setColumnHidden(index, !shown);
            if (shown && header_.sectionSize(index) == 0)
                header_.resizeSection(index, kDefaultWidth);
            // Stored here, once visibility and width are both settled, as no handler listens for a
            // change of visibility as such.
            remember();
        });
    }
    menu->addSeparator();
    QAction *reset = menu->addAction(tr("Restablecer columnas"));
    reset->setObjectName(QStringLiteral("restablecerColumnasAction"));
    connect(reset, &QAction::triggered, this, &CaseColumns::reset);
    return menu;
}
