#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader learns of a window, through the toolkit's own accessibility bridge.
namespace accessibility {

// Every widget of window (itself included) that the user can act on (one that Tab reaches, or
// a button; a label says its own text and is left out) and that a person can see, whose accessible
// interface gives no name: "QLineEdit nroSentLineEdit". Empty when every control has one.
QStringList unnamedControls(QWidget &window);

// The accessible name, or description, of widget.
QString name(QWidget &widget);
QString description(QWidget &widget);

} // namespace accessibility
