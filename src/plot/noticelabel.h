#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QLabel;

// The lines of text broken to at most width pixels in font, at white space (and inside a word
// wider than the line). With more lines than maxLines, the last line kept ends with "…" and
// holds as much of the rest as fits.
QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines);

// Makes a notice label wrap its text to the label's width, so that a long notice never widens
// its window. When the wrapped text is taller than the label may grow, the label shows the
// lines that fit, the last cut with "…"; its tool tip always holds the whole text. The label's
// text itself is left as it is.
void wrapNotice(QLabel &label);
