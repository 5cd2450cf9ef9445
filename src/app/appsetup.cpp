#include "app/appsetup.h"

#include "data/diagnostics.h"
#include "data/qtcompat.h"

#include <QCoreApplication>
#include <QTranslator>

void enableHighDpiScaling()
{
    qtcompat::enableHighDpiScaling();
}

bool installTranslations(QCoreApplication &app)
{
    // qt_es loads the catalogues of every Qt module that has one (qtbase_es among them).
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qt_es"), qtcompat::translationsPath())) {
        diagnostics::writeLine(
            QStringLiteral("aviso: no se encuentran las traducciones de Qt en %1")
                .arg(qtcompat::translationsPath()));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
