/*
 * Runs a modal dialog whose layout keeps two head items and, below them, whatever showFigure
 * appends. setControls has to come before run, chosen, discardFigure and showFigure, which use the
 * pointers it stores. showFigure does not remove an earlier figure: to show one at a time,
 * discardFigure is called first.
 */
#include "plot/generatorwindow.h"

#include "data/diagnostics.h"
#include "ui/appicon.h"
#include "ui/windowfit.h"
#include "plot/navigationtoolbar.h"
#include "plot/noticelabel.h"
#include "plot/plotcanvas.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The notice and the row of controls.
constexpr int kControlItems = 2;
} // namespace

GeneratorWindow::GeneratorWindow(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void GeneratorWindow::setControls(QVBoxLayout *layout, QComboBox *choices, QPushButton *generate)
{
    layout_ = layout;
    choices_ = choices;
    generate_ = generate;
    setWindowIcon(applicationIcon());
    // A long notice wraps rather than set the window's width.
    if (auto *notice = qobject_cast<QLabel *>(layout->itemAt(0)->widget()))
        wrapNotice(*notice);
}

void GeneratorWindow::run(const QStringList &entries, const std::function<void()> &generate)
{
    choices_->addItems(entries);
    // The callback is captured by value because the connection belongs to the button and window
    // and outlasts this call. The chosen text is read at each press, not here.
    connect(generate_, &QPushButton::clicked, this, [this, generate] {
        diagnostics::runAction(
            this, QStringLiteral("no se pudo generar \"%1\"").arg(chosenText()), generate);
    });
    fitToScreen(*this); // the size it takes back when no longer maximised
    showMaximized();
    exec();
}

int GeneratorWindow::chosen() const
{
    return choices_->currentIndex();
}

QString GeneratorWindow::chosenText() const
{
    return choices_->currentText();
}

void GeneratorWindow::discardFigure()
{
    // Each take moves later items down to index 2: with a toolbar and a canvas the count goes 4,
    // 3, 2 and the loop ends.
    while (layout_->count() > kControlItems) {
        QLayoutItem *item = layout_->takeAt(kControlItems);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // The layout item does not own its widget, so the two are freed separately.
        delete item;
    }
}

NavigationToolbar *GeneratorWindow::showFigure(std::unique_ptr<PlotCanvas> canvas, bool noCases)
{
    if (noCases)
        canvas->setNotice(tr("Sin casos visibles"));
    PlotCanvas *plot = canvas.release(); // the layout's widget takes it
    auto *toolbar = new NavigationToolbar(plot, this);
    toolbar->setFigureName(chosenText());
    layout_->addWidget(toolbar);
    layout_->addWidget(plot);
    return toolbar;
}

GeneratorWindow *GeneratorWindow::of(QWidget *widget)
{
    return qobject_cast<GeneratorWindow *>(widget);
}
