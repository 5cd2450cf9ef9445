/*
 * Fills the toolbar with text actions and a coordinates label in display order, and keeps pointers
 * to them for the accessors; no action is connected to the canvas here.
 */
#include "charts/navigationtoolbar.h"

#include <QLabel>
#include <qcustomplot.h>

NavigationToolbar::NavigationToolbar(QCustomPlot *canvas, QWidget *parent)
    : QToolBar(parent), canvas_(canvas)
{
    const auto add = [this](const QString &text, const QString &tip) {
        QAction *a = addAction(text);
        a->setToolTip(tip);
        return a;
    };
    home_ = add(tr("Inicio"), tr("Restablecer la vista original"));
    back_ = add(tr("Atrás"), tr("Vista anterior"));
    forward_ = add(tr("Adelante"), tr("Vista siguiente"));
    addSeparator();
    pan_ = add(tr("Desplazar"), tr("Desplazar con el botón izquierdo, ampliar con el derecho"));
    zoom_ = add(tr("Ampliar"), tr("Ampliar a un rectángulo"));
    // Checkable, so that these two can show a mode that stays on, while the other actions are
    // single presses.
    pan_->setCheckable(true);
    zoom_->setCheckable(true);
    addSeparator();
    margins_ = add(tr("Márgenes"), tr("Configurar márgenes"));
    edit_ = add(tr("Editar"), tr("Editar ejes y curvas"));
    save_ = add(tr("Guardar"), tr("Guardar la figura"));
    coordinates_ = new QLabel(this);
    // Expanding takes the width the actions leave, which pushes the right-aligned text to the
    // toolbar's far end.
    coordinates_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    coordinates_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addWidget(coordinates_);
}
