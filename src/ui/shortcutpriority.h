#pragma once

#include <QObject>

class QWidget;

// Lets a window shortcut win over a widget that would take the same keys for itself (a line
// edit reads Ctrl+K as "delete to the end of the line" on some desktops, Ctrl+E as "go to the
// end"): installed on the widget, it never sees them as its own.
class ShortcutPriority : public QObject {
public:
    ShortcutPriority(Qt::Key key, Qt::KeyboardModifiers modifiers, QObject *parent);

    // Installs a filter for key and modifiers on each widget.
    static void install(Qt::Key key, Qt::KeyboardModifiers modifiers,
        const QList<QWidget *> &widgets, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::Key key_;
    Qt::KeyboardModifiers modifiers_;
};
