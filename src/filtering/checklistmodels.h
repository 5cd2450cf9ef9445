#pragma once

#include <QStringList>

class QStandardItemModel;

// Operations on a checklist model: a one-column QStandardItemModel of checkable text items.

// Empties to and appends a clone of every entry of from (text, check state, flags); returns to.
QStandardItemModel *copyItemModel(const QStandardItemModel *from, QStandardItemModel *to);
// Checks every unchecked entry / unchecks every checked entry, in list order.
void selectAllList(QStandardItemModel *model);
void deSelectAllList(QStandardItemModel *model);
// The texts of the checked entries, in list order.
QStringList checkedEntries(const QStandardItemModel &model);
// The texts of the checked entries, sorted by code point.
QStringList getListofDifferentElements(const QStandardItemModel &model);
