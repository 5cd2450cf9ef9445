#pragma once

#include <QStyledItemDelegate>

#include <vector>

// Draws the entries of a checklist as the standard delegate does, each followed by a number of
// cases in a quieter colour: "Perú (12)". An entry without text (the cases with nothing in that
// field) is drawn "(sin dato)", in italics. Both are drawn, never put in the model, so the
// entries' texts, order, check states and what OK installs stay exactly as they are. The entry's
// text is shortened with an ellipsis, as it would be anyway, when the number would not fit.
class FacetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // counts: one per row of the list's model.
    FacetDelegate(std::vector<int> counts, QObject *parent = nullptr);

    // The number drawn beside row, or -1 when none is.
    int count(int row) const;
    // What is drawn for it: "(12)"; empty when nothing is.
    QString countText(int row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The standard options, with "(sin dato)" in italics for an entry without text.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::vector<int> counts_;
};
