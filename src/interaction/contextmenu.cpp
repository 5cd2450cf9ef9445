/*
 * Builds popup menus from text-and-callback pairs, running each choice through
 * diagnostics::runAction, and narrows a table's selection to its unhidden cells.
 */
#include "interaction/contextmenu.h"

#include "data/diagnostics.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

QMenu *buildContextMenu(QWidget *parent, const QVector<MenuEntry> &entries)
{
    auto *menu = new QMenu(parent);
    for (const MenuEntry &entry : entries) {
        auto *action = new QAction(entry.text, menu);
        // The lambda copies the callback and text, since entries may be gone when the user
        // chooses.
        QObject::connect(
            action, &QAction::triggered, menu, [parent, run = entry.run, text = entry.text] {
                diagnostics::runAction(
                    parent, QStringLiteral("no se pudo completar \"%1\"").arg(text), run);
            });
        menu->addAction(action);
    }
    return menu;
}

QModelIndexList shownSelectedIndexes(const QTableView &view)
{
    QModelIndexList shown;
    // A view without a model has no selection model yet: the result is empty.
    if (!view.selectionModel())
        return shown;
    for (const QModelIndex &index : view.selectionModel()->selectedIndexes()) {
        // Hidden flags are kept by row and column number, which only fit cells directly under the
        // view's root.
        if (index.parent() == view.rootIndex() && !view.isRowHidden(index.row())
            && !view.isColumnHidden(index.column()))
            shown.append(index);
    }
    return shown;
}
