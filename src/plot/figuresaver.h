#pragma once

#include "data/provenance.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class QCustomPlot;

enum class FigureFormat { Png, Jpeg, Bmp, Pdf, Svg, Tiff };

// The save dialog's filters, PNG first; TIFF where the toolkit's image plugins write it.
QStringList figureFilters();
// The extension given to a file saved under a filter that names none.
QString filterExtension(const QString &filter);
// Whether a format is made of pixels (PNG, JPEG, BMP, TIFF), so that a resolution applies.
bool isRaster(FigureFormat format);
// Whether TIFF can be written here (the toolkit's image formats plugin).
bool tiffAvailable();

struct SaveTarget {
    QString path;
    std::optional<FigureFormat> format; // empty when the file's extension names no format we write
};

// The file and format of a save: an extension of the file wins over the chosen filter; a
// file without one gets the filter's.
SaveTarget saveTarget(const QString &chosenPath, const QString &selectedFilter);

// How a figure goes into a file. It is laid out at layout pixels of its canvas, each of which
// stands for 1/layoutDpi inch, so that its texts keep their size in points on the page; a raster
// image then has scale times those pixels, and says dpi dots per inch.
struct FigureGeometry {
    QSize layout;
    double layoutDpi = 0; // 0: as the canvas is shown (a PDF page a point per pixel)
    double scale = 1;
    double dpi = 96;
};

// The sizes a journal asks for: one column and two columns wide.
inline constexpr double kOneColumnCm = 8.4;
inline constexpr double kTwoColumnsCm = 17.4;
// The resolutions offered for raster images.
inline constexpr int kResolutions[] = { 150, 300, 600 };

// A figure of size centimetres at ppp dots per inch, for a canvas whose texts are sized at
// canvasDpi (PlotCanvas::dpi): laid out at the physical size, each inch canvasDpi pixels.
FigureGeometry physicalGeometry(const QSizeF &centimetres, int ppp, double canvasDpi);
// The physical size of a canvas of pixels shown at canvasDpi, in centimetres.
QSizeF shownCentimetres(const QSize &pixels, double canvasDpi);

// What a saved figure says of itself: PNG text chunks (Title, Description, Software, Source),
// SVG title and description, PDF title, subject, keywords and creator.
struct FigureMetadata {
    QString title; // the figure's name
    QString description; // the search in words
    QString software; // the application and its version
    QString source; // the database's SHA-256
    QStringList keywords; // of a PDF
};

// The metadata of a figure named title, from the provenance of its cases.
FigureMetadata figureMetadata(const QString &title, const Provenance &provenance);

// Writes the canvas to path at the size it is shown; a raster image has scale times its pixels.
// A failure is written to standard error, naming the file, and false is returned.
bool saveFigure(QCustomPlot &canvas, const QString &path, FigureFormat format, double scale = 1.0);
// The same with the geometry and metadata given.
bool saveFigure(QCustomPlot &canvas, const QString &path, FigureFormat format,
    const FigureGeometry &geometry, const FigureMetadata &metadata);

// Saves as the save dialog chose, reporting an unknown format like saveFigure's failures.
bool saveFigureAs(QCustomPlot &canvas, const QString &chosenPath, const QString &selectedFilter);
// The same with a geometry (by the chosen size; its layout empty: as shown) and metadata.
bool saveFigureAs(QCustomPlot &canvas, const QString &chosenPath, const QString &selectedFilter,
    const std::optional<FigureGeometry> &geometry, const FigureMetadata &metadata);

// A PDF that the toolkit wrote, with a subject and keywords added to its document information
// (the toolkit writes only a title and a creator): an incremental update after the file. The
// file as it was when it does not have the form expected.
QByteArray withPdfSubject(const QByteArray &pdf, const QString &subject, const QString &keywords);
