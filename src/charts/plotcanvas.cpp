#include "charts/plotcanvas.h"

#include <cmath>

PlotCanvas::PlotCanvas(QWidget *parent, double width, double height, double dpi)
    : QCustomPlot(nullptr), // the canvas gets its parent when a layout takes it
      figureSize_(static_cast<int>(std::lround(width * dpi)),
                  static_cast<int>(std::lround(height * dpi))),
      dpi_(dpi)
{
    Q_UNUSED(parent)
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resize(figureSize_);
}

QSize PlotCanvas::sizeHint() const
{
    return figureSize_;
}
