#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Which database file the application opens, and the one it remembers.

// The database named on the command line; without one, basededatos.db in the working directory
// when it exists there; otherwise the last database opened successfully; and when there is none,
// basededatos.db again, whose absence is then the diagnostic.
QString chooseDatabase(const QString &argument);

// Whether a start with the command line's argument has no database to open: none named, no
// basededatos.db in the working directory, and no last database that is still a file. Such a
// first start greets the user instead of failing.
bool nothingToOpen(const QString &argument);

// The absolute path of the last database opened successfully (in the user's settings), or empty.
QString lastDatabase();
// Remembers path, made absolute, as the last database opened successfully, and puts it first
// among the recent ones.
void rememberDatabase(const QString &path);

// The folder where a file dialog for a database starts: the folder of path when it exists,
// else the user's home folder.
QString startFolderFor(const QString &path);

// Lets the user pick an existing file (SQLite files first) in a modal dialog over parent,
// starting in folder; the dialog never creates, renames or deletes anything. Returns the chosen
// path, or an empty text when the user cancelled.
QString askDatabaseFile(QWidget *parent, const QString &folder);

// The recently opened databases, the newest first, kept in the user's settings.
namespace recentfiles {

inline constexpr int kMost = 8;

// Puts path (made absolute) first, once, and keeps the eight newest.
void add(const QString &path);
// The remembered databases that still exist, the newest first.
QStringList existing();
void clear();

} // namespace recentfiles
