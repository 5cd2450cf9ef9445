#include "app/mainwindow.h"

#include "app/readingstatus.h"
#include "data/diagnostics.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/searchcriteria.h"
#include "interaction/caserecord.h"
#include "ui_mainwindow.h"

#include <QKeyEvent>
#include <QSettings>
#include <QStatusBar>

// Reading aids: the case counter and the checklist buttons' figures, the record of one case, and
// the search that ignores accents.

namespace {

const QString kIgnorarTildesKey = QStringLiteral("busqueda/ignorarTildes");

// Return or Enter on the case table opens the record of its current case, as a double-click
// does; the table has no use of its own for these keys (it edits nothing).
class EnterOpensRecord : public QObject {
public:
    EnterOpensRecord(QAbstractItemView &view, MainWindow &window)
        : QObject(&window)
        , view_(view)
        , window_(window)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &view_ || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
            || !view_.currentIndex().isValid())
            return false;
        window_.showFichaCaso(view_.currentIndex());
        return true;
    }

private:
    QAbstractItemView &view_;
    MainWindow &window_;
};

} // namespace

void MainWindow::addReadingAids()
{
    // The option sits at the end of the second row of the search panel, after the specified
    // fields, and keeps its remembered state: ticking it here, before it is connected, searches
    // nothing.
    chkIgnorarTildes = new QCheckBox(tr("Ignorar tildes"), ui->centralwidget);
    chkIgnorarTildes->setObjectName(QStringLiteral("chkIgnorarTildes"));
    chkIgnorarTildes->setMaximumHeight(34);
    chkIgnorarTildes->setToolTip(
        tr("Número de sentencia, carátula y temas: buscar sin distinguir tildes ni diéresis "
           "(«peru» encuentra «Perú»)"));
    chkIgnorarTildes->setChecked(QSettings().value(kIgnorarTildesKey, false).toBool());
    ui->horizontalLayout_2->addWidget(chkIgnorarTildes);
    connect(chkIgnorarTildes, &QCheckBox::toggled, this, &MainWindow::ignorarTildesChanged);
    // Remembered when the user ticks it, not when a saved search sets it.
    connect(chkIgnorarTildes, &QCheckBox::clicked, this,
        [](bool on) { QSettings().setValue(kIgnorarTildesKey, on); });

    std::array<QPushButton *, checklists::kCount> buttons {};
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = findChild<QPushButton *>(QLatin1String(checklists::kChecklists[i].button));
    readingStatus = new ReadingStatus(*statusBar(), buttons, this);

    connect(ui->tablaMuestra, &QAbstractItemView::doubleClicked, this, &MainWindow::showFichaCaso);
    ui->tablaMuestra->installEventFilter(new EnterOpensRecord(*ui->tablaMuestra, *this));
}

void MainWindow::followProxy()
{
    if (readingStatus)
        readingStatus->watch(filter_proxy_model);
}

bool MainWindow::ignoringAccents() const
{
    return chkIgnorarTildes && chkIgnorarTildes->isChecked();
}

void MainWindow::ignorarTildesChanged()
{
    for (size_t id = 0; id < criteria::kCriteria.size(); ++id) {
        const criteria::Criterion &c = criteria::kCriteria[id];
        if (c.rule == criteria::Rule::FoldedText)
            setCriterion(
                static_cast<int>(id), findChild<QLineEdit *>(QLatin1String(c.control))->text());
    }
}

void MainWindow::showFichaCaso(const QModelIndex &index)
{
    if (index.isValid())
        diagnostics::runAction(QStringLiteral("no se pudo mostrar la ficha del caso"),
            [&] { runCaseRecord(this, *filter_proxy_model, index.row(), *clipboard); });
}
