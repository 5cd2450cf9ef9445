#include "app/mainwindow.h"

#include "data/windowfit.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/filtercombobox.h"
#include "filtering/selectionkeeper.h"
#include "interaction/tablehelpers.h"
#include "ui_mainwindow.h"

#include <QShowEvent>

// What the window adds to its controls once they are made: a selection that survives every
// re-filter, the copy key, the message of an empty result, the names of the choice lists, and
// a size that fits the screen.

void MainWindow::finishWindow()
{
    QTableView *table = ui->tablaMuestra;
    new SelectionKeeper(*filter_proxy_model, *table->selectionModel());
    installCopyShortcut(*table, [this] { copyTableSlot(QPoint()); });
    new EmptyResultNotice(*table, *filter_proxy_model, tr("Ningún caso coincide con la búsqueda"));
    ui->tipoSentCombo->setFilterName(tr("Tipo de sentencia"));
}

void MainWindow::showEvent(QShowEvent *event)
{
    // The form's size where the screen holds it; the first showing fits it to a smaller screen.
    if (!event->spontaneous() && !fittedToScreen) {
        fittedToScreen = true;
        fitToScreen(*this);
    }
    QMainWindow::showEvent(event);
}
