#pragma once

#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <memory>
#include <optional>
#include <qcustomplot.h>

namespace Ui {
class MarginsDialog;
}

// Distances of the plot area from the canvas's edges, as fractions of the canvas's width
// (left, right) and height (top, bottom).
struct MarginFractions {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// Keeps the plot area of a canvas's main axis rect at chosen fractions of the canvas, also
// when the canvas changes size, or gives it back the margins it had when this was made.
class PlotAreaMargins : public QObject {
    Q_OBJECT
public:
    explicit PlotAreaMargins(QCustomPlot *canvas, QObject *parent = nullptr);

    bool hasPlotArea() const { return !rect_.isNull(); }
    // The plot area's present place, after laying the canvas out.
    MarginFractions current() const;
    void setFractions(const MarginFractions &fractions);
    void reset();

private:
    void placePlotArea();

    QCustomPlot *canvas_;
    QPointer<QCPAxisRect> rect_;
    QCP::MarginSides automaticSides_ = QCP::msAll;
    QMargins margins_;
    QMargins minimumMargins_;
    std::optional<MarginFractions> fixed_;
};

// The four margins of the plot area, applied while they are edited.
class MarginsDialog : public QDialog {
    Q_OBJECT
public:
    MarginsDialog(PlotAreaMargins &margins, QWidget *parent);
    ~MarginsDialog() override;

private:
    void showFractions(const MarginFractions &fractions);
    void applyFractions();
    void limitOpposites();

    std::unique_ptr<Ui::MarginsDialog> ui;
    PlotAreaMargins &margins_;
};
