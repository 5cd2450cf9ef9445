#include "plot/figuresaver.h"
#include "data/diagnostics.h"

#include <QDir>
#include <QFileInfo>
#include <QSvgGenerator>
#include <qcustomplot.h>

namespace {

struct FormatInfo {
    FigureFormat format;
    const char *filter;
    QStringList extensions; // the first is added to a file named without one
    const char *rasterFormat; // for QImageWriter; nullptr for vector formats
};

const FormatInfo kFormats[] = {
    { FigureFormat::Png, "PNG (*.png)", { "png" }, "PNG" },
    { FigureFormat::Jpeg, "JPEG (*.jpg *.jpeg)", { "jpg", "jpeg" }, "JPG" },
    { FigureFormat::Bmp, "BMP (*.bmp)", { "bmp" }, "BMP" },
    { FigureFormat::Pdf, "PDF (*.pdf)", { "pdf" }, nullptr },
    { FigureFormat::Svg, "SVG (*.svg)", { "svg" }, nullptr },
};

const FormatInfo &infoOf(FigureFormat format)
{
    for (const FormatInfo &info : kFormats) {
        if (info.format == format)
            return info;
    }
    return kFormats[0];
}

void reportFailure(const QObject &canvas, const QString &path, const QString &reason)
{
    diagnostics::reportFailure(&canvas,
        QStringLiteral("no se pudo guardar la figura en \"%1\": %2")
            .arg(QDir::toNativeSeparators(path), reason));
}

bool writeSvg(QCustomPlot &canvas, const QString &path, int width, int height)
{
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setResolution(canvas.logicalDpiX()); // text keeps its size on screen
    QCPPainter painter;
    if (!painter.begin(&generator))
        return false;
    canvas.toPainter(&painter, width, height);
    return painter.end();
}

} // namespace

QStringList figureFilters()
{
    QStringList filters;
    for (const FormatInfo &info : kFormats)
        filters << QString::fromLatin1(info.filter);
    return filters;
}

QString filterExtension(const QString &filter)
{
    for (const FormatInfo &info : kFormats) {
        if (filter == QLatin1String(info.filter))
            return info.extensions.first();
    }
    return kFormats[0].extensions.first(); // no filter chosen: the default one
}

SaveTarget saveTarget(const QString &chosenPath, const QString &selectedFilter)
{
    QString suffix = QFileInfo(chosenPath).suffix().toLower();
    QString path = chosenPath;
    if (suffix.isEmpty()) {
        suffix = filterExtension(selectedFilter);
        path += QLatin1Char('.') + suffix;
    }
    for (const FormatInfo &info : kFormats) {
        if (info.extensions.contains(suffix))
            return { path, info.format };
    }
    return { path, std::nullopt };
}

bool saveFigure(QCustomPlot &canvas, const QString &path, FigureFormat format, double scale)
{
    const QFileInfo file(path);
    if (!file.absoluteDir().exists()) {
        reportFailure(canvas, path, QStringLiteral("la carpeta no existe"));
        return false;
    }
    // The size shown, passed explicitly: a canvas not shown yet has not taken it into its viewport.
    const int width = canvas.width();
    const int height = canvas.height();
    const FormatInfo &info = infoOf(format);
    bool written = false;
    if (info.rasterFormat)
        written = canvas.saveRastered(path, width, height, scale, info.rasterFormat);
    else if (format == FigureFormat::Pdf)
        written = canvas.savePdf(path, width, height);
    else
        written = writeSvg(canvas, path, width, height);
    if (!written)
        reportFailure(canvas, path, QStringLiteral("no se puede escribir el archivo"));
    return written;
}

bool saveFigureAs(QCustomPlot &canvas, const QString &chosenPath, const QString &selectedFilter)
{
    const SaveTarget target = saveTarget(chosenPath, selectedFilter);
    if (!target.format) {
        reportFailure(canvas, target.path,
            QStringLiteral("formato desconocido \".%1\" (se guarda en png, jpg, jpeg, "
                           "bmp, pdf o svg)")
                .arg(QFileInfo(target.path).suffix()));
        return false;
    }
    return saveFigure(canvas, target.path, *target.format);
}
