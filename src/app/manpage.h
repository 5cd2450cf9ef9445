#pragma once

#include <QString>

// The manual page voranzev(1), in Spanish and in the man(7) language, made from the same table of
// options as --help (commandline.h), so that the two cannot disagree. version is the one that
// --version says; date the release's, as YYYY-MM-DD.
QString manualPage(const QString &version, const QString &date);

// A text as roff reads it in a line of running text: its backslashes, its hyphens (which would
// otherwise be typeset as hyphens, not as the minus signs of options) and a leading period or
// apostrophe escaped, and every character beyond ASCII written as \[uXXXX], which every
// formatter reads whatever the encoding it assumes.
QString roffText(const QString &text);
