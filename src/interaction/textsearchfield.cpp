/*
 * Shows the state of one search field through its own widget properties, keeping no state here.
 * markQuery() sets the palette, tool tip and accessible description anew on each call, so calls
 * may come in any order and repeat freely. What lasts between calls is the warning sign, a child
 * of the field that is found again by name. showIndexing() changes only the enabled state and the
 * placeholder.
 */
#include "interaction/textsearchfield.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

namespace textfield {

namespace {

QString tr(const char *text)
{
    return QApplication::translate("textfield", text);
}

const char *const kWarningName = "consultaNoValidaAction";

// Created on first use and owned by field; later calls find the same action, so repeated errors do
// not add a second icon.
QAction *warning(QLineEdit &field)
{
    auto *action = field.findChild<QAction *>(QLatin1String(kWarningName));
    if (!action) {
        action = new QAction(
            field.style()->standardIcon(QStyle::SP_MessageBoxWarning), QString(), &field);
        action->setObjectName(QLatin1String(kWarningName));
        field.addAction(action, QLineEdit::TrailingPosition);
    }
    return action;
}

} // namespace

QString help()
{
    return tr("Busca en todas las columnas de cada caso (menos ID, Fecha y Year), sin distinguir "
              "mayúsculas ni tildes: «peru» encuentra «Perú».\n"
              "dignidad tortura — los casos que tienen las dos palabras, en cualquier columna\n"
              "\"vida digna\" — estas palabras seguidas y en este orden, en una misma columna\n"
              "dign* — cualquier palabra que empiece así: dignidad, digno…\n"
              "tortura OR desaparición — una palabra u otra\n"
              "-militar, -\"pena de muerte\" — los casos que no lo tienen\n"
              "(tortura OR desaparición) -militar — los paréntesis agrupan\n"
              "Ctrl+F lleva a este campo; Ctrl+K abre la concordancia; F1, el lenguaje de búsqueda "
              "en la guía de uso.");
}

QString invalidMessage(const QString &error)
{
    return tr("Consulta no válida: %1").arg(error);
}

void markQuery(QLineEdit &field, const QString &error)
{
    const bool invalid = !error.isEmpty();
    QAction *sign = warning(field);
    sign->setVisible(invalid);
    sign->setToolTip(invalid ? invalidMessage(error) : QString());
    // Starts from the parent's palette, since the field's own may still carry the tint of an
    // earlier error; this is how an empty error clears it.
    QPalette palette = field.parentWidget() ? field.parentWidget()->palette() : QPalette();
    if (invalid) {
        palette.setColor(QPalette::Base, QColor(0xfd, 0xe2, 0xe2));
        palette.setColor(QPalette::Text, QColor(0x5f, 0x0b, 0x0b));
    }
    field.setPalette(palette);
    field.setToolTip(invalid ? invalidMessage(error) + QStringLiteral("\n\n") + help() : help());
    field.setAccessibleDescription(invalid ? invalidMessage(error) : QString());
}

void showIndexing(QLineEdit &field, bool indexing)
{
    field.setEnabled(!indexing);
    // A placeholder shows only in an empty field, so a query already typed stays visible.
    field.setPlaceholderText(indexing ? tr("Indexando el texto…") : tr("Buscar en todo el texto"));
}

} // namespace textfield
