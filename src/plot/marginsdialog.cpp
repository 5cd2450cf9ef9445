#include "plot/marginsdialog.h"

#include "ui_marginsdialog.h"

#include <QSignalBlocker>
#include <cmath>

namespace {

// The plot area never shrinks below this fraction of the canvas in either direction.
constexpr double kMinimumExtent = 0.01;

// How far each edge of inner lies inside the same edge of outer.
QMargins insets(const QRect &inner, const QRect &outer)
{
    return { inner.x() - outer.x(), inner.y() - outer.y(),
        outer.x() + outer.width() - inner.x() - inner.width(),
        outer.y() + outer.height() - inner.y() - inner.height() };
}

int toPixels(double fraction, int length)
{
    return static_cast<int>(std::lround(fraction * length));
}

// Where a plot area lies in a canvas's viewport, as fractions.
MarginFractions fractionsOfPlotArea(const QRect &plotArea, const QRect &viewport)
{
    if (viewport.width() <= 0 || viewport.height() <= 0)
        return {};
    const QMargins d = insets(plotArea, viewport);
    const double w = viewport.width();
    const double h = viewport.height();
    return { d.left() / w, d.right() / w, d.top() / h, d.bottom() / h };
}

// The margins inside a layout cell (outerRect) that put its plot area at the given fractions
// of the viewport. The cell may lie inside the canvas (under a title row, for instance).
QMargins marginsForFractions(
    const MarginFractions &f, const QRect &outerRect, const QRect &viewport)
{
    const QMargins cell = insets(outerRect, viewport);
    const int w = viewport.width();
    const int h = viewport.height();
    return { std::max(toPixels(f.left, w) - cell.left(), 0),
        std::max(toPixels(f.top, h) - cell.top(), 0),
        std::max(toPixels(f.right, w) - cell.right(), 0),
        std::max(toPixels(f.bottom, h) - cell.bottom(), 0) };
}

} // namespace

PlotAreaMargins::PlotAreaMargins(QCustomPlot *canvas, QObject *parent)
    : QObject(parent)
    , canvas_(canvas)
{
    if (canvas_->axisRectCount() == 0)
        return;
    rect_ = canvas_->axisRect();
    automaticSides_ = rect_->autoMargins();
    margins_ = rect_->margins();
    minimumMargins_ = rect_->minimumMargins();
    // The cells are only known once the canvas is laid out, at every replot and export.
    connect(canvas_, &QCustomPlot::afterLayout, this, &PlotAreaMargins::placePlotArea);
}

MarginFractions PlotAreaMargins::current() const
{
    if (!rect_)
        return {};
    canvas_->replot();
    return fractionsOfPlotArea(rect_->rect(), canvas_->viewport());
}

void PlotAreaMargins::setFractions(const MarginFractions &fractions)
{
    if (!rect_)
        return;
    fixed_ = fractions;
    rect_->setAutoMargins(QCP::msNone);
    canvas_->replot();
}

void PlotAreaMargins::reset()
{
    if (!rect_)
        return;
    fixed_.reset();
    rect_->setAutoMargins(automaticSides_);
    rect_->setMinimumMargins(minimumMargins_);
    rect_->setMargins(margins_);
    canvas_->replot();
}

void PlotAreaMargins::placePlotArea()
{
    if (!fixed_ || !rect_)
        return;
    rect_->setMargins(marginsForFractions(*fixed_, rect_->outerRect(), canvas_->viewport()));
    // The layout pass is over: lay out what sits inside the plot area (the legend) again.
    rect_->update(QCPLayoutElement::upLayout);
}

MarginsDialog::MarginsDialog(PlotAreaMargins &margins, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::MarginsDialog>())
    , margins_(margins)
{
    ui->setupUi(this);
    showFractions(margins_.current());
    for (QDoubleSpinBox *spin : { ui->leftSpin, ui->rightSpin, ui->topSpin, ui->bottomSpin }) {
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MarginsDialog::applyFractions);
    }
    connect(ui->resetButton, &QPushButton::clicked, this, [this] {
        margins_.reset();
        showFractions(margins_.current());
    });
    connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

MarginsDialog::~MarginsDialog() = default;

void MarginsDialog::showFractions(const MarginFractions &fractions)
{
    const QSignalBlocker blockLeft(ui->leftSpin);
    const QSignalBlocker blockRight(ui->rightSpin);
    const QSignalBlocker blockTop(ui->topSpin);
    const QSignalBlocker blockBottom(ui->bottomSpin);
    for (QDoubleSpinBox *spin : { ui->leftSpin, ui->rightSpin, ui->topSpin, ui->bottomSpin })
        spin->setMaximum(1);
    ui->leftSpin->setValue(fractions.left);
    ui->rightSpin->setValue(fractions.right);
    ui->topSpin->setValue(fractions.top);
    ui->bottomSpin->setValue(fractions.bottom);
    limitOpposites();
}

void MarginsDialog::applyFractions()
{
    limitOpposites();
    margins_.setFractions({ ui->leftSpin->value(), ui->rightSpin->value(), ui->topSpin->value(),
        ui->bottomSpin->value() });
}

// Opposite margins leave room for the plot area.
void MarginsDialog::limitOpposites()
{
    const auto limit = [](QDoubleSpinBox *a, QDoubleSpinBox *b) {
        a->setMaximum(std::max(0.0, 1 - kMinimumExtent - b->value()));
        b->setMaximum(std::max(0.0, 1 - kMinimumExtent - a->value()));
    };
    limit(ui->leftSpin, ui->rightSpin);
    limit(ui->topSpin, ui->bottomSpin);
}
