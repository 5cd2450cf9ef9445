#pragma once

#include <QStatusBar>

// A status bar whose message never runs under its permanent widgets (the counter, a progress
// bar): a message too long for the room left of them is shortened with "…", and its tool tip
// then holds the whole text. currentMessage() stays the whole message.
class ElidingStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit ElidingStatusBar(QWidget *parent = nullptr);

    // The room of the message: from the left margin to the first visible permanent widget.
    QRect messageRoom() const;
    // The message as it is drawn now.
    QString shownMessage() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();
};
