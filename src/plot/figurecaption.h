#pragma once

#include <QString>

class QCustomPlot;

// A line of text above a figure's plot area that says what the figure shows. It is part of the
// figure, so a saved or copied image carries it too, and it wraps to the figure's width.
// Setting an empty text removes it.
void setFigureCaption(QCustomPlot &canvas, const QString &text);

// The caption of the figure, empty without one.
QString figureCaption(const QCustomPlot &canvas);
