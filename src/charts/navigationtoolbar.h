#pragma once

#include <QToolBar>

class QAction;
class QCustomPlot;
class QLabel;

// The toolbar above a chart or table canvas: home, back, forward, pan, zoom, margins, edit,
// save, and the data coordinates under the mouse.
class NavigationToolbar : public QToolBar {
    Q_OBJECT
public:
    NavigationToolbar(QCustomPlot *canvas, QWidget *parent);

    QCustomPlot *canvas() const { return canvas_; }
    QAction *homeAction() const { return home_; }
    QAction *backAction() const { return back_; }
    QAction *forwardAction() const { return forward_; }
    QAction *panAction() const { return pan_; }
    QAction *zoomAction() const { return zoom_; }
    QAction *marginsAction() const { return margins_; }
    QAction *editAction() const { return edit_; }
    QAction *saveAction() const { return save_; }
    QLabel *coordinatesLabel() const { return coordinates_; }

private:
    QCustomPlot *canvas_;
    QAction *home_ = nullptr;
    QAction *back_ = nullptr;
    QAction *forward_ = nullptr;
    QAction *pan_ = nullptr;
    QAction *zoom_ = nullptr;
    QAction *margins_ = nullptr;
    QAction *edit_ = nullptr;
    QAction *save_ = nullptr;
    QLabel *coordinates_ = nullptr;
};
