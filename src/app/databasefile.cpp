#include "app/databasefile.h"

#include "data/settingskeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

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

QString lastDatabase()
{
    // The user's settings, under the names that setApplicationIdentity gives.
    return QSettings().value(settingskeys::kLastDatabase).toString();
}

void rememberDatabase(const QString &path)
{
    QSettings().setValue(settingskeys::kLastDatabase, QFileInfo(path).absoluteFilePath());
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
    QStringList paths = QSettings().value(settingskeys::kRecentDatabases).toStringList();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kMost)
        paths.removeLast();
    QSettings().setValue(settingskeys::kRecentDatabases, paths);
}

QStringList existing()
{
    QSettings settings;
    QStringList paths = settings.value(settingskeys::kRecentDatabases).toStringList();
    // Only the eight newest are shown: a longer list (written by hand, or by anything but this
    // application) is trimmed in the settings instead of being looked at entry by entry.
    if (paths.size() > kMost) {
        paths.erase(paths.begin() + kMost, paths.end());
        settings.setValue(settingskeys::kRecentDatabases, paths);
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
    QSettings().remove(settingskeys::kRecentDatabases);
}

} // namespace recentfiles
