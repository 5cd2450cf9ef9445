#pragma once

#include "data/provenance.h"
#include "plot/viewhistory.h"

#include <QToolBar>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMouseEvent;
class PlotAreaMargins;

// The toolbar above a chart or table canvas: home, back, forward, pan, zoom, margins, edit,
// save, copy as an image, and the data coordinates under the mouse.
class NavigationToolbar : public QToolBar {
    Q_OBJECT
public:
    NavigationToolbar(QCustomPlot *canvas, QWidget *parent);
    ~NavigationToolbar() override;

    QCustomPlot *canvas() const { return canvas_; }
    QAction *homeAction() const { return home_; }
    QAction *backAction() const { return back_; }
    QAction *forwardAction() const { return forward_; }
    QAction *panAction() const { return pan_; }
    QAction *zoomAction() const { return zoom_; }
    QAction *marginsAction() const { return margins_; }
    QAction *editAction() const { return edit_; }
    QAction *saveAction() const { return save_; }
    QAction *copyImageAction() const { return copyImage_; }
    QLabel *coordinatesLabel() const { return coordinates_; }

    // The name of the figure's kind, from which "Guardar" proposes a file name.
    void setFigureName(const QString &name) { figureName_ = name; }
    QString figureName() const { return figureName_; }

    // Where the figure's cases came from, which a saved figure says in its metadata.
    void setProvenance(ProvenanceSource provenance) { provenance_ = std::move(provenance); }

    // Adds an action of the window that shows the canvas, after the toolbar's own ones.
    QAction *addFigureAction(const QString &text, const QString &toolTip);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A right-button drag in pan mode: the ranges it started from and the point it scales about.
    struct ScaleDrag {
        QPoint start;
        QSize plotArea;
        QVector<QPointer<QCPAxis>> axes;
        QVector<QCPRange> ranges;
        QVector<double> centres;
    };

    void applyMouseMode();
    void mousePressed(QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);
    void zoomToRectangle(QMouseEvent *event);
    void showCoordinates(const QPoint &pos);

    void startHistory();
    void recordView();
    void showView(const PlotView &view);
    void updateHistoryActions();

    void editMargins();
    void editFigure();
    void saveFigureWithDialog();
    void copyImage();

    QCustomPlot *canvas_;
    QString figureName_;
    ProvenanceSource provenance_;
    QAction *home_ = nullptr;
    QAction *back_ = nullptr;
    QAction *forward_ = nullptr;
    QAction *pan_ = nullptr;
    QAction *zoom_ = nullptr;
    QAction *margins_ = nullptr;
    QAction *edit_ = nullptr;
    QAction *save_ = nullptr;
    QAction *copyImage_ = nullptr;
    QLabel *coordinates_ = nullptr;
    QAction *coordinatesItem_ = nullptr; // the label's place in the toolbar

    ViewHistory history_;
    std::optional<ScaleDrag> scaleDrag_;
    std::unique_ptr<PlotAreaMargins> plotAreaMargins_;
};
