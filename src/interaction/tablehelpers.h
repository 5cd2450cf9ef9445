#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

// Makes the standard copy key (Ctrl+C) of view run copy instead of the view's own copy, which
// takes only the current cell. Returns the object that does it (owned by view).
QObject *installCopyShortcut(QAbstractItemView &view, std::function<void()> copy);
