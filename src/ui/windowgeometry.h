#pragma once

#include <QObject>

class QWidget;

// The size and place of a top-level window, remembered in the user's settings: put back when
// the window is first shown, where it fits the screen (otherwise the window keeps its form's
// size, fitted to the screen), and kept when it closes, when it fits.
class WindowGeometry : public QObject {
    Q_OBJECT
public:
    explicit WindowGeometry(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window_;
    bool restored_ = false;
};
