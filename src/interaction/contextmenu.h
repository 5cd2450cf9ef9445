#pragma once

#include <QModelIndexList>
#include <QString>
#include <QVector>

#include <functional>

class QMenu;
class QTableView;
class QWidget;

// One entry of a context menu: its text and what choosing it does.
struct MenuEntry {
    QString text;
    std::function<void()> run;
};

// A new menu owned by parent, with one action per entry in the given order. The actions
// belong to the menu, so deleting the menu releases them too.
QMenu *buildContextMenu(QWidget *parent, const QVector<MenuEntry> &entries);

// The selected cells that view shows, in the order of its selection model. Selecting a whole
// row selects its hidden columns as well; those cells are left out, as the view's own
// (protected) selectedIndexes does.
QModelIndexList shownSelectedIndexes(const QTableView &view);
