#pragma once

#include "plot/figuresaver.h"

#include <QGroupBox>
#include <QSize>
#include <QSizeF>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

// The size and resolution of a figure to save, in the save dialog below its own controls:
// "Como en pantalla", one or two journal columns (as high as the figure shown is, in
// proportion) or a size in centimetres, and for raster formats 150, 300 or 600 dots per inch.
// The figure is then laid out at that physical size. The last choice is remembered.
class FigureSaveOptions : public QGroupBox {
    Q_OBJECT
public:
    enum Size { AsShown, OneColumn, TwoColumns, Custom };

    // shown: the canvas's pixels on screen; canvasDpi: the resolution its texts are sized at.
    FigureSaveOptions(const QSize &shown, double canvasDpi, QWidget *parent = nullptr);

    // Follows the save dialog's filter: the resolution applies to raster formats only.
    void setFilter(const QString &filter);
    QSizeF centimetres() const;
    int ppp() const;
    FigureGeometry geometry() const;
    // Keeps the choice for the next save.
    void remember() const;

    QComboBox *sizeChoice() const { return size_; }
    QDoubleSpinBox *widthBox() const { return width_; }
    QDoubleSpinBox *heightBox() const { return height_; }
    QComboBox *resolutionChoice() const { return resolution_; }
    QLabel *summary() const { return summary_; }

private:
    void update();

    QSize shown_;
    double canvasDpi_;
    bool raster_ = true;
    QComboBox *size_;
    QDoubleSpinBox *width_;
    QDoubleSpinBox *height_;
    QComboBox *resolution_;
    QLabel *summary_;
};

// "Guardar" of a figure: asks for a file with the size and resolution in the dialog and writes
// the canvas there, with metadata() as its metadata. Returns the file written, or an empty text
// when the user cancelled or the saving failed (which is reported).
QString saveFigureWithChooser(QWidget *parent, QCustomPlot &canvas, const QString &baseName,
    const QString &purpose, const std::function<FigureMetadata()> &metadata);
