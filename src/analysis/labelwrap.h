#pragma once

#include <QString>

// A tick label broken into lines of at most width code points. Tabs and line breaks count
// as spaces; words are separated at runs of white space and after a hyphen between two
// letters ("Estado-parte" breaks after "Estado-"). Each line takes as many whole words as
// fit; a word longer than width is cut, its first part filling the rest of the line. White
// space is dropped at the end of every line and at the start of every line but the first.
// The lines are joined with "\n"; an empty or all-space text gives the empty text.
QString wrapLabel(const QString &text, int width);
