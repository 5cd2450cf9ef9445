#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QCustomPlot;

enum class FigureFormat { Png, Jpeg, Bmp, Pdf, Svg };

// The save dialog's filters, PNG first.
QStringList figureFilters();
// The extension given to a file saved under a filter that names none.
QString filterExtension(const QString &filter);

struct SaveTarget {
    QString path;
    std::optional<FigureFormat> format; // empty when the file's extension names no format we write
};

// The file and format of a save: an extension of the file wins over the chosen filter; a
// file without one gets the filter's.
SaveTarget saveTarget(const QString &chosenPath, const QString &selectedFilter);

// Writes the canvas to path at the size it is shown; a raster image has scale times its pixels.
// A failure is written to standard error, naming the file, and false is returned.
bool saveFigure(QCustomPlot &canvas, const QString &path, FigureFormat format, double scale = 1.0);

// Saves as the save dialog chose, reporting an unknown format like saveFigure's failures.
bool saveFigureAs(QCustomPlot &canvas, const QString &chosenPath, const QString &selectedFilter);
