#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFontMetricsF;

// A label broken into lines of at most width code points. Tabs and line breaks count as
// spaces; words are separated at runs of white space and after a hyphen between two letters
// ("Estado-parte" breaks after "Estado-"). Each line takes as many whole words as fit. A word
// longer than width is never cut across lines (nobody reads "Comisión I / nteramerica / na"):
// it stands alone on its line, whole. White space is dropped at the end of every line and at
// the start of every line but the first. The lines are joined with "\n"; an empty or
// all-space text gives the empty text.
QString wrapLabel(const QString &text, int width);

// The same breaking, with the room of a line measured by measure (pixels, say) instead of
// code points: the lines, none wider than width unless it holds a single word.
QStringList wrapLines(
    const QString &text, double width, const std::function<double(const QString &)> &measure);

// Text broken with wrapLines into lines at most width pixels wide in metrics; a single word
// still wider than width is shortened with "…". Lines are joined with "\n".
QString wrapToPixels(const QString &text, double width, const QFontMetricsF &metrics);

// Each line of text (lines joined with "\n") that is wider than width pixels in metrics,
// shortened with "…".
QString elideLines(const QString &text, double width, const QFontMetricsF &metrics);
