/*
 * Finds the directory of the data files anew at each call, so a changed override or working
 * directory takes effect at the next lookup.
 */
#include "data/resourcepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

static QString &overrideDir()
{
    static QString dir;
    return dir;
}

void setResourceDirectoryOverride(const QString &dir)
{
    overrideDir() = dir;
}

QString resourceDirectory()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    // applicationDirPath() needs a live application object; without one, the installed directory
    // is passed over.
    if (QCoreApplication::instance()) {
        const QString installed = QDir(QCoreApplication::applicationDirPath())
                                      .absoluteFilePath(QStringLiteral("../" VORANZEV_DATA_SUBDIR));
        if (QFileInfo(installed).isDir())
            return QDir::cleanPath(installed);
    }
    return QDir::currentPath();
}

QString resource_path(const QString &name)
{
    return QDir::toNativeSeparators(resourceDirectory() + QLatin1Char('/') + name);
}
