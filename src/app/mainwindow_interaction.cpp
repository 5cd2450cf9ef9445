#include "app/mainwindow.h"

#include "data/tsv.h"
#include "filtering/customsortfilterproxymodel.h"
#include "interaction/contextmenu.h"
#include "interaction/informationdialogs.h"
#include "interaction/tablecopy.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QCursor>
#include <QMenu>

// The case table's context menu and the information dialogs.

// Every copy replaces the whole clipboard; with nothing to copy it is left as it was.
static void copyIfAny(QClipboard *clipboard, const QString &text)
{
    if (!text.isEmpty())
        clipboard->setText(text);
}

void MainWindow::contextMenuTabla(const QPoint &pos)
{
    if (menu)
        menu->deleteLater(); // an earlier request's menu is never reused
    menu = buildContextMenu(this,
        { { tr("Copiar Texto"), [this, pos] { copySlot(pos); } },
            { tr("Copiar Cita"), [this, pos] { citaSlot(pos); } },
            { tr("Copiar Texto como Tabla"), [this, pos] { copyTableSlot(pos); } } });
    menu->popup(QCursor::pos());
}

void MainWindow::copySlot(const QPoint &)
{
    copyIfAny(clipboard, copyText(*filter_proxy_model, shownSelectedIndexes(*ui->tablaMuestra)));
}

void MainWindow::copyTableSlot(const QPoint &)
{
    copyIfAny(clipboard,
        writeTsv(copyTableRows(*filter_proxy_model, shownSelectedIndexes(*ui->tablaMuestra))));
}

void MainWindow::citaSlot(const QPoint &pos)
{
    copyIfAny(clipboard, citationText(*filter_proxy_model, ui->tablaMuestra->rowAt(pos.y())));
}

void MainWindow::showAboutWindow()
{
    runAboutDialog(this);
}

void MainWindow::showMetodologiaWindow()
{
    runMetodologiaDialog(this);
}

void MainWindow::showCitaHowWindow()
{
    runCitaHowDialog(this);
}
