#include "support/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QWidget>

namespace accessibility {

namespace {

QString text(QWidget &widget, QAccessible::Text kind)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&widget);
    return iface ? iface->text(kind) : QString();
}

bool actsOn(const QWidget &widget)
{
    // A label, even one whose text can be selected, says its text: it is no control to name.
    if (qobject_cast<const QLabel *>(&widget))
        return false;
    return (widget.focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton *>(&widget);
}

} // namespace

QString name(QWidget &widget)
{
    return text(widget, QAccessible::Name);
}

QString description(QWidget &widget)
{
    return text(widget, QAccessible::Description);
}

QStringList unnamedControls(QWidget &window)
{
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    QStringList unnamed;
    for (QWidget *widget : widgets) {
        // Only what a person can see: a hidden page, a closed popup, a part of a control that
        // speaks for it (a combo box's own line edit) is not a control of its own.
        if (!widget->isVisibleTo(&window) || !widget->isEnabled() || widget->focusProxy()
            || !actsOn(*widget))
            continue;
        if (name(*widget).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }
    return unnamed;
}

} // namespace accessibility
