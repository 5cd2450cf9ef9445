// The navigation toolbar over a small chart drawn here: view history, pan and zoom with the
// mouse, coordinates, the margins and edit dialogs, and saving the figure in every format.
#include "plot/figurename.h"
#include "plot/figuresaver.h"
#include "plot/figuresaveoptions.h"
#include "plot/navigationtoolbar.h"
#include "plot/plotcanvas.h"
#include "support/fixture.h"
#include "support/readback.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QtTest>
#include <qcustomplot.h>

#include <cstdio>
#include <functional>

namespace {

// A shown window holding a toolbar over a 400 x 300 canvas with a line and bars over the
// years 2000 to 2010.
struct Figure {
    // Held by value, and the canvas and toolbar become its children, so leaving a test's scope
    // destroys all three. Pointers taken from a Figure must not outlive it.
    QWidget window;
    QCustomPlot *canvas;
    NavigationToolbar *toolbar;
    QCPGraph *line;
    QCPBars *bars;

    // The counts are year % 7 + 1, so 2000 gives 6, 2001 gives 7 and 2002 starts again at 1. They
    // stay within 1 to 7 and fit the y range of 0 to 8, while 1999 to 2011 leaves a free year at
    // each end for the bars at the edges.
    Figure()
    {
        auto *layout = new QVBoxLayout(&window);
        // Made without a parent: adding it to the layout below hands it to the window. The toolbar
        // needs the canvas pointer, so the canvas has to come first.
        canvas = new QCustomPlot;
        canvas->setFixedSize(400, 300);
        toolbar = new NavigationToolbar(canvas, &window);
        layout->addWidget(toolbar);
        layout->addWidget(canvas);
        QVector<double> years, counts;
        for (int year = 2000; year <= 2010; ++year) {
            years << year;
            counts << (year % 7) + 1;
        }
        bars = new QCPBars(canvas->xAxis, canvas->yAxis);
        bars->setData(years, counts);
        bars->setWidth(0.8);
        bars->setBrush(QColor("#1f77b4"));
        line = canvas->addGraph();
        line->setData(years, counts);
        line->setName(QStringLiteral("Casos"));
        line->setPen(QPen(QColor("#0000ff")));
        line->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 6));
        // The ranges are set after the toolbar has been built, and historyOfZooms expects the home
        // action to return to them. The toolbar must therefore not take the range it finds at
        // construction as the home view.
        canvas->xAxis->setRange(1999, 2011);
        canvas->yAxis->setRange(0, 8);
        window.show();
        // Inside a constructor a failing QVERIFY only returns from the constructor. The test using
        // the Figure is already marked failed but goes on running with it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // This replot lays out the axis rect, so that plotArea() and the pixel conversions used by
        // the tests describe the window as it now stands.
        canvas->replot();
    }

    QCPAxis *x() const { return canvas->xAxis; }
    QCPAxis *y() const { return canvas->yAxis; }
    QRect plotArea() const { return canvas->axisRect()->rect(); }
    // A point of the plot area at fractions of its width and height.
    QPoint at(double fx, double fy) const
    {
        const QRect r = plotArea();
        // The product is truncated to a whole pixel. Fractions must stay below 1: at exactly 1 the
        // point falls one pixel past the right or bottom edge, because QRect::right() is left() +
        // width() - 1.
        return { r.left() + int(fx * r.width()), r.top() + int(fy * r.height()) };
    }
    // Delivers the event at once and directly to the canvas, so its effects can be checked on the
    // next line. button is the one that changed and held is the state after the change, which is
    // why drag passes no button for moves and no held button for the release.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, pos, canvas->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, from, button, button);
        // Multiplying before dividing keeps the rounding out of the end point: the fourth step is
        // exactly to. A drag of 3 pixels visits offsets 1, 2, 2 and 3. Having several moves also
        // shows whether a gesture is recorded once or once per move.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, button);
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
};

// A range packed in a QPointF, lower limit in x() and upper in y(), whichever axis it came from.
// One QCOMPARE then covers both limits, and a shift of the whole range is a plain subtraction.
QPointF span(const QCPAxis *axis)
{
    return { axis->range().lower, axis->range().upper };
}

// The range a zoom rectangle between two pixels should give. The ends are sorted because y pixels
// grow downwards while values grow upwards, and because a rectangle may be drawn in either
// direction. It converts with the axis's current range, so call it before the drag that changes
// that range.
QPointF pixelSpan(const QCPAxis *axis, int from, int to)
{
    const double a = axis->pixelToCoord(from);
    const double b = axis->pixelToCoord(to);
    return { std::min(a, b), std::max(a, b) };
}

// Runs drive on the modal dialog that the next call opens; drive must close it.
void whenModal(std::function<void(QWidget *)> drive)
{
    // A zero timer fires once an event loop runs, which here is the one the modal dialog starts.
    // So this must be called before the action is triggered, and trigger() returns after drive has
    // closed the dialog. That also keeps captures by reference valid, since the caller's locals
    // are still alive.
    QTimer::singleShot(0, [drive] { drive(QApplication::activeModalWidget()); });
}

// Looks for the control inside its group first, because names repeat between groups: "label"
// exists in both "axis0" and "curve0". Gives null when the group is absent, or when it holds no
// control of that name and type T.
template <typename T> T *field(QWidget *dialog, const char *group, const char *name)
{
    QWidget *box = dialog->findChild<QWidget *>(QString::fromLatin1(group));
    return box ? box->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared here and feeds each test from the slot with
// the same name plus _data. The two names must change together, or QFETCH finds no columns. The
// tests build their own figures, so none depends on the view left by another.
class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    void historyOfZooms();
    void panAndZoomAreExclusive();
    void dragsThatLeaveTheView_data();
    void dragsThatLeaveTheView();
    void panDragsAndRightButtonScales();
    void coordinatesUnderTheMouse();
    void marginsDialog_data();
    void marginsDialog();
    void editDialogApplies();
    void editDialogCancelChangesNothing();
    void editDialogWritesLimitsAsTicks();
    void saveTarget_data();
    void saveTarget();
    void saveWritesEachFormat_data();
    void saveWritesEachFormat();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void saveDialogFollowsTheFilter();
    void figureFileName_data();
    void figureFileName();
    void saveDialogProposesTheKindsName();
    void copyImagePutsTheFigureOnTheClipboard();
    void savedFiguresHaveTheirPhysicalSize_data();
    void savedFiguresHaveTheirPhysicalSize();
    void savedFiguresSayWhereTheyCameFrom();
    void saveDialogOffersSizeAndResolution();
};

void TestToolbar::historyOfZooms()
{
    Figure f;
    NavigationToolbar &bar = *f.toolbar;
    QVERIFY(!bar.backAction()->isEnabled());
    QVERIFY(!bar.forwardAction()->isEnabled());
    const QPointF x0 = span(f.x()), y0 = span(f.y());

    bar.zoomAction()->trigger();
    QPoint a = f.at(0.2, 0.1), b = f.at(0.7, 0.8);
    // Both spans are worked out before the drag, while the axes still have the range that the user
    // would be seeing when drawing the rectangle.
    const QPointF x1 = pixelSpan(f.x(), a.x(), b.x()), y1 = pixelSpan(f.y(), a.y(), b.y());
    f.drag(a, b);
    QCOMPARE(span(f.x()), x1);
    QCOMPARE(span(f.y()), y1);
    a = f.at(0.5, 0.5), b = f.at(0.1, 0.2); // drawn from bottom right to top left
    const QPointF x2 = pixelSpan(f.x(), a.x(), b.x());
    f.drag(a, b);
    QCOMPARE(span(f.x()), x2);
    QVERIFY(bar.backAction()->isEnabled());
    QVERIFY(!bar.forwardAction()->isEnabled());

    // Three views are recorded by now: x0, x1 and x2, with x2 current. The steps below walk to x1,
    // then x0, then forward to x1, checking at the ends that the action leading nowhere is
    // disabled.
    bar.backAction()->trigger();
    QCOMPARE(span(f.x()), x1);
    QVERIFY(bar.forwardAction()->isEnabled());
    bar.backAction()->trigger();
    QCOMPARE(span(f.x()), x0);
    QCOMPARE(span(f.y()), y0);
    QVERIFY(!bar.backAction()->isEnabled());
    bar.forwardAction()->trigger();
    QCOMPARE(span(f.x()), x1);
    QCOMPARE(span(f.y()), y1);
    // Home has to move to the first view and not append a copy of it. Were it appended, the zoom
    // made next would have several views behind it, and the single step back at the end of this
    // test would leave the back action enabled.
    bar.homeAction()->trigger();
    QCOMPARE(span(f.x()), x0);

    // A new view from here drops the views ahead.
    f.drag(f.at(0.1, 0.1), f.at(0.3, 0.3));
    QVERIFY(!bar.forwardAction()->isEnabled());
    bar.backAction()->trigger();
    QCOMPARE(span(f.x()), x0);
    QVERIFY(!bar.backAction()->isEnabled());
}

void TestToolbar::panAndZoomAreExclusive()
{
    Figure f;
    NavigationToolbar &bar = *f.toolbar;
    // Reads the mode from the canvas itself, as range drag, range zoom and selection rectangle, so
    // the checks cover what the mouse will do as well as which button looks pressed. Range zoom
    // stays false in every state, pan mode included.
    const auto mode = [&f] {
        return std::make_tuple(f.canvas->interactions().testFlag(QCP::iRangeDrag),
            f.canvas->interactions().testFlag(QCP::iRangeZoom), f.canvas->selectionRectMode());
    };
    QCOMPARE(mode(), std::make_tuple(false, false, QCP::srmNone));
    bar.panAction()->trigger();
    QVERIFY(bar.panAction()->isChecked() && !bar.zoomAction()->isChecked());
    QCOMPARE(mode(), std::make_tuple(true, false, QCP::srmNone));
    bar.zoomAction()->trigger();
    QVERIFY(!bar.panAction()->isChecked() && bar.zoomAction()->isChecked());
    QCOMPARE(mode(), std::make_tuple(false, false, QCP::srmZoom));
    // Triggering the mode that is already on turns it off, which leaves the canvas with neither
    // mode.
    bar.zoomAction()->trigger();
    QVERIFY(!bar.panAction()->isChecked() && !bar.zoomAction()->isChecked());
    QCOMPARE(mode(), std::make_tuple(false, false, QCP::srmNone));
}

void TestToolbar::dragsThatLeaveTheView_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QPoint>("move");
    QTest::newRow("no mode, left drag") << "" << QPoint(80, 60);
    QTest::newRow("zoom, 3 pixels") << "zoom" << QPoint(3, 3);
    // One short side is enough to discard the rectangle: this one is 60 pixels high but 4 wide,
    // and the next is 80 wide but 3 high. The negative height there also checks that the size is
    // judged without its sign.
    QTest::newRow("zoom, 4 pixels wide") << "zoom" << QPoint(4, 60);
    QTest::newRow("zoom, 3 pixels high") << "zoom" << QPoint(80, -3);
    // Press, four moves and release all happen at the same point. Pan mode must not record a view
    // for that, or each click would add a step back that changes nothing.
    QTest::newRow("pan, click") << "pan" << QPoint(0, 0);
}

void TestToolbar::dragsThatLeaveTheView()
{
    QFETCH(QString, mode);
    QFETCH(QPoint, move);
    Figure f;
    if (mode == "zoom")
        f.toolbar->zoomAction()->trigger();
    else if (mode == "pan")
        f.toolbar->panAction()->trigger();
    const QPointF x0 = span(f.x()), y0 = span(f.y());
    const QPoint start = f.at(0.4, 0.5);
    f.drag(start, start + move);
    QCOMPARE(span(f.x()), x0);
    QCOMPARE(span(f.y()), y0);
    // Equal ranges alone would not show a useless entry in the history, so the back action is
    // checked too.
    QVERIFY(!f.toolbar->backAction()->isEnabled());
    // A discarded rectangle must still be ended; otherwise it would stay active on the canvas
    // after the button is released.
    QVERIFY(!f.canvas->selectionRect()->isActive());
}

void TestToolbar::panDragsAndRightButtonScales()
{
    Figure f;
    f.toolbar->panAction()->trigger();
    const QPointF x0 = span(f.x()), y0 = span(f.y());
    const QPoint from = f.at(0.5, 0.5), to = from + QPoint(60, -40);
    // The distance in axis units is measured before the drag, under the range the drag starts
    // from.
    const double dx = f.x()->pixelToCoord(to.x()) - f.x()->pixelToCoord(from.x());
    const double dy = f.y()->pixelToCoord(to.y()) - f.y()->pixelToCoord(from.y());
    f.drag(from, to);
    // The content follows the mouse, so the range moves the opposite way: dragging right by dx
    // lowers both limits by dx. On the y axis, 40 pixels up is a positive dy, and its limits drop
    // likewise.
    QCOMPARE(span(f.x()), x0 - QPointF(dx, dx));
    QCOMPARE(span(f.y()), y0 - QPointF(dy, dy));
    QVERIFY(f.toolbar->backAction()->isEnabled());
    const QPointF x1 = span(f.x()), y1 = span(f.y());

    // Right and up zooms in about the point pressed, which stays where it was.
    const QPoint press = f.at(0.3, 0.6);
    // The values under the pressed pixel before scaling. If the zoom were centred on the plot area
    // instead, these would drift, since the press is at 0.3 and 0.6 of it.
    const double px = f.x()->pixelToCoord(press.x()), py = f.y()->pixelToCoord(press.y());
    f.drag(press, press + QPoint(50, -50), Qt::RightButton);
    // x1 holds a range, so y() minus x() is its width and not a mix of the two axes.
    QVERIFY(f.x()->range().size() < x1.y() - x1.x());
    QVERIFY(f.y()->range().size() < y1.y() - y1.x());
    // The tolerance is less than a pixel: 12 years over a plot narrower than 400 pixels is more
    // than 0.03 a pixel, and 8 counts over less than 300 is more than 0.026.
    QVERIFY(std::abs(f.x()->pixelToCoord(press.x()) - px) < 0.01);
    QVERIFY(std::abs(f.y()->pixelToCoord(press.y()) - py) < 0.01);
    // Left and down zooms out, by as much again as the same way back zoomed in.
    f.drag(press, press + QPoint(-100, 100), Qt::RightButton);
    // The drag before went 50 pixels in and this one goes 100 back, a net 50 out. The result must
    // therefore be wider than the view before both drags, not merely wider than the zoomed one.
    QVERIFY(f.x()->range().size() > x1.y() - x1.x());
    QVERIFY(f.y()->range().size() > y1.y() - y1.x());

    // Three gestures were made, the pan and two scalings, and each must count as one view despite
    // its four moves. Two steps back land on the panned view and a third on the initial one, with
    // nothing left behind it.
    f.toolbar->backAction()->trigger();
    f.toolbar->backAction()->trigger();
    QCOMPARE(span(f.x()), x1);
    QCOMPARE(span(f.y()), y1);
    f.toolbar->backAction()->trigger();
    QCOMPARE(span(f.x()), x0);
    QVERIFY(!f.toolbar->backAction()->isEnabled());
}

void TestToolbar::coordinatesUnderTheMouse()
{
    Figure f;
    QLabel *label = f.toolbar->coordinatesLabel();
    // Truncating to whole pixels moves the point by up to one pixel from 2004.5 and 3, which is
    // why the comparison below allows the width of one pixel in axis units.
    const QPoint inside(int(f.x()->coordToPixel(2004.5)), int(f.y()->coordToPixel(3)));
    f.send(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
    // Anchored at both ends, so the label may hold nothing besides the two numbers. The character
    // class admits signs, decimals and exponents, leaving the number format open.
    const QRegularExpressionMatch m
        = QRegularExpression(R"(^x=([-\d.e+]+)\s+y=([-\d.e+]+)$)").match(label->text());
    QVERIFY2(m.hasMatch(), qPrintable(label->text()));
    const double pixelX = f.x()->range().size() / f.plotArea().width();
    const double pixelY = f.y()->range().size() / f.plotArea().height();
    QVERIFY(std::abs(m.captured(1).toDouble() - 2004.5) <= pixelX);
    QVERIFY(std::abs(m.captured(2).toDouble() - 3) <= pixelY);

    // Five pixels up and left of the corner lies in the margins, where no point of the chart is
    // under the mouse.
    f.send(QEvent::MouseMove, f.plotArea().topLeft() - QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    QVERIFY(label->text().isEmpty());
    f.send(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
    QVERIFY(!label->text().isEmpty());
    // The label was filled again just before; without that, this check would pass on text already
    // cleared by the move into the margin.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.canvas, &leave);
    QVERIFY(label->text().isEmpty());
}

void TestToolbar::marginsDialog_data()
{
    QTest::addColumn<bool>("axesVisible");
    QTest::newRow("chart") << true;
    QTest::newRow("no visible axes (tables, pies)") << false;
}

void TestToolbar::marginsDialog()
{
    QFETCH(bool, axesVisible);
    Figure f;
    f.x()->setVisible(axesVisible);
    f.y()->setVisible(axesVisible);
    f.canvas->replot();
    // Measured after the replot, because hiding the axes changes the room that the automatic
    // margins need. In the second row this is the layout without axes, and reset must return to
    // that one.
    const QRect automatic = f.plotArea();
    QRect applied, widened, afterReset;
    double shownLeftAfterReset = -1;
    // The lambda only collects values and the comparisons wait until the dialog is gone. A failing
    // QCOMPARE in here would return from the lambda alone, before the close button is clicked, and
    // the dialog would keep the test waiting.
    whenModal([&](QWidget *dialog) {
        auto *left = dialog->findChild<QDoubleSpinBox *>("leftSpin");
        auto *top = dialog->findChild<QDoubleSpinBox *>("topSpin");
        auto *right = dialog->findChild<QDoubleSpinBox *>("rightSpin");
        auto *bottom = dialog->findChild<QDoubleSpinBox *>("bottomSpin");
        left->setValue(0.2);
        top->setValue(0.1);
        right->setValue(0.05);
        bottom->setValue(0.25);
        // Read with no replot in between: each change of a spin box has to take effect on the
        // canvas immediately, without a confirmation.
        applied = f.plotArea();
        // The fractions hold when the canvas grows.
        f.canvas->setFixedSize(500, 400);
        // The new fixed size reaches the canvas through posted layout events. They are delivered
        // by hand because this code runs inside a timer callback and the event loop does not turn
        // until it returns.
        QCoreApplication::sendPostedEvents();
        f.canvas->replot();
        widened = f.plotArea();
        f.canvas->setFixedSize(400, 300);
        QCoreApplication::sendPostedEvents();
        dialog->findChild<QPushButton *>("resetButton")->click();
        afterReset = f.plotArea();
        // Reset must also update the numbers on show, not just the canvas, so the box is read back
        // before closing.
        shownLeftAfterReset = left->value();
        dialog->findChild<QPushButton *>("closeButton")->click();
    });
    f.toolbar->marginsAction()->trigger();
    // Margins are fractions of the canvas. At 400 x 300, left 0.2 is 80 and top 0.1 is 30; right
    // 0.05 is 20, so the last column is 399 - 20 = 379, and bottom 0.25 is 75, so the last row is
    // 299 - 75 = 224. At 500 x 400 the same fractions give 100, 40, 474 and 299.
    QCOMPARE(applied, QRect(QPoint(80, 30), QPoint(379, 224)));
    QCOMPARE(widened, QRect(QPoint(100, 40), QPoint(474, 299)));
    QCOMPARE(afterReset, automatic);
    // Leaves room for a value rounded to three decimals, which is off by at most 0.0005. Rounding
    // to two could be off by 0.005 and fail.
    QVERIFY(std::abs(shownLeftAfterReset - automatic.left() / 400.0) < 0.0006);
    // Another layout pass must arrive at the same rectangle. If the fractions were still in force
    // after the reset, they would come back here.
    f.canvas->replot();
    QCOMPARE(f.plotArea(), automatic);
}

void TestToolbar::editDialogApplies()
{
    Figure f;
    // Keeps the original ticker alive while the axis uses a logarithmic one, and lets the end of
    // the test compare by pointer that this very object was put back.
    const QSharedPointer<QCPAxisTicker> linearTicker = f.y()->ticker();
    const QColor barColour = f.bars->brush().color();
    const QPointF x0 = span(f.x());
    whenModal([](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("titleEdit")->setText("Casos por año");
        field<QDoubleSpinBox>(dialog, "axis0", "minimum")->setValue(2001);
        field<QDoubleSpinBox>(dialog, "axis0", "maximum")->setValue(2009);
        field<QLineEdit>(dialog, "axis0", "label")->setText("Año");
        // On a combo box that is not editable, setCurrentText does nothing unless an entry has
        // exactly this text. A reworded entry therefore shows up as an unchanged scale, line style
        // or marker in the checks below.
        field<QComboBox>(dialog, "axis1", "scale")->setCurrentText("logarítmica");
        field<QLineEdit>(dialog, "curve0", "colour")->setText("#ff0000");
        field<QComboBox>(dialog, "curve0", "lineStyle")->setCurrentText("Discontinua");
        field<QComboBox>(dialog, "curve0", "marker")->setCurrentText("Cuadrado");
        field<QDoubleSpinBox>(dialog, "curve0", "markerSize")->setValue(9);
        field<QLineEdit>(dialog, "curve0", "label")->setText("Sentencias");
        static_cast<QDialog *>(dialog)->accept();
    });
    f.toolbar->editAction()->trigger();

    // The title is expected in the top cell of the layout, where the axis rect was, so adding it
    // has to push the plot down a row.
    auto *title = qobject_cast<QCPTextElement *>(f.canvas->plotLayout()->element(0, 0));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Casos por año"));
    QCOMPARE(span(f.x()), QPointF(2001, 2009));
    QCOMPARE(f.x()->label(), QStringLiteral("Año"));
    QCOMPARE(f.y()->scaleType(), QCPAxis::stLogarithmic);
    // Scale type and ticker are separate settings in QCustomPlot. With the type alone changed, the
    // axis would be logarithmic but keep evenly spaced ticks.
    QVERIFY(f.y()->ticker().dynamicCast<QCPAxisTickerLog>());
    QCOMPARE(f.line->pen().color(), QColor("#ff0000"));
    QCOMPARE(f.line->pen().style(), Qt::DashLine);
    QCOMPARE(f.line->scatterStyle().shape(), QCPScatterStyle::ssSquare);
    QCOMPARE(f.line->scatterStyle().size(), 9.0);
    QCOMPARE(f.line->name(), QStringLiteral("Sentencias"));
    QCOMPARE(f.bars->brush().color(), barColour);
    // The edit is a view of the history.
    QVERIFY(f.toolbar->backAction()->isEnabled());

    // Clearing the title removes it; the linear scale gets its ticker back.
    whenModal([](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("titleEdit")->clear();
        field<QComboBox>(dialog, "axis1", "scale")->setCurrentText("lineal");
        static_cast<QDialog *>(dialog)->accept();
    });
    f.toolbar->editAction()->trigger();
    // Taking the title out is not enough: its empty row must go as well, so that the axis rect is
    // back in the top cell and a later title can be placed there again.
    QCOMPARE(f.canvas->plotLayout()->rowCount(), 1);
    QVERIFY(qobject_cast<QCPAxisRect *>(f.canvas->plotLayout()->element(0, 0)));
    QCOMPARE(f.y()->scaleType(), QCPAxis::stLinear);
    QCOMPARE(f.y()->ticker(), linearTicker);
    // Home passes over both edits to the limits the figure started with, not those typed in the
    // first dialog.
    f.toolbar->homeAction()->trigger();
    QCOMPARE(span(f.x()), x0);
}

void TestToolbar::editDialogCancelChangesNothing()
{
    Figure f;
    const QPointF x0 = span(f.x()), y0 = span(f.y());
    const QPen pen = f.line->pen();
    const int elements = f.canvas->plotLayout()->elementCount();
    bool okDisabledByBadColour = false;
    whenModal([&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("titleEdit")->setText("Título");
        field<QDoubleSpinBox>(dialog, "axis0", "minimum")->setValue(2003);
        field<QComboBox>(dialog, "axis1", "scale")->setCurrentText("logarítmica");
        field<QDoubleSpinBox>(dialog, "curve0", "width")->setValue(4);
        field<QLineEdit>(dialog, "curve0", "colour")->setText("no es un color");
        auto *box = dialog->findChild<QDialogButtonBox *>();
        // Has to be read while the dialog is open. The colour text is not a colour, and that alone
        // must keep the whole edit from being accepted.
        okDisabledByBadColour = !box->button(QDialogButtonBox::Ok)->isEnabled();
        box->button(QDialogButtonBox::Cancel)->click();
    });
    f.toolbar->editAction()->trigger();
    QVERIFY(okDisabledByBadColour);
    QCOMPARE(f.canvas->plotLayout()->elementCount(), elements);
    QCOMPARE(span(f.x()), x0);
    QCOMPARE(span(f.y()), y0);
    QCOMPARE(f.y()->scaleType(), QCPAxis::stLinear);
    // One comparison covers both the width and the colour typed in the dialog, since the pen holds
    // them together.
    QCOMPARE(f.line->pen(), pen);
    // A cancelled edit must not record a view, even one equal to the current view.
    QVERIFY(!f.toolbar->backAction()->isEnabled());
}

// A padded year axis ends at 1980.2: the limit reads as the axis writes its numbers, not as
// "1980.200", and what the user types is read the same way.
void TestToolbar::editDialogWritesLimitsAsTicks()
{
    Figure f;
    f.x()->setRange(1980.2, 2019.8);
    f.y()->setRange(0, 12.5);
    f.canvas->replot();
    QStringList shown;
    whenModal([&](QWidget *dialog) {
        // Minimum before maximum and x before y, the order of the expected list further down.
        for (const char *axis : { "axis0", "axis1" }) {
            for (const char *limit : { "minimum", "maximum" })
                shown << field<QDoubleSpinBox>(dialog, axis, limit)->text();
        }
        QDoubleSpinBox *maximum = field<QDoubleSpinBox>(dialog, "axis0", "maximum");
        // Selecting the text makes the typed characters replace the limit instead of being
        // inserted in it. No Enter or Tab follows, so accepting the dialog has to read text that
        // was just typed.
        maximum->selectAll();
        QTest::keyClicks(maximum, QStringLiteral("2010.5"));
        static_cast<QDialog *>(dialog)->accept();
    });
    f.toolbar->editAction()->trigger();
    QCOMPARE(shown, (QStringList { "1980.2", "2019.8", "0", "12.5" }));
    QCOMPARE(f.x()->range().lower, 1980.2); // untouched: exact
    QCOMPARE(f.x()->range().upper, 2010.5);
}

void TestToolbar::saveTarget_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // -1: none
    // Positions in the list figureFilters() returns, not values of FigureFormat. Reordering the
    // filters means changing these.
    const int png = 0, jpeg = 1, pdf = 3;
    QTest::newRow("extension wins") << "a/fig.png" << jpeg << "a/fig.png" << int(FigureFormat::Png);
    QTest::newRow("upper-case extension")
        << "fig.JPEG" << png << "fig.JPEG" << int(FigureFormat::Jpeg);
    QTest::newRow("svg under pdf filter")
        << "fig.svg" << pdf << "fig.svg" << int(FigureFormat::Svg);
    QTest::newRow("no extension: jpeg filter")
        << "a/fig" << jpeg << "a/fig.jpg" << int(FigureFormat::Jpeg);
    QTest::newRow("no extension: pdf filter")
        << "fig" << pdf << "fig.pdf" << int(FigureFormat::Pdf);
    // An extension that is present but unknown is not covered up by the filter: the path stays as
    // typed, no second extension is added, and there is no format.
    QTest::newRow("unknown extension") << "fig.gif" << png << "fig.gif" << -1;
}

void TestToolbar::saveTarget()
{
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, path);
    QFETCH(int, format);
    // The leading :: is required, because inside this class the plain name finds the test slot and
    // not the free function. The same holds for figureFileName further down.
    const SaveTarget target = ::saveTarget(chosen, figureFilters().at(filter));
    QCOMPARE(target.path, path);
    QCOMPARE(target.format ? int(*target.format) : -1, format);
}

void TestToolbar::saveWritesEachFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("imageFormat"); // empty for vector formats
    QTest::newRow("png") << int(FigureFormat::Png) << "f.png" << QByteArray("png");
    QTest::newRow("jpeg") << int(FigureFormat::Jpeg) << "f.jpg" << QByteArray("jpeg");
    QTest::newRow("bmp") << int(FigureFormat::Bmp) << "f.bmp" << QByteArray("bmp");
    QTest::newRow("pdf") << int(FigureFormat::Pdf) << "f.pdf" << QByteArray();
    QTest::newRow("svg") << int(FigureFormat::Svg) << "f.svg" << QByteArray();
}

void TestToolbar::saveWritesEachFormat()
{
    QFETCH(int, format);
    QFETCH(QString, file);
    QFETCH(QByteArray, imageFormat);
    Figure f;
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QVERIFY(saveFigure(*f.canvas, path, FigureFormat(format)));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    if (!imageFormat.isEmpty()) {
        QImageReader reader(path);
        // Without this the reader would go by the file extension, and a file with the right name
        // but contents of another format could pass.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), imageFormat);
        QCOMPARE(reader.size(), f.canvas->size());
        QVERIFY(!reader.read().isNull());
    } else if (FigureFormat(format) == FigureFormat::Pdf) {
        QCOMPARE(written.read(5), QByteArray("%PDF-"));
    } else {
        QXmlStreamReader xml(&written);
        // Skips the declaration, document type and comments before the root element. atEnd() is
        // also true after a parse error, so a broken file ends the loop and fails the name check.
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) { }
        QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
    }
    // Saving leaves the canvas as it was shown.
    QCOMPARE(f.canvas->viewport(), f.canvas->rect());
}

void TestToolbar::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder, png") << "missing/f.png"
                                         << "la carpeta no existe";
    QTest::newRow("missing folder, pdf") << "missing/f.pdf"
                                         << "la carpeta no existe";
    QTest::newRow("missing folder, svg") << "missing/f.svg"
                                         << "la carpeta no existe";
    QTest::newRow("unknown format") << "f.gif"
                                    << "formato desconocido";
}

void TestToolbar::failedSaveChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    Figure f;
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // Created before the save so that the message is caught; from then on the text holds what was
    // written to standard error.
    fixture::StderrCapture err;
    QVERIFY(!saveFigureAs(*f.canvas, path, figureFilters().first()));
    const QString said = err.text();
    // One newline means one complete line for the failure, so the same error is not reported at
    // two levels.
    QCOMPARE(said.count('\n'), 1);
    QVERIFY2(said.contains(path) && said.contains(reason), qPrintable(said));
    // Nothing may be left behind: the missing folder must not be created, nor an empty or partial
    // file in the folder that exists.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestToolbar::saveDialogFollowsTheFilter()
{
    fixture::Workspace ws; // settings of its own: the dialog remembers its folder
    Figure f;
    QTemporaryDir dir;
    whenModal([&dir](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        // If something other than a file dialog appears, such as a message box, it is closed so
        // that trigger() returns. No file is written then, and the check at the end fails instead
        // of the test hanging.
        if (!dialog) {
            w->close();
            return;
        }
        dialog->setDirectory(dir.path());
        // These object names belong to the widgets of Qt's own file dialog. A native system dialog
        // has no such children, so the toolbar has to open Qt's.
        auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
        // A key press makes the combo box emit its activated signal as a user's choice does, and
        // the file dialog reacts to that. Setting the index from code does not emit it.
        QTest::keyClick(types, Qt::Key_Down); // PNG to JPEG, as a user picks it
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("grafico");
        // The cast is needed to make the call at all: accept() is protected in QFileDialog but
        // public in QDialog. Being virtual, it still runs the file dialog's version.
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept checks the name
    });
    f.toolbar->saveAction()->trigger();
    QImageReader reader(dir.filePath("grafico.jpg"));
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
}

void TestToolbar::figureFileName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("words before the colon, accents folded")
        << "Porcentaje de Casos por País: Gráfico de Torta"
        << "porcentaje-de-casos-por-pais";
    QTest::newRow("no colon") << "Etiquetas más frecuentes"
                              << "etiquetas-mas-frecuentes";
    QTest::newRow("punctuation and spaces make one hyphen")
        << "Arts. 5.2, 6.2 u 11.1 CADH en casos con mención, por año"
        << "arts-5-2-6-2-u-11-1-cadh-en-casos-con-mencion-por-ano";
    QTest::newRow("ñ and capitals") << "AÑOS  Ñandutí"
                                    << "anos-nanduti";
    // The text before the colon has neither letters nor digits, so the name falls back to the
    // fixed word instead of becoming an empty file name.
    QTest::newRow("nothing left") << "¿?: …"
                                  << "figura";
    QTest::newRow("empty") << ""
                           << "figura";
    // Nine times "palabra-" is 72 characters and the last word makes 79. A further hyphen and word
    // would make 87, so the cut falls between words and the name does not end in a hyphen.
    QTest::newRow("long names end at a word")
        << QString("palabra ").repeated(20)
        << QString("palabra-").repeated(9) + QStringLiteral("palabra");
}

void TestToolbar::figureFileName()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QCOMPARE(::figureFileName(kind), name);
}

// "Guardar" proposes the kind's name, in the folder where the last figure went.
void TestToolbar::saveDialogProposesTheKindsName()
{
    fixture::Workspace ws;
    Figure f;
    f.toolbar->setFigureName(QStringLiteral("Porcentaje de Casos por País: Gráfico de Torta"));
    QTemporaryDir dir;
    QString proposed, openedIn;
    // Opens the dialog once and notes what it proposes before touching anything. With chooseFolder
    // it saves into dir; without it, the dialog is only looked at and dismissed.
    const auto save = [&](bool chooseFolder) {
        whenModal([&, chooseFolder](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog) {
                w->close();
                return;
            }
            openedIn = dialog->directory().absolutePath();
            proposed = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
            if (!chooseFolder) {
                dialog->reject(); // the file is there now: no question whether to replace it
                return;
            }
            dialog->setDirectory(dir.path());
            static_cast<QDialog *>(dialog)->accept();
        });
        f.toolbar->saveAction()->trigger();
    };
    save(true);
    QCOMPARE(proposed, QStringLiteral("porcentaje-de-casos-por-pais.png"));
    QVERIFY(openedIn != QDir::currentPath()); // never beside the case database
    QVERIFY(QFileInfo::exists(dir.filePath("porcentaje-de-casos-por-pais.png")));
    // The second opening overwrites openedIn, which must now be the folder the first save went to.
    save(false);
    QCOMPARE(openedIn, QDir(dir.path()).absolutePath());
}

void TestToolbar::copyImagePutsTheFigureOnTheClipboard()
{
    Figure f;
    // After the toolbar's own actions and before the coordinates, which stay at the right end.
    const QList<QAction *> actions = f.toolbar->actions();
    // Compared by position relative to the save action, so other buttons may be added elsewhere on
    // the toolbar without breaking this.
    QCOMPARE(actions.indexOf(f.toolbar->copyImageAction()),
        actions.indexOf(f.toolbar->saveAction()) + 1);
    QAction *extra = f.toolbar->addFigureAction("Otra", "Otra acción");
    // The list was taken before the action was added. With n actions then, there are n + 1 now:
    // the coordinates are at n and the new action just before them, at n - 1.
    QCOMPARE(f.toolbar->actions().indexOf(extra), actions.size() - 1);
    QCOMPARE(f.toolbar->copyImageAction()->toolTip(),
        QStringLiteral("Copiar la figura al portapapeles como imagen"));

    // Puts something that is not an image on the clipboard first. If the copy did nothing, no
    // image would be found there and the size check would fail.
    QApplication::clipboard()->setText("antes");
    f.toolbar->copyImageAction()->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), f.canvas->size());
    // QImage comparison needs both sides in one format, and the clipboard may hand the picture
    // back in another. Converting both to RGB32 also leaves the alpha channel out of it.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
        f.canvas->toPixmap().toImage().convertToFormat(QImage::Format_RGB32));
}

namespace {

// A figure as the chart windows make one, shown large: bars of counts over years, titled axes.
struct Chart {
    // A member held by value, with no parent and no window around it, so saving has to work on a
    // canvas that has never been shown.
    PlotCanvas canvas;
    Chart()
    {
        canvas.resize(1344, 641);
        QVector<double> years, counts;
        for (int year = 2000; year <= 2010; ++year) {
            years << year;
            counts << (year % 7) + 1;
        }
        auto *bars = new QCPBars(canvas.xAxis, canvas.yAxis);
        bars->setData(years, counts);
        canvas.xAxis->setLabel(QStringLiteral("Año"));
        canvas.yAxis->setLabel(QStringLiteral("Cantidad de casos"));
        canvas.rescaleAxes();
    }
};

// "Page size:  238.11 x 170.08 pts" of pdfinfo, in points.
QSizeF pdfPageSize(const QByteArray &info)
{
    // Static, so the pattern is compiled once for all calls. Without a match the result is a
    // default QSizeF, whose isValid() is false, and callers can use that to detect unreadable
    // output.
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(QString::fromUtf8(info));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

QString pdfInfoField(const QByteArray &info, const QString &name)
{
    for (const QString &line : QString::fromUtf8(info).split('\n')) {
        // Matching from the start of the line with the colon included keeps a name from matching
        // inside another field's value. The first match wins, trimmed of the padding pdfinfo puts
        // after the colon; a field that is absent gives an empty string.
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return QString();
}

} // namespace

void TestToolbar::savedFiguresHaveTheirPhysicalSize_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("png") << int(FigureFormat::Png) << "f.png";
    QTest::newRow("jpeg") << int(FigureFormat::Jpeg) << "f.jpg";
    QTest::newRow("bmp") << int(FigureFormat::Bmp) << "f.bmp";
    QTest::newRow("tiff") << int(FigureFormat::Tiff) << "f.tif";
    QTest::newRow("pdf") << int(FigureFormat::Pdf) << "f.pdf";
    QTest::newRow("svg") << int(FigureFormat::Svg) << "f.svg";
}

// One journal column, 8.4 x 6 cm at 300 dots per inch: the figure is laid out at that size (its
// 10-point text takes the room it takes on the page), and the file says its size and resolution.
void TestToolbar::savedFiguresHaveTheirPhysicalSize()
{
    QFETCH(int, format);
    QFETCH(QString, file);
    const auto f = FigureFormat(format);
    // TIFF comes from a plugin of Qt, so only that row is skipped where it is not installed.
    if (f == FigureFormat::Tiff && !tiffAvailable())
        QSKIP("Qt's image formats plugin is not installed (scripts/install-deps installs it)");
    Chart chart;
    const FigureGeometry g = physicalGeometry(QSizeF(8.4, 6), 300, chart.canvas.dpi());
    // 8.4 / 2.54 x 75 is 248.03 and 6 / 2.54 x 75 is 177.17, both rounded to whole pixels. The
    // later sizes all derive from these rounded ones.
    QCOMPARE(g.layout, QSize(248, 177)); // 8.4 cm and 6 cm at the canvas's 75 per inch
    QVector<int> laidOut;
    // Connected before saving, so the width in use at each layout is recorded while the figure is
    // being written. Afterwards the viewport is back as it was and could not tell at which size
    // the text was set.
    connect(&chart.canvas, &QCustomPlot::afterLayout, this,
        [&] { laidOut << chart.canvas.viewport().width(); });
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    const QRect shown = chart.canvas.viewport();
    QVERIFY(saveFigure(chart.canvas, path, f, g, FigureMetadata()));
    QVERIFY(laidOut.contains(248)); // not the pixels shown, scaled down
    QCOMPARE(chart.canvas.viewport(), shown); // as shown again

    const double inchesWide = 8.4 / 2.54, inchesHigh = 6 / 2.54;
    if (isRaster(f)) {
        QImageReader reader(path);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        // The layout enlarged by 300 / 75 = 4: 248 x 4 = 992 and 177 x 4 = 708. Because rounding
        // came first, the height amounts to 299.7 per inch rather than 300, hence the wider
        // tolerance for it below.
        QCOMPARE(image.size(), QSize(992, 708));
        QVERIFY(qAbs(image.width() / inchesWide - 300) < 1);
        QVERIFY(qAbs(image.height() / inchesHigh - 300) < 1.5);
        // Image files store the resolution as whole dots per metre. 300 per inch is 11811.02, kept
        // as 11811, which comes back as 299.999.
        QVERIFY(qAbs(image.dotsPerMeterX() * 0.0254 - 300) < 0.5);
        QVERIFY(qAbs(image.dotsPerMeterY() * 0.0254 - 300) < 0.5);
    } else if (f == FigureFormat::Pdf) {
        const fixture::ClientRun info = fixture::runClient("pdfinfo", { path });
        if (!info.missing.isEmpty())
            QSKIP(qPrintable(info.missing));
        const QSizeF page = pdfPageSize(info.out);
        // A point is 1/72 inch, so the page should be about 238.11 x 170.08. Rounding the layout
        // to 248 x 177 pixels gives 238.08 x 169.92, within the half point allowed.
        QVERIFY2(qAbs(page.width() - inchesWide * 72) < 0.5, info.out.constData());
        QVERIFY2(qAbs(page.height() - inchesHigh * 72) < 0.5, info.out.constData());
    } else {
        QFile svg(path);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) { }
        const QString width = xml.attributes().value("width").toString();
        const QString height = xml.attributes().value("height").toString();
        // The unit is checked before its two characters are cut off, as a bare number would be
        // read as pixels. The 248 pixels of layout are 83.99 mm.
        QVERIFY2(width.endsWith("mm") && qAbs(width.chopped(2).toDouble() - 84) < 0.5,
            qPrintable(width));
        QVERIFY2(height.endsWith("mm") && qAbs(height.chopped(2).toDouble() - 60) < 0.5,
            qPrintable(height));
    }
}

// PNG text chunks, the SVG title and description, the PDF document information.
void TestToolbar::savedFiguresSayWhereTheyCameFrom()
{
    Chart chart;
    FigureMetadata m;
    m.title = QStringLiteral("Cantidad de Casos por País: Gráfico de Barras");
    // Accents, the middle dot and the quotation marks lie outside ASCII, so the comparisons below
    // also check that each format encodes and reads back its text correctly.
    m.description = QStringLiteral("País: Perú, Chile · Texto: «dignidad»");
    m.software = QStringLiteral("voranzev 1.0c");
    // Sixteen times four characters is 64, the length of a SHA-256 written in hexadecimal.
    m.source = QStringLiteral("ab12").repeated(16);
    m.keywords = QStringList { "Corte IDH", "basededatos.db", "SHA-256 " + m.source };
    QTemporaryDir dir;
    const FigureGeometry g = physicalGeometry(QSizeF(8.4, 6), 150, chart.canvas.dpi());

    QVERIFY(saveFigure(chart.canvas, dir.filePath("f.png"), FigureFormat::Png, g, m));
    QImageReader png(dir.filePath("f.png"));
    QCOMPARE(png.text("Title"), m.title);
    QCOMPARE(png.text("Description"), m.description);
    QCOMPARE(png.text("Software"), m.software);
    QCOMPARE(png.text("Source"), m.source);

    QVERIFY(saveFigure(chart.canvas, dir.filePath("f.svg"), FigureFormat::Svg, g, m));
    QFile svg(dir.filePath("f.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QString title, desc;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Keeps the first non-empty title and description, so later elements of the same name
        // deeper in the drawing do not replace them. readElementText() moves the reader past the
        // end tag, and the loop carries on from there.
        if (xml.name() == QLatin1String("title") && title.isEmpty())
            title = xml.readElementText();
        else if (xml.name() == QLatin1String("desc") && desc.isEmpty())
            desc = xml.readElementText();
    }
    QCOMPARE(title, m.title);
    // Unlike the PNG, where source and software have keys of their own, the SVG is expected to
    // carry them inside the description together with the descriptive text.
    QVERIFY2(desc.contains(m.description) && desc.contains(m.source) && desc.contains(m.software),
        qPrintable(desc));

    QVERIFY(saveFigure(chart.canvas, dir.filePath("f.pdf"), FigureFormat::Pdf, g, m));
    const fixture::ClientRun info = fixture::runClient("pdfinfo", { dir.filePath("f.pdf") });
    // Without pdfinfo the test stops as skipped here, but the PNG and SVG checks above have
    // already run.
    if (!info.missing.isEmpty())
        QSKIP(qPrintable(info.missing));
    QCOMPARE(info.exitCode, 0);
    QCOMPARE(pdfInfoField(info.out, "Title"), m.title);
    QCOMPARE(pdfInfoField(info.out, "Subject"), m.description);
    QCOMPARE(pdfInfoField(info.out, "Keywords"), m.keywords.join("; "));
    QCOMPARE(pdfInfoField(info.out, "Creator"), m.software);
    QVERIFY(pdfPageSize(info.out).isValid()); // the update left a readable file
    // A file that is not what the toolkit writes is left as it is.
    QCOMPARE(withPdfSubject("not a pdf", "a", "b"), QByteArray("not a pdf"));
}

// "Guardar" offers the size and, for raster formats, the resolution; the file follows them.
void TestToolbar::saveDialogOffersSizeAndResolution()
{
    fixture::Workspace ws;
    Chart chart;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *toolbar = new NavigationToolbar(&chart.canvas, &window);
    // The canvas is deliberately left out of this layout. Adding it would make the window its
    // parent, and the window, declared after the chart and so destroyed first, would delete an
    // object that is a member of chart.
    layout->addWidget(toolbar);
    QTemporaryDir dir;
    QStringList sizes;
    // Starts as the wrong answer, so a dialog that is dismissed early cannot pass the check that
    // vector formats disable the resolution.
    bool vectorResolution = true;
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            w->close();
            return;
        }
        auto *size = dialog->findChild<QComboBox *>("tamanoFiguraCombo");
        auto *resolution = dialog->findChild<QComboBox *>("resolucionFiguraCombo");
        // Both choices must exist and carry a name for screen readers. Otherwise the dialog is
        // dismissed, and the empty list of sizes fails the comparison after it.
        if (!size || !resolution || size->accessibleName().isEmpty()
            || resolution->accessibleName().isEmpty()) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < size->count(); ++i)
            sizes << size->itemText(i);
        auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
        types->setCurrentIndex(types->findText("PDF (*.pdf)"));
        // Changing the index from code does not make the dialog announce a new filter, so the
        // signal is sent by hand, once for PDF and again for PNG. The resolution box is enabled or
        // disabled in answer to it.
        emit dialog->filterSelected(types->currentText());
        vectorResolution = resolution->isEnabled();
        types->setCurrentIndex(types->findText("PNG (*.png)"));
        emit dialog->filterSelected(types->currentText());
        size->setCurrentIndex(size->findText("Una columna (8,4 cm)"));
        // Chosen after going back to PNG, since under the PDF filter the resolution is disabled.
        resolution->setCurrentIndex(resolution->findText("600 ppp"));
        dialog->setDirectory(dir.path());
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("grafico");
        static_cast<QDialog *>(dialog)->accept();
    });
    toolbar->saveAction()->trigger();
    QCOMPARE(sizes,
        (QStringList { "Como en pantalla", "Una columna (8,4 cm)", "Dos columnas (17,4 cm)",
            "Personalizado (cm × cm)" }));
    QVERIFY(!vectorResolution);
    const QImage image(dir.filePath("grafico.png"));
    QVERIFY(!image.isNull());
    // 8.4 cm at 600 per inch, as high as the figure shown is in proportion.
    QCOMPARE(image.width(), qRound(qRound(8.4 / 2.54 * 75) * 8.0));
    // The height follows the shown proportions: 8.4 x 641 / 1344 is 4.006 cm, or 118 pixels of
    // layout at 75 per inch, and 600 / 75 = 8 times that is 944. The width is likewise 248 x 8 =
    // 1984. Rounding before enlarging matters: the other way round the figures would differ by a
    // few pixels.
    QCOMPARE(image.height(), qRound(qRound(8.4 * 641 / 1344 / 2.54 * 75) * 8.0));
    QVERIFY(qAbs(image.dotsPerMeterX() * 0.0254 - 600) < 0.5);

    // The choice is remembered for the next figure.
    FigureSaveOptions again(chart.canvas.size(), chart.canvas.dpi());
    // This object is built apart from the toolbar and its dialog, so the choice can only have
    // reached it through stored settings, which ws keeps separate for this test.
    QCOMPARE(again.sizeChoice()->currentText(), QStringLiteral("Una columna (8,4 cm)"));
    QCOMPARE(again.ppp(), 600);
}

// Supplies main() with the application object that widgets need. Because the test class is
// declared in a source file and not a header, the code moc generates for it has to be included
// after it.
QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
