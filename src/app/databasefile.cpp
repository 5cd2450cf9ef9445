#include "app/databasefile.h"

#include "data/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {

const QString kDefaultDatabase = QStringLiteral("basededatos.db");

} // namespace

QString chooseDatabase(const QString &argument)
{
    if (!argument.isEmpty())
        return argument;
    if (QFileInfo::exists(kDefaultDatabase))
        return kDefaultDatabase;
    const QString last = lastDatabase();
    return last.isEmpty() ? kDefaultDatabase : last;
}

bool nothingToOpen(const QString &argument)
{
    return argument.isEmpty() && !QFileInfo::exists(kDefaultDatabase)
        && !QFileInfo(lastDatabase()).isFile();
}

QString lastDatabase()
{
    // The user's settings, under the names that setApplicationIdentity gives.
    return settings::lastDatabase.get();
}

void rememberDatabase(const QString &path)
{
    settings::lastDatabase.set(QFileInfo(path).absoluteFilePath());
    recentfiles::add(path);
}

QString startFolderFor(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return !path.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString askDatabaseFile(QWidget *parent, const QString &folder)
{
    QFileDialog dialog(
        parent, QCoreApplication::translate("databasefile", "Abrir base de datos"), folder);
    dialog.setObjectName(QStringLiteral("abrirBaseDeDatosDialog"));
    // The same dialog on every desktop, and one that cannot change the files it lists.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({ QCoreApplication::translate("databasefile",
                                "Bases de datos SQLite (*.db *.sqlite *.sqlite3 *.db3)"),
        QCoreApplication::translate("databasefile", "Todos los archivos (*)") });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

namespace recentfiles {

void add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = settings::recentDatabases.get();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kMost)
        paths.removeLast();
    settings::recentDatabases.set(paths);
}

QStringList existing()
{
    QStringList paths = settings::recentDatabases.get();
    // Only the eight newest are shown: a longer list (written by hand, or by anything but this
    // application) is trimmed in the settings instead of being looked at entry by entry.
    if (paths.size() > kMost) {
        paths.erase(paths.begin() + kMost, paths.end());
        settings::recentDatabases.set(paths);
    }
    QStringList out;
    for (const QString &path : std::as_const(paths)) {
        if (QFileInfo(path).isFile())
            out << path;
    }
    return out;
}

void clear()
{
    settings::recentDatabases.forget();
}

} // namespace recentfiles
