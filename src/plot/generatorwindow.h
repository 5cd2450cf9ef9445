#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class NavigationToolbar;
class PlotCanvas;
class QComboBox;
class QPushButton;
class QVBoxLayout;

// The window that draws one figure at a time from the visible cases: a notice and a row with a
// choice list and "Generar", then, once something is drawn, a navigation toolbar and its canvas.
// The chart and table windows are this window, each set up by its own form (object names,
// texts and size), so that both behave alike.
class GeneratorWindow : public QDialog {
    Q_OBJECT
public:
    explicit GeneratorWindow(QWidget *parent);

    // The form's controls, once the form is set up on this window. The layout's first two items
    // are the notice and the row of controls; a figure goes below them.
    void setControls(QVBoxLayout *layout, QComboBox *choices, QPushButton *generate);

    // Fills the choice list (the first entry chosen), calls generate at each press of "Generar",
    // shows the window maximised and runs it modally until the user closes it.
    void run(const QStringList &entries, const std::function<void()> &generate);

    // The index and the text of the entry chosen in the choice list.
    int chosen() const;
    QString chosenText() const;
    // Removes the figure below the controls: it leaves the layout and the screen at once, and
    // is deleted when control returns to the event loop.
    void discardFigure();
    // Shows canvas below the controls, under a new navigation toolbar bound to it; a figure of
    // no visible case says so on its canvas. Returns the toolbar, which lives as long as the
    // figure.
    NavigationToolbar *showFigure(std::unique_ptr<PlotCanvas> canvas, bool noCases = false);

    // The generator window that widget is, or nullptr.
    static GeneratorWindow *of(QWidget *widget);

private:
    QVBoxLayout *layout_ = nullptr;
    QComboBox *choices_ = nullptr;
    QPushButton *generate_ = nullptr;
};
