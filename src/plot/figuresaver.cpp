/*
 * Writes a canvas to an image, PDF or SVG file. The chosen path and filter are resolved to a
 * format, the output target is checked, the figure is drawn into a memory buffer by one of three
 * functions, and the finished bytes go to disk in one step. A single format table drives filters,
 * extensions and the choice between raster and vector. Layout size and scale are separate: the
 * first sets how the figure is arranged, the second how many pixels each layout unit gets. PDF
 * description and keywords are added afterwards by appending to the finished document.
 */
#include "plot/figuresaver.h"
#include "data/diagnostics.h"
#include "data/filesafety.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <qcustomplot.h>

namespace {

struct FormatInfo {
    FigureFormat format;
    // Compared character for character with the selected filter in filterExtension, so the text
    // offered and the text looked up must be the same.
    const char *filter;
    QStringList extensions; // the first is added to a file named without one
    const char *rasterFormat; // for QImageWriter; nullptr for vector formats
};

// The order is that of the filters offered, and the first entry doubles as the fallback in infoOf
// and filterExtension.
const FormatInfo kFormats[] = {
    { FigureFormat::Png, "PNG (*.png)", { "png" }, "PNG" },
    { FigureFormat::Jpeg, "JPEG (*.jpg *.jpeg)", { "jpg", "jpeg" }, "JPG" },
    { FigureFormat::Bmp, "BMP (*.bmp)", { "bmp" }, "BMP" },
    { FigureFormat::Pdf, "PDF (*.pdf)", { "pdf" }, nullptr },
    { FigureFormat::Svg, "SVG (*.svg)", { "svg" }, nullptr },
    { FigureFormat::Tiff, "TIFF (*.tif *.tiff)", { "tif", "tiff" }, "TIFF" },
};

// The formats this build writes: TIFF only where the image plugin is there.
bool written(const FormatInfo &info)
{
    return info.format != FigureFormat::Tiff || tiffAvailable();
}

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

bool drawSvg(QCustomPlot &canvas, QIODevice &out, const FigureGeometry &g, const FigureMetadata &m)
{
    const int width = g.layout.width(), height = g.layout.height();
    QSvgGenerator generator;
    generator.setOutputDevice(&out);
    // Size and view box are equal, so one user unit is one layout pixel. The resolution turns that
    // into a physical size: 960 pixels at 96 dpi make 254 mm.
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    // The document's width and height in millimetres: the physical size chosen, or, as shown,
    // the screen's (text keeps its size on screen).
    generator.setResolution(g.layoutDpi > 0 ? qRound(g.layoutDpi) : canvas.logicalDpiX());
    generator.setTitle(m.title);
    QStringList description { m.description };
    if (!m.source.isEmpty())
        description << QStringLiteral("SHA-256 de la base de datos: ") + m.source;
    if (!m.software.isEmpty())
        description << m.software;
    // Drops an empty description, so the joined text does not open with a blank line.
    description.removeAll(QString());
    generator.setDescription(description.join(QLatin1Char('\n')));
    QCPPainter painter;
    if (!painter.begin(&generator))
        return false;
    canvas.toPainter(&painter, width, height);
    return painter.end();
}

// A page of the figure's size, the canvas drawn on it as vectors.
bool drawPdf(QCustomPlot &canvas, QIODevice &out, const FigureGeometry &g, const FigureMetadata &m)
{
    // At 96 dpi a pixel is 72 / 96 = 0.75 points, so a layout 960 pixels wide gives a page of 720
    // points, or 10 inches.
    const int width = g.layout.width(), height = g.layout.height();
    // As shown, a point per pixel; otherwise the physical size.
    const double points = g.layoutDpi > 0 ? 72.0 / g.layoutDpi : 1.0;
    // Drawn into a local array because withPdfSubject needs the complete document. The inner scope
    // ends the writer and its buffer before the bytes are used.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(canvas.logicalDpiX());
        if (!m.title.isEmpty())
            pdf.setTitle(m.title);
        if (!m.software.isEmpty())
            pdf.setCreator(m.software);
        // ExactMatch keeps the page from being snapped to a standard size close to it, and zero
        // margins leave the whole page to the figure.
        QPageLayout page(QPageSize(QSizeF(width * points, height * points), QPageSize::Point,
                             QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        page.setMode(QPageLayout::FullPageMode);
        pdf.setPageLayout(page);
        QCPPainter painter;
        if (!painter.begin(&pdf))
            return false;
        painter.setMode(QCPPainter::pmVectorized);
        // Maps layout pixels onto the page, whatever resolution the writer uses, so the canvas can
        // be drawn in its usual coordinates.
        painter.setWindow(QRect(0, 0, width, height));
        canvas.toPainter(&painter, width, height);
        if (!painter.end())
            return false;
    }
    const QString keywords = m.keywords.join(QStringLiteral("; "));
    if (!m.description.isEmpty() || !keywords.isEmpty())
        bytes = withPdfSubject(bytes, m.description, keywords);
    // A short write counts as a failure.
    return out.write(bytes) == bytes.size();
}

// Must be given a raster format: vector entries have a null writer name. saveFigure makes that
// choice through isRaster.
bool drawRaster(QCustomPlot &canvas, QIODevice &out, const FigureGeometry &g, FigureFormat format,
    const FigureMetadata &m)
{
    // The layout decides the arrangement and the scale multiplies the pixels, so a higher
    // resolution sharpens the figure without making its text relatively smaller.
    QImage image = canvas.toPixmap(g.layout.width(), g.layout.height(), g.scale).toImage();
    if (image.isNull())
        return false;
    // An inch is 0.0254 m, so 300 dpi is stored as 11811 dots per metre. This sets the physical
    // size a program reads from the file, not the number of pixels.
    const int dotsPerMeter = qRound(g.dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // PNG keeps them as text chunks under the keywords that PNG defines.
    const std::pair<const char *, QString> texts[] = { { "Title", m.title },
        { "Description", m.description }, { "Software", m.software }, { "Source", m.source } };
    for (const auto &[key, value] : texts) {
        if (!value.isEmpty())
            image.setText(QLatin1String(key), value);
    }
    QImageWriter writer(&out, infoOf(format).rasterFormat);
    if (format == FigureFormat::Tiff)
        writer.setCompression(1); // LZW
    return writer.write(image);
}

// A PDF name's string as UTF-16 with its byte-order mark, in hexadecimal: any text, no escapes.
QByteArray pdfText(const QString &text)
{
    // The length is explicit because the two bytes are data. Each UTF-16 unit follows with its
    // high byte first, so "é" gives <FEFF00E9>; characters outside the basic plane take two units.
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

} // namespace

bool isRaster(FigureFormat format)
{
    return infoOf(format).rasterFormat != nullptr;
}

bool tiffAvailable()
{
    // The plugin list is queried on the first call and the answer kept for the life of the
    // process.
    static const bool available = QImageWriter::supportedImageFormats().contains("tiff");
    return available;
}

// A width of 8.4 cm at 96 dpi is laid out as 317 pixels; at 300 ppp the scale is 3.125, which
// gives about 991 pixels in the file. canvasDpi must not be zero.
FigureGeometry physicalGeometry(const QSizeF &centimetres, int ppp, double canvasDpi)
{
    FigureGeometry g;
    g.layout = QSize(qRound(centimetres.width() / 2.54 * canvasDpi),
        qRound(centimetres.height() / 2.54 * canvasDpi));
    g.layoutDpi = canvasDpi;
    g.scale = ppp / canvasDpi;
    g.dpi = ppp;
    return g;
}

// The inverse of the layout computation in physicalGeometry, without rounding: 375 pixels at 96
// dpi are about 9.92 cm.
QSizeF shownCentimetres(const QSize &pixels, double canvasDpi)
{
    return QSizeF(pixels.width() / canvasDpi * 2.54, pixels.height() / canvasDpi * 2.54);
}

FigureMetadata figureMetadata(const QString &title, const Provenance &provenance)
{
    FigureMetadata m;
    m.title = title;
    // A figure whose cases are not known (no database) says no search.
    if (!provenance.databaseName.isEmpty() || !provenance.searchWords.isEmpty())
        m.description = provenance::searchOrAll(provenance.searchWords);
    m.software = provenance.application.isEmpty() ? QCoreApplication::applicationName()
            + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                                                  : provenance.application;
    m.source = provenance.sha256();
    m.keywords << QStringLiteral("Corte IDH") << provenance.databaseName;
    if (!m.source.isEmpty())
        m.keywords << QStringLiteral("SHA-256 ") + m.source;
    // Removes the database name when it is empty, so the joined keywords have no gap.
    m.keywords.removeAll(QString());
    return m;
}

// Makes a PDF incremental update: the original bytes stay untouched and a newer copy of the
// information object, a cross-reference section for it and a new trailer are appended. Readers
// start from the last trailer and so find the new copy first. If the expected structure is not
// found, the input is returned unchanged.
QByteArray withPdfSubject(const QByteArray &pdf, const QString &subject, const QString &keywords)
{
    // The last trailer, its information dictionary and the offset of the last cross-references.
    // One character per byte, NULs included: offsets agree.
    const QString text = QString::fromLatin1(pdf.constData(), pdf.size());
    const int trailerAt = text.lastIndexOf(QLatin1String("trailer"));
    const int startAt = text.lastIndexOf(QLatin1String("startxref"));
    // A document whose cross-references are kept in a stream has no such trailer and leaves here.
    if (trailerAt < 0 || startAt < trailerAt)
        return pdf;
    const QString trailer = text.mid(trailerAt, startAt - trailerAt);
    static const QRegularExpression infoRef(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R"));
    static const QRegularExpression prevXref(QStringLiteral("startxref\\s+(\\d+)"));
    const QRegularExpressionMatch info = infoRef.match(trailer);
    const QRegularExpressionMatch prev = prevXref.match(text, startAt);
    // The first opening and the last closing mark delimit the outer dictionary, even with others
    // nested inside.
    const int open = trailer.indexOf(QLatin1String("<<"));
    const int close = trailer.lastIndexOf(QLatin1String(">>"));
    if (!info.hasMatch() || !prev.hasMatch() || open < 0 || close < open)
        return pdf;
    // The leading whitespace or start of text keeps object 12 from matching inside "112 0 obj".
    // The match ends just after the opening marks, where the entries begin.
    const QRegularExpression objectStart(
        QStringLiteral("(?:^|\\s)%1\\s+%2\\s+obj\\s*<<").arg(info.captured(1), info.captured(2)));
    const QRegularExpressionMatch object = objectStart.match(text);
    if (!object.hasMatch())
        return pdf;
    const int end = text.indexOf(QLatin1String("endobj"), object.capturedEnd());
    // Searches backwards from endobj, so the closing marks found are those of the whole dictionary
    // and not of a nested one.
    const int dictionaryEnd = end < 0 ? -1 : text.lastIndexOf(QLatin1String(">>"), end);
    if (dictionaryEnd < object.capturedEnd())
        return pdf;

    // The same dictionary with the two entries more, as a new version of the same object.
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    // Counts the line break that may have been added, since the cross-reference entry must point
    // at the object's first digit.
    const qint64 objectOffset = pdf.size() + update.size();
    update += QStringLiteral("%1 %2 obj\n<<").arg(info.captured(1), info.captured(2)).toLatin1();
    update += pdf.mid(object.capturedEnd(), dictionaryEnd - object.capturedEnd());
    if (!subject.isEmpty())
        update += "\n/Subject " + pdfText(subject);
    if (!keywords.isEmpty())
        update += "\n/Keywords " + pdfText(keywords);
    update += "\n>>\nendobj\n";
    // Taken here, with the object complete and the section not yet begun, because startxref has to
    // hold the position of the word xref.
    const qint64 xrefOffset = pdf.size() + update.size();
    // The section covers this one object. An entry must be exactly 20 bytes, hence the padding and
    // the space before the line break: offset 4321 gives "0000004321 00000 n " and a newline.
    update += "xref\n" + info.captured(1).toLatin1() + " 1\n"
        + QByteArray::number(objectOffset).rightJustified(10, '0') + ' '
        + info.captured(2).toLatin1().rightJustified(5, '0') + " n \n";
    // The trailer as it was, pointing back at the cross-references before.
    update += "trailer\n<<" + trailer.mid(open + 2, close - open - 2).toLatin1() + "\n/Prev "
        + prev.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefOffset)
        + "\n%%EOF\n";
    return pdf + update;
}

QStringList figureFilters()
{
    QStringList filters;
    for (const FormatInfo &info : kFormats) {
        if (written(info))
            filters << QString::fromLatin1(info.filter);
    }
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

// A typed extension wins over the filter: "mapa.SVG" is an SVG whatever the filter says and keeps
// its spelling, while "mapa" with the PDF filter becomes "mapa.pdf". An unknown extension, or TIFF
// without its plugin, gives the path with no format.
SaveTarget saveTarget(const QString &chosenPath, const QString &selectedFilter)
{
    QString suffix = QFileInfo(chosenPath).suffix().toLower();
    QString path = chosenPath;
    if (suffix.isEmpty()) {
        suffix = filterExtension(selectedFilter);
        path += QLatin1Char('.') + suffix;
    }
    for (const FormatInfo &info : kFormats) {
        if (info.extensions.contains(suffix) && written(info))
            return { path, info.format };
    }
    return { path, std::nullopt };
}

bool saveFigure(QCustomPlot &canvas, const QString &path, FigureFormat format, double scale)
{
    // The size shown, passed explicitly: a canvas not shown yet has not taken it into its viewport.
    FigureGeometry geometry;
    geometry.layout = canvas.size();
    geometry.scale = scale;
    return saveFigure(canvas, path, format, geometry, FigureMetadata());
}

// Returns false after reporting the reason, both for a failed drawing and for a FileWriteError;
// other exceptions pass through to the caller.
bool saveFigure(QCustomPlot &canvas, const QString &path, FigureFormat format,
    const FigureGeometry &geometry, const FigureMetadata &metadata)
{
    try {
        filesafety::checkOutputTarget(path); // before drawing
        if (!written(infoOf(format)))
            throw FileWriteError(QStringLiteral("esta instalación no escribe TIFF (falta el "
                                                "complemento de formatos de imagen de Qt)"));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        bool drawn = false;
        if (isRaster(format))
            drawn = drawRaster(canvas, buffer, geometry, format, metadata);
        else if (format == FigureFormat::Pdf)
            drawn = drawPdf(canvas, buffer, geometry, metadata);
        else
            drawn = drawSvg(canvas, buffer, geometry, metadata);
        buffer.close();
        // Checked before the disk is touched, so a failed drawing leaves a file already at that
        // path as it was.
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
    return saveFigureAs(canvas, chosenPath, selectedFilter, std::nullopt, FigureMetadata());
}

bool saveFigureAs(QCustomPlot &canvas, const QString &chosenPath, const QString &selectedFilter,
    const std::optional<FigureGeometry> &geometry, const FigureMetadata &metadata)
{
    const SaveTarget target = saveTarget(chosenPath, selectedFilter);
    // Reported here because saveFigure needs a definite format. The message lists the TIFF
    // extensions only where they can be written.
    if (!target.format) {
        reportFailure(canvas, target.path,
            QStringLiteral("formato desconocido \".%1\" (se guarda en png, jpg, jpeg, "
                           "bmp, %2pdf o svg)")
                .arg(QFileInfo(target.path).suffix(),
                    tiffAvailable() ? QStringLiteral("tif, tiff, ") : QString()));
        return false;
    }
    FigureGeometry g = geometry.value_or(FigureGeometry());
    // Covers both a call without geometry and one whose layout is empty, using the canvas's
    // current size.
    if (g.layout.isEmpty())
        g.layout = canvas.size();
    return saveFigure(canvas, target.path, *target.format, g, metadata);
}
