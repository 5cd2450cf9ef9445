#pragma once

#include <QByteArray>
#include <QMargins>
#include <QSize>

class QLayout;
class QWidget;

// Windows keep the size they were designed with wherever it fits the screen; on a smaller
// screen (a 1366 x 768 laptop, or any screen at a large scale) they are made to fit it.

// The size of a window of the given size in a room: each side kept where it fits and cut to
// the room otherwise, but never below minimum.
QSize sizeWithin(const QSize &size, const QSize &minimum, const QSize &room);

// The room for a top-level window's contents on its screen (its parent's screen for a dialog
// not yet shown): the screen's available area less the window's frame. The frame is the
// window's own once shown, otherwise that of another visible window, otherwise the height of a
// title bar.
QSize roomOnScreen(const QWidget &window);

// Makes a top-level window that is larger than its room fit it, never below its minimum size.
// Returns whether its size changed.
bool fitToScreen(QWidget &window);

// Whether a top-level window, as it is, fits the available area of its screen (its normal size,
// when it is maximised; never less than its minimum size).
bool fitsScreen(const QWidget &window);

// Restores a geometry that QWidget::saveGeometry wrote where it fits the window's screen;
// otherwise (none, unreadable, or larger than the screen's room) the window keeps the size and
// place it had, fitted to the screen. Returns whether the geometry was restored.
bool restoreGeometryWithin(QWidget &window, const QByteArray &geometry);

// The window's geometry as QWidget::saveGeometry writes it, or nothing when it does not fit its
// screen (which restoreGeometryWithin would refuse).
QByteArray geometryWithin(const QWidget &window);

// The property in which a control that grows with its window keeps the width its form gave it
// (an int): what a text on it is fitted to, so that it fits any wider window too.
inline constexpr const char *kDesignedWidth = "anchoDeFormulario";

// Makes a row of controls (a line or a grid) fill its window's width: each control takes a share
// of the room in proportion to the width its form gives it (kept in kDesignedWidth), so that a
// wider or maximised window shows more of every text.
void stretchRow(QLayout &row);
