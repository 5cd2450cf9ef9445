#pragma once

#include <qcustomplot.h>

// A figure's title, centred above the plot area: a title wider than the canvas is wrapped at
// its words onto as many lines as it needs (a single word still too wide is shortened with
// "…"), rather than cut at both ends. Its text stays as it was given.
class FigureTitle : public QCPTextElement {
    Q_OBJECT
public:
    FigureTitle(QCustomPlot *plot, const QString &text, const QFont &font);

    // The text as drawn for the canvas's present width.
    QString shownText() const;

protected:
    void draw(QCPPainter *painter) override;
    QSize minimumOuterSizeHint() const override;
    QSize maximumOuterSizeHint() const override;
};
