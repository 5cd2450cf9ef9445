/*
 * Filters the ShortcutOverride event, by which Qt asks the focused widget whether it wants a key
 * before shortcuts are tried.
 */
#include "ui/shortcutpriority.h"

#include <QKeyEvent>
#include <QWidget>

ShortcutPriority::ShortcutPriority(Qt::Key key, Qt::KeyboardModifiers modifiers, QObject *parent)
    : QObject(parent)
    , key_(key)
    , modifiers_(modifiers)
{
}

void ShortcutPriority::install(
    Qt::Key key, Qt::KeyboardModifiers modifiers, const QList<QWidget *> &widgets, QObject *parent)
{
    auto *priority = new ShortcutPriority(key, modifiers, parent);
    for (QWidget *widget : widgets)
        widget->installEventFilter(priority);
}

bool ShortcutPriority::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *keys = static_cast<QKeyEvent *>(event);
    // True keeps the question from the widget, so it cannot claim the key. The keypad bit is
    // ignored; other modifiers must match exactly.
    return keys->key() == key_ && (keys->modifiers() & ~Qt::KeypadModifier) == modifiers_;
}
