#pragma once

#include <QString>

// The directory that holds the application's data files (icons, font, JSON definitions):
// the installed data directory beside the executable (<prefix>/bin/../share/voranzev), or,
// when there is none, the current working directory at the time of the call.
QString resourceDirectory();

// The resource directory joined with a bare file name. Nothing checks that the file exists.
QString resource_path(const QString &name);

// Makes every later lookup use dir (tests give each run its own resource directory);
// an empty dir restores the normal rule.
void setResourceDirectoryOverride(const QString &dir);
