#pragma once

#include <QLabel>
#include <QPointer>
#include <QObject>

#include <functional>

class CustomSortFilterProxyModel;
class QAbstractItemView;
class QAbstractScrollArea;

// Makes the standard copy key (Ctrl+C) of view run copy instead of the view's own copy, which
// takes only the current cell. Returns the object that does it (owned by view).
QObject *installCopyShortcut(QAbstractItemView &view, std::function<void()> copy);

// A message shown over the cell area of a view while the proxy it shows has no row although
// its source has some: the search leaves nothing. It is a label laid over the view, neither a
// row of the model nor a cell, and lets the mouse through to the view.
class EmptyResultNotice : public QLabel {
    Q_OBJECT
public:
    EmptyResultNotice(QAbstractScrollArea &view, const QString &text);

    // The proxy whose rows the message follows from now on (null: none).
    void watch(const CustomSortFilterProxyModel *proxy);
    // Shows text over the view until watch() is called again (while the cases are read).
    void showWaiting(const QString &text);
    // Shows or hides the message for the proxy's present rows.
    void refresh();
    // A second line under the message, rich text whose link the user can follow (the label's
    // linkActivated); empty: none.
    void setHint(const QString &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString text_; // the message itself
    QAbstractScrollArea &view_;
    QString emptyText_;
    QPointer<const CustomSortFilterProxyModel> proxy_;
};
