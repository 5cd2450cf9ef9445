#pragma once

#include <QObject>

class QWidget;

// The size and place of a top-level window, remembered in the user's settings: put back when
// the window is first shown (where a screen still shows it; otherwise the window keeps its
// form's size, fitted to the screen), and kept when it closes.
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
