#pragma once

#include <QComboBox>

// A choice list of the search panel: its first entry names the criterion and switches it off,
// the others are the criterion's values. The box is narrower than most of its texts, so it
// shows what fits, ending with "…" where the text is cut, and its tool tip holds the whole
// text. Once a value is chosen the box shows which criterion it belongs to ("Mención de la
// Dignidad: Sí"). Only what is drawn changes: entries, current text and signals are those of
// a plain combo box.
class FilterComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FilterComboBox(QWidget *parent = nullptr);

    // The criterion's name put before a chosen value; by default the first entry's text.
    void setFilterName(const QString &name);
    QString filterName() const;
    // The whole text the box stands for: the first entry alone, otherwise "name: value".
    QString shownText() const;
    // shownText() as drawn in a box whose text area is width pixels wide.
    QString fittedText(int width) const;

    // Narrow screens may squeeze the box to a few characters; the tool tip has the rest.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateToolTip();

    QString filterName_;
};
