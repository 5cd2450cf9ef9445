/*
 * Joins the case table to the session it follows: follow() swaps in the session's model and sets
 * up delegate, columns and selection around it. The context menu, the copy shortcut, a
 * double-click and Return or Enter then lead to the copying methods or to openRecord(). These
 * reach the cases through session(), which throws while there is none, and they do so inside
 * diagnostics::runAction. Row numbers taken from the view are used as rows of the session's proxy,
 * so view and session must change together, as they do in follow().
 */
#include "app/casetablecontroller.h"

#include "app/casecelldelegate.h"
#include "app/casecolumns.h"
#include "data/diagnostics.h"
#include "data/schema.h"
#include "data/tsv.h"
#include "filtering/casesession.h"
#include "filtering/selectionkeeper.h"
#include "interaction/caserecord.h"
#include "interaction/contextmenu.h"
#include "interaction/tablecopy.h"
#include "interaction/tablehelpers.h"
#include "ui/keyboardorder.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>

namespace {

// How long a message that an action was done stays in the status bar.
constexpr int kSaidTimeout = 8000;

// Return or Enter on the case table opens the record of its current case, as a double-click
// does; the table has no use of its own for these keys (it edits nothing).
class EnterOpensRecord : public QObject {
public:
    EnterOpensRecord(QAbstractItemView &view, CaseTableController &table)
        : QObject(&table)
        , view_(view)
        , table_(table)
    {
    }

protected:
    // Returning true uses the key up; on false the view handles it as usual. Enter on the numeric
    // keypad carries KeypadModifier, so that one is masked out, while Ctrl+Return or Shift+Return
    // is left to the view.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &view_ || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
            || !view_.currentIndex().isValid())
            return false;
        table_.openRecord(view_.currentIndex());
        return true;
    }

private:
    QAbstractItemView &view_;
    CaseTableController &table_;
};

} // namespace

CaseTableController::CaseTableController(QTableView &table, QClipboard &clipboard, QStatusBar &bar)
    : QObject(&table)
    , table_(table)
    , clipboard_(clipboard)
    , bar_(bar)
{
    table.setContextMenuPolicy(Qt::CustomContextMenu);
    table.setAccessibleName(tr("Casos"));
    // The corner button selects every cell; a screen reader says so.
    if (auto *corner = table.findChild<QAbstractButton *>())
        corner->setAccessibleName(tr("Seleccionar todas las celdas"));
    keyboard::leaveWithTab(table);
    // Created before any follow(), which calls restore() on it, and before columns() can be asked
    // for it.
    columns_ = new CaseColumns(table);
    connect(
        &table, &QWidget::customContextMenuRequested, this, &CaseTableController::showContextMenu);
    connect(&table, &QAbstractItemView::doubleClicked, this, &CaseTableController::openRecord);
    table.installEventFilter(new EnterOpensRecord(table, *this));
    // The shortcut copies the tab-separated table, like the menu's third entry, not the plain text
    // of the first.
    installCopyShortcut(table, [this] { copyTable(); });
}

// Null only drops the menu and the session: the view's model is not touched here, and copying or
// opening a record then ends in the error from session().
void CaseTableController::follow(CaseSession *session)
{
    session_ = session;
    delete menu_; // its actions copy from the rows of the old cases
    if (!session)
        return;
    // Fetched before setModel(), after which the view no longer gives access to it.
    QItemSelectionModel *oldSelection = table_.selectionModel();
    table_.setModel(session->viewModel());
    delete oldSelection; // the view made its own for the new model and keeps no old one
    table_.setItemDelegate(new CaseCellDelegate(&table_));
    // Needs the new model in place, since the column layout is applied to the sections that the
    // model brings.
    columns_->restore();
    // Takes the selection model that setModel() has just made, so it cannot be moved above that
    // call.
    new SelectionKeeper(session->proxy(), *table_.selectionModel());
}

// The pointer empties itself when the session is destroyed, so a session that has gone gives the
// same error as one never set.
CaseSession &CaseTableController::session() const
{
    if (!session_)
        throw Error(QStringLiteral("los casos aún no se han leído"));
    return *session_;
}

void CaseTableController::showContextMenu(const QPoint &pos)
{
    if (menu_)
        menu_->deleteLater(); // an earlier request's menu is never reused
    // pos is captured by value: popup() returns at once, and the entry runs after this function
    // has ended.
    QVector<MenuEntry> entries { { tr("Copiar Texto"), [this] { copyCells(); } },
        { tr("Copiar Cita"), [this, pos] { copyCitation(pos); } },
        { tr("Copiar Texto como Tabla"), [this] { copyTable(); } } };
    entries << moreEntries_;
    menu_ = buildContextMenu(table_.window(), entries);
    menu_->popup(QCursor::pos());
}

// Shows from the next menu on. The entries outlast a change of session, so run should look up the
// current cases when it is called and not hold on to earlier ones.
void CaseTableController::addMenuEntry(const QString &text, std::function<void()> run)
{
    moreEntries_.push_back({ text, std::move(run) });
}

void CaseTableController::copy(const QString &text, const QString &said)
{
    // Returns before the message too, so the status bar does not announce a copy that did not
    // happen.
    if (text.isEmpty())
        return;
    clipboard_.setText(text);
    bar_.showMessage(said, kSaidTimeout);
}

void CaseTableController::copyCells()
{
    // The text is complete before copy() is entered, so an error while it is being made leaves the
    // clipboard as it was.
    diagnostics::runAction(&table_, QStringLiteral("no se pudo copiar"), [&] {
        copy(copyText(session().proxy(), shownSelectedIndexes(table_)),
            tr("Texto de las celdas copiado al portapapeles"));
    });
}

void CaseTableController::copyTable()
{
    diagnostics::runAction(&table_, QStringLiteral("no se pudo copiar"), [&] {
        copy(writeTsv(copyTableRows(session().proxy(), shownSelectedIndexes(table_))),
            tr("Tabla copiada al portapapeles como texto separado por tabulaciones"));
    });
}

void CaseTableController::copyCitation(const QPoint &pos)
{
    diagnostics::runAction(&table_, QStringLiteral("no se pudo copiar la cita"), [&] {
        // The case is the one under pos, whatever is selected. Below the last row rowAt() gives
        // -1, which is handed on as it is.
        copy(citationText(session().proxy(), table_.rowAt(pos.y())),
            tr("Cita copiada al portapapeles"));
    });
}

void CaseTableController::openRecord(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    diagnostics::runAction(&table_, QString(), [&] {
        const CustomSortFilterProxyModel &cases = session().proxy();
        // Checked before the row serves as a subscript into shownRows(), which does no range check
        // of its own.
        if (index.row() < cases.rowCount())
            openCaseRecord(table_.window(), cases, cases.shownRows()[size_t(index.row())],
                clipboard_, session().textQuery().shownTerms());
    });
}
