#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

// The few calls that Qt 5 and Qt 6 spell differently.
namespace qtcompat {

// The directory of Qt's own translations (qt_es.qm and the catalogues it loads).
inline QString translationsPath()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

// Widgets scaled to the screen's pixel density. Qt 6 always scales; Qt 5 must be told before
// the application object exists.
inline void enableHighDpiScaling()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}

} // namespace qtcompat
