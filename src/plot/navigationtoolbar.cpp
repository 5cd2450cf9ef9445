/*
 * Turns toolbar buttons and mouse drags into view changes on a QCustomPlot canvas, and keeps the
 * views so that they can be stepped through. A press in pan or zoom mode starts the history before
 * anything moves, the moves change the view, and the release records the result; recording into an
 * empty history does nothing, so that order matters. Left drags in pan mode are the canvas's own
 * work, while right-button scaling and the zoom rectangle are handled here. Editing the figure
 * goes through the same history; changing margins, saving and copying do not.
 */
#include "plot/navigationtoolbar.h"

#include "plot/figureeditdialog.h"
#include "plot/figurename.h"
#include "plot/figuresaver.h"
#include "plot/figuresaveoptions.h"
#include "plot/marginsdialog.h"
#include "data/diagnostics.h"
#include "data/settings.h"
#include "ui/filechooser.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>
#include <qcustomplot.h>

namespace {

// A zoom rectangle narrower or lower than this is taken for a slip of the hand.
constexpr int kMinimumZoomPixels = 5;

// Checks the count first because QCustomPlot writes a debug message when asked for an axis that
// does not exist; callers get null instead.
QCPAxis *firstAxis(QCPAxisRect *rect, QCPAxis::AxisType type)
{
    return rect->axisCount(type) > 0 ? rect->axis(type) : nullptr;
}

} // namespace

NavigationToolbar::NavigationToolbar(QCustomPlot *canvas, QWidget *parent)
    : QToolBar(parent)
    , canvas_(canvas)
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
    pan_->setCheckable(true);
    zoom_->setCheckable(true);
    addSeparator();
    margins_ = add(tr("Márgenes"), tr("Configurar márgenes"));
    edit_ = add(tr("Editar"), tr("Editar ejes y curvas"));
    save_ = add(tr("Guardar"), tr("Guardar la figura"));
    copyImage_ = add(tr("Copiar imagen"), tr("Copiar la figura al portapapeles como imagen"));
    coordinates_ = new QLabel(this);
    // The label takes the width that the buttons leave, which with the right alignment puts the
    // coordinates at the far end.
    coordinates_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    coordinates_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coordinatesItem_ = addWidget(coordinates_);

    // ExclusiveOptional lets the checked mode be clicked off again, so at most one of the two is
    // on. Switching from one to the other toggles both actions and runs applyMouseMode twice,
    // which does no harm because it reads the checked states afresh.
    auto *modes = new QActionGroup(this);
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    modes->addAction(pan_);
    modes->addAction(zoom_);
    connect(pan_, &QAction::toggled, this, &NavigationToolbar::applyMouseMode);
    connect(zoom_, &QAction::toggled, this, &NavigationToolbar::applyMouseMode);

    connect(home_, &QAction::triggered, this, [this] {
        // Home may be pressed before any drag, so the history is started here for home() to have a
        // view to give.
        startHistory();
        showView(history_.home());
    });
    connect(back_, &QAction::triggered, this, [this] { showView(history_.back()); });
    connect(forward_, &QAction::triggered, this, [this] { showView(history_.forward()); });
    connect(margins_, &QAction::triggered, this, &NavigationToolbar::editMargins);
    connect(edit_, &QAction::triggered, this, &NavigationToolbar::editFigure);
    connect(save_, &QAction::triggered, this, [this] {
        diagnostics::runAction(this, QStringLiteral("no se pudo guardar la figura"),
            [this] { saveFigureWithDialog(); });
    });
    connect(copyImage_, &QAction::triggered, this, [this] {
        diagnostics::runAction(this, QStringLiteral("no se pudo copiar la figura como imagen"),
            [this] { copyImage(); });
    });

    // The canvas tells of presses, moves and releases before it acts on them itself.
    connect(canvas_, &QCustomPlot::mousePress, this, &NavigationToolbar::mousePressed);
    connect(canvas_, &QCustomPlot::mouseMove, this, &NavigationToolbar::mouseMoved);
    connect(canvas_, &QCustomPlot::mouseRelease, this, &NavigationToolbar::mouseReleased);
    canvas_->setMouseTracking(true); // coordinates also while no button is held
    canvas_->installEventFilter(this);

    // Nothing is checked yet, so this turns the canvas's own dragging off until a mode is chosen.
    applyMouseMode();
    updateHistoryActions();
}

// Defined here, where PlotAreaMargins is a complete type, as deleting it through its smart pointer
// requires.
NavigationToolbar::~NavigationToolbar() = default;

QAction *NavigationToolbar::addFigureAction(const QString &text, const QString &toolTip)
{
    auto *action = new QAction(text, this);
    action->setToolTip(toolTip);
    insertAction(coordinatesItem_, action); // the coordinates stay at the right end
    return action;
}

// QCustomPlot has no signal for the pointer leaving it, hence the filter. The event is only
// watched and goes on to the canvas as usual.
bool NavigationToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == canvas_ && event->type() == QEvent::Leave)
        coordinates_->clear();
    return QToolBar::eventFilter(watched, event);
}

// Pan drags the view with the left button and scales it with the right one; zoom draws a
// rectangle (the canvas's selection rectangle, which then owns every drag); with neither, the
// mouse leaves the view alone.
void NavigationToolbar::applyMouseMode()
{
    // A right-button drag under way ends when the mode changes; otherwise later moves would go on
    // scaling from its stored ranges.
    scaleDrag_.reset();
    canvas_->setInteraction(QCP::iRangeDrag, pan_->isChecked());
    // Off in both modes, so the mouse wheel does not scale the axes; QCPAxisRect::zoom, used for
    // the rectangle, works without this interaction.
    canvas_->setInteraction(QCP::iRangeZoom, false);
    canvas_->setSelectionRectMode(zoom_->isChecked() ? QCP::srmZoom : QCP::srmNone);
}

void NavigationToolbar::mousePressed(QMouseEvent *event)
{
    if (!pan_->isChecked() && !zoom_->isChecked())
        return;
    // Has to come before the drag changes a range, or the view to return to would already be a
    // moved one.
    startHistory();
    if (!pan_->isChecked() || event->button() != Qt::RightButton)
        return;
    QCPAxisRect *rect = canvas_->axisRectAt(event->pos());
    if (!rect)
        return;
    // Records the state at the press: the three lists run in parallel, so one index gives an axis,
    // its range and the coordinate under the pointer. mouseMoved computes each step from these
    // values.
    ScaleDrag drag { event->pos(), rect->size(), {}, {}, {} };
    for (const Qt::Orientation orientation : { Qt::Horizontal, Qt::Vertical }) {
        // A direction in which the axis rect does not allow dragging is not scaled either.
        if (!rect->rangeDrag().testFlag(orientation))
            continue;
        const int pixel = orientation == Qt::Horizontal ? event->pos().x() : event->pos().y();
        for (QCPAxis *axis : rect->rangeDragAxes(orientation)) {
            drag.axes.append(axis);
            drag.ranges.append(axis->range());
            drag.centres.append(axis->pixelToCoord(pixel));
        }
    }
    scaleDrag_ = drag;
}

void NavigationToolbar::mouseMoved(QMouseEvent *event)
{
    showCoordinates(event->pos());
    if (!scaleDrag_ || !(event->buttons() & Qt::RightButton))
        return;
    // Dragging right or up by the plot area's width or height zooms in tenfold; left or down,
    // out; always about the point where the drag began.
    const QPoint moved = event->pos() - scaleDrag_->start;
    // The exponent is a share of the plot area, with max guarding against division by zero. The
    // signs differ because pixel y grows downwards: right and up both give a negative exponent. In
    // an area 400 pixels wide, 200 to the right gives -0.5 and a factor of about 0.32, so a linear
    // range 0 to 10 centred on 5 becomes about 3.4 to 6.6.
    const double dx = -double(moved.x()) / std::max(1, scaleDrag_->plotArea.width());
    const double dy = double(moved.y()) / std::max(1, scaleDrag_->plotArea.height());
    for (int i = 0; i < scaleDrag_->axes.size(); ++i) {
        QCPAxis *axis = scaleDrag_->axes.at(i);
        if (!axis)
            continue;
        // Goes back to the range at the press before scaling, since the factor covers the whole
        // drag; without this the factors of successive moves would multiply.
        axis->setRange(scaleDrag_->ranges.at(i));
        axis->scaleRange(std::pow(10.0, axis->orientation() == Qt::Horizontal ? dx : dy),
            scaleDrag_->centres.at(i));
    }
    // Queued, so that several moves arriving before the event loop runs again share one redraw.
    canvas_->replot(QCustomPlot::rpQueuedReplot);
}

void NavigationToolbar::mouseReleased(QMouseEvent *event)
{
    if (zoom_->isChecked()) {
        zoomToRectangle(event);
    } else if (pan_->isChecked()) {
        if (event->button() == Qt::RightButton)
            scaleDrag_.reset();
        // Runs for whichever button is released: the canvas's left drag and the scaling above have
        // both set the axis ranges by now.
        recordView();
    }
}

// Ends a zoom drag. The canvas signals the release before finishing its selection rectangle, so
// cancelling it here keeps the canvas from zooming as well.
void NavigationToolbar::zoomToRectangle(QMouseEvent *event)
{
    QCPSelectionRect *selection = canvas_->selectionRect();
    if (!selection || !selection->isActive())
        return;
    // The rectangle keeps the press point as its top left even when dragged up or left, which is
    // why it is normalized before zooming.
    const QPoint start = selection->rect().topLeft();
    const QPoint end = event->pos();
    // The canvas would zoom to any rectangle on its own; it is done here, where small ones are
    // ignored.
    selection->cancel();
    QCPAxisRect *rect = canvas_->axisRectAt(start);
    // Both sides must reach the minimum: 4 by 100 pixels is ignored, 5 by 5 zooms.
    if (rect && std::abs(end.x() - start.x()) >= kMinimumZoomPixels
        && std::abs(end.y() - start.y()) >= kMinimumZoomPixels) {
        QList<QCPAxis *> axes = rect->rangeZoomAxes(Qt::Horizontal);
        axes << rect->rangeZoomAxes(Qt::Vertical);
        axes.removeAll(nullptr);
        rect->zoom(QRectF(start, end).normalized(), axes);
    }
    canvas_->replot(); // also takes the rectangle away
    recordView();
}

// Reads the first bottom and left axes of the main axis rect; outside its plot area, or without
// either axis, the label is emptied. Values have six significant digits, so 1234567 shows as
// 1.23457e+06.
void NavigationToolbar::showCoordinates(const QPoint &pos)
{
    QCPAxisRect *rect = canvas_->axisRectCount() > 0 ? canvas_->axisRect() : nullptr;
    QCPAxis *x = rect ? firstAxis(rect, QCPAxis::atBottom) : nullptr;
    QCPAxis *y = rect ? firstAxis(rect, QCPAxis::atLeft) : nullptr;
    if (!x || !y || !rect->rect().contains(pos)) {
        coordinates_->clear();
        return;
    }
    coordinates_->setText(QStringLiteral("x=%1  y=%2")
                              .arg(QString::number(x->pixelToCoord(pos.x()), 'g', 6),
                                  QString::number(y->pixelToCoord(pos.y()), 'g', 6)));
}

// The first view is the one the canvas was drawn with, taken when the user first moves it.
void NavigationToolbar::startHistory()
{
    history_.start(captureView(*canvas_));
    updateHistoryActions();
}

// Called after a change. With an empty history there is no earlier view to go back to, so nothing
// is stored.
void NavigationToolbar::recordView()
{
    if (history_.isEmpty())
        return;
    history_.push(captureView(*canvas_));
    updateHistoryActions();
}

// Shows a view taken from the history without recording it, so stepping back and forward adds no
// entries.
void NavigationToolbar::showView(const PlotView &view)
{
    applyView(view);
    canvas_->replot();
    updateHistoryActions();
}

void NavigationToolbar::updateHistoryActions()
{
    back_->setEnabled(history_.canGoBack());
    forward_->setEnabled(history_.canGoForward());
}

// The PlotAreaMargins object outlives the dialog on purpose: it reapplies the chosen fractions
// after each layout of the canvas, so they hold when the window is resized.
void NavigationToolbar::editMargins()
{
    if (!plotAreaMargins_) // made at first use, so that reset returns to the chart's margins
        plotAreaMargins_ = std::make_unique<PlotAreaMargins>(canvas_);
    if (!plotAreaMargins_->hasPlotArea()) {
        diagnostics::reportFailure(
            this, QStringLiteral("el lienzo no tiene un área de gráfico con márgenes"));
        // PlotAreaMargins looks for an axis rect only when constructed, so it is dropped to let
        // the next request look again.
        plotAreaMargins_.reset();
        return;
    }
    MarginsDialog dialog(*plotAreaMargins_, this);
    dialog.exec();
}

void NavigationToolbar::editFigure()
{
    // Taken before the dialog opens, so the view from before the edits can be restored; the edited
    // view is recorded only if the dialog is accepted.
    startHistory();
    FigureEditDialog dialog(canvas_, this);
    if (dialog.exec() == QDialog::Accepted)
        recordView();
}

// An empty path means there is no saved file to announce, so no message is shown. Without a
// provenance function, the metadata gets a default Provenance.
void NavigationToolbar::saveFigureWithDialog()
{
    const QString path = saveFigureWithChooser(this, *canvas_, figureFileName(figureName_),
        settings::kFiguresPurpose,
        [this] { return figureMetadata(figureName_, provenance_ ? provenance_() : Provenance()); });
    if (!path.isEmpty())
        diagnostics::tell(this, tr("Figura guardada en «%1»").arg(QDir::toNativeSeparators(path)));
}

void NavigationToolbar::copyImage()
{
    // The figure as shown, at the canvas's size, for pasting into a document.
    const QPixmap image = canvas_->toPixmap(canvas_->width(), canvas_->height());
    if (image.isNull()) {
        diagnostics::reportFailure(this, QStringLiteral("no se pudo copiar la figura como imagen"));
        return;
    }
    QApplication::clipboard()->setImage(image.toImage());
    diagnostics::tell(this, tr("Imagen copiada al portapapeles"));
}
