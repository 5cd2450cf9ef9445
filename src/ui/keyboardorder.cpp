/*
 * Builds a window's Tab chain from its layouts and gives views and dialogs common keys for leaving
 * and closing them. The two collect overloads call each other down the tree of widgets and
 * layouts, appending controls to one vector that setReadingOrder links pair by pair. The filter
 * and shortcuts are children of what they serve, so Qt deletes them with it.
 */
#include "ui/keyboardorder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QShortcut>

#include <algorithm>
#include <vector>

namespace {

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// A widget's focusable controls, itself included, in the order of their layouts.
void collect(QWidget *widget, std::vector<QWidget *> &out);

void collect(QLayout *layout, std::vector<QWidget *> &out)
{
    std::vector<QLayoutItem *> items;
    for (int i = 0; i < layout->count(); ++i)
        items.push_back(layout->itemAt(i));
    // A grid's items come in the order they were added; read it row by row.
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        std::vector<std::pair<std::pair<int, int>, QLayoutItem *>> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            cells.push_back({ { row, column }, grid->itemAt(i) });
        }
        // Pairs compare by row, then column: items added at (1,0), (0,1), (0,0) are read as (0,0),
        // (0,1), (1,0). Items that share a cell keep the order they were added in.
        std::stable_sort(cells.begin(), cells.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        items.clear();
        for (const auto &cell : cells)
            items.push_back(cell.second);
    }
    for (QLayoutItem *item : items) {
        if (QWidget *child = item->widget())
            collect(child, out);
        else if (QLayout *inner = item->layout())
            collect(inner, out);
    }
}

void collect(QWidget *widget, std::vector<QWidget *> &out)
{
    // A control met twice keeps its first place.
    if (std::find(out.begin(), out.end(), widget) != out.end())
        return;
    // A widget with a focus proxy hands its focus on, so it is not listed itself; its layout is
    // searched instead.
    if (takesTab(widget) && !widget->focusProxy()) {
        out.push_back(widget);
        return; // a control's own parts (a view's viewport) follow it by themselves
    }
    if (QLayout *layout = widget->layout())
        collect(layout, out);
}

// Ctrl+Tab is given to the view as the Tab that leaves it.
class TabLeaves : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            || !key->modifiers().testFlag(Qt::ControlModifier))
            return false;
        const bool back
            = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
        // Without Control the copy passes this same filter untouched when sendEvent brings it back
        // here; with it the filter would call itself without end.
        QKeyEvent plain(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
            back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(watched, &plain);
        return true;
    }
};

} // namespace

namespace keyboard {

void setReadingOrder(QWidget &window)
{
    std::vector<QWidget *> order;
    if (auto *main = qobject_cast<QMainWindow *>(&window)) {
        if (main->centralWidget())
            collect(main->centralWidget(), order);
        for (QDockWidget *dock : window.findChildren<QDockWidget *>()) {
            if (dock->widget())
                collect(dock->widget(), order);
        }
    } else {
        collect(&window, order);
    }
    // Front to back, since each call places the second widget after the first: a, b, c gives
    // (a,b), then (b,c). With fewer than two controls nothing changes.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void leaveWithTab(QAbstractItemView &view)
{
    view.setTabKeyNavigation(false);
    view.installEventFilter(new TabLeaves(&view));
}

void closeWithKeys(QDialog &window)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    // Two shortcuts with the same keys in one window are ambiguous and neither emits activated, so
    // Ctrl+W is added only if the platform's list lacks it.
    if (!keys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        keys << QKeySequence(Qt::CTRL | Qt::Key_W);
    for (const QKeySequence &key : keys) {
        auto *shortcut = new QShortcut(key, &window);
        QObject::connect(shortcut, &QShortcut::activated, &window, &QDialog::reject);
    }
}

} // namespace keyboard
