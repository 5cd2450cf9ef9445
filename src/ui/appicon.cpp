/*
 * Decodes the icon file as a pixmap first, so a failed load leaves the icon null.
 */
#include "ui/appicon.h"

#include "data/resourcepath.h"

#include <QPixmap>

QIcon applicationIcon()
{
    const QPixmap pixmap(resource_path(QStringLiteral("Tarnelo.ico")));
    QIcon icon;
    if (!pixmap.isNull())
        icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    return icon;
}
