#include "app/appsetup.h"

#include "data/qtcompat.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>

void enableHighDpiScaling()
{
    qtcompat::enableHighDpiScaling();
}

bool installTranslations(QCoreApplication &app)
{
    // qt_es loads the catalogues of every Qt module that has one (qtbase_es among them).
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qt_es"), qtcompat::translationsPath())) {
        std::fprintf(stderr, "voranzev: aviso: no se encuentran las traducciones de Qt en %s\n",
            qPrintable(qtcompat::translationsPath()));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
