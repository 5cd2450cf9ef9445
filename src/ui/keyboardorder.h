#pragma once

class QAbstractItemView;
class QDialog;
class QWidget;

// The keyboard habits of a desktop window: Tab walks its controls in the order they are read,
// and no control keeps Tab for itself.
namespace keyboard {

// Puts every control of window that Tab can reach in the focus chain in reading order: the
// central widget's layout depth first (rows left to right, a grid row by row), then the
// contents of each dock widget in the same way. Controls outside any layout keep their place
// after those.
void setReadingOrder(QWidget &window);

// Tab and Shift+Tab leave view instead of moving from cell to cell (the arrows move in it),
// and so do Ctrl+Tab and Ctrl+Shift+Tab, which an item view would otherwise keep.
void leaveWithTab(QAbstractItemView &view);

// Ctrl+W and the platform's own key to close a document window close window as Escape does.
void closeWithKeys(QDialog &window);

} // namespace keyboard
