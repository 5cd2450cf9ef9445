#pragma once

#include <QStyledItemDelegate>

// Draws the cells of the case table as the standard delegate does, but hands the style only as
// much of a long text as the cell can show: laying out a whole paragraph of facts to draw its
// first forty characters and an ellipsis costs more than the rest of a repaint. The picture is
// the same, since the shortened text still overflows the cell and is elided at the same place.
class CaseCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text that is drawn in a cell of the given size: text itself, or its start when that is
    // longer than any text the cell's lines could show in full (every glyph being at least a
    // pixel wide) and holds no line break.
    static QString shownText(const QString &text, QSize cell, int lineSpacing);

    // The tool tip of a cell whose text the cell cuts: the whole text (up to a few thousand
    // characters), wrapped; empty when the cell shows all of it.
    static QString toolTipFor(const QStyleOptionViewItem &option, const QString &text);

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
    // A cell with rich text (the passage of "Fragmento", its hit in bold) is drawn as such, on
    // one line; the others as the standard delegate draws them.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
