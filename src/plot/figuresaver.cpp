#include "plot/figuresaver.h"
#include "data/diagnostics.h"
#include "data/filesafety.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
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

// The figure's file, drawn in memory: the file on disk is then written whole, checked, or not at
// all (see filesafety::writeFileAtomically).

bool drawSvg(QCustomPlot &canvas, QIODevice &out, int width, int height)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&out);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setResolution(canvas.logicalDpiX()); // text keeps its size on screen
    QCPPainter painter;
    if (!painter.begin(&generator))
        return false;
    canvas.toPainter(&painter, width, height);
    return painter.end();
}

// A page of width x height points, the canvas drawn on it as vectors at the screen's resolution.
bool drawPdf(QCustomPlot &canvas, QIODevice &out, int width, int height)
{
    QPdfWriter pdf(&out);
    pdf.setResolution(canvas.logicalDpiX());
    QPageLayout page(
        QPageSize(QSize(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    page.setMode(QPageLayout::FullPageMode);
    pdf.setPageLayout(page);
    QCPPainter painter;
    if (!painter.begin(&pdf))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setWindow(QRect(0, 0, width, height));
    canvas.toPainter(&painter, width, height);
    return painter.end();
}

bool drawRaster(
    QCustomPlot &canvas, QIODevice &out, int width, int height, double scale, const char *format)
{
    QImage image = canvas.toPixmap(width, height, scale).toImage();
    if (image.isNull())
        return false;
    const int dotsPerMeter = int(96 / 0.0254); // 96 dots per inch, as the canvas saves them
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QImageWriter writer(&out, format);
    return writer.write(image);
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
    // The size shown, passed explicitly: a canvas not shown yet has not taken it into its viewport.
    const int width = canvas.width();
    const int height = canvas.height();
    const FormatInfo &info = infoOf(format);
    try {
        filesafety::checkOutputTarget(path); // before drawing
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        bool drawn = false;
        if (info.rasterFormat)
            drawn = drawRaster(canvas, buffer, width, height, scale, info.rasterFormat);
        else if (format == FigureFormat::Pdf)
            drawn = drawPdf(canvas, buffer, width, height);
        else
            drawn = drawSvg(canvas, buffer, width, height);
        buffer.close();
        if (!drawn || bytes.isEmpty()) {
            reportFailure(canvas, path, QStringLiteral("no se pudo dibujar la figura"));
            return false;
        }
        filesafety::writeFileAtomically(path, bytes);
    } catch (const FileWriteError &e) {
        reportFailure(canvas, path, e.message());
        return false;
    }
    return true;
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
