#include "app/mainwindow.h"

#include "app/databasefile.h"
#include "data/database.h"
#include "data/diagnostics.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenu>
#include <QStatusBar>

// The open database: opening another one from the "Archivo" menu, and the window title.

void MainWindow::addDatabaseActions()
{
    openDatabase_Action = new QAction(tr("Abrir base de datos…"), this);
    openDatabase_Action->setObjectName(QStringLiteral("openDatabase_Action"));
    openDatabase_Action->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    fileMenu()->addAction(openDatabase_Action);
    connect(openDatabase_Action, &QAction::triggered, this, [this] {
        diagnostics::runAction(QStringLiteral("no se pudo abrir la base de datos"),
            [this] { showOpenDatabaseWindow(); });
    });
}

void MainWindow::showOpenDatabaseWindow()
{
    const QString path = askDatabaseFile(this, startFolderFor(db->path()));
    if (!path.isEmpty())
        openDatabase(path);
}

bool MainWindow::openDatabase(const QString &path)
{
    // Everything is read before anything of the window changes, so that a failure leaves the
    // open database as it was.
    std::unique_ptr<Database> next;
    LoadedCases loaded;
    try {
        next = std::make_unique<Database>(path);
        loaded = loadCases(*next);
    } catch (const LoadError &e) {
        diagnostics::reportFailure(QString::fromUtf8(e.what()));
        return false;
    }

    closeOpenDialogs();
    TableModel *oldModel = model;
    CustomSortFilterProxyModel *oldProxy = filter_proxy_model;
    QItemSelectionModel *oldSelection = ui->tablaMuestra->selectionModel();
    setCases(std::move(loaded));
    createFilterProxyModel(); // a new proxy, without predicates, on the new cases
    delete oldSelection; // the view makes its own for the new proxy and keeps no old one
    delete oldProxy;
    delete oldModel;
    resetSearchControls(); // the handlers now find no predicate to remove
    createHelperModels(); // each replaces and deletes the old checklist
    dropChecklistCopies();
    if (menu) {
        menu->deleteLater(); // its actions copy from the rows of the old cases
        menu = nullptr;
    }
    ownedDb = std::move(next); // closes the old database if the window owned it
    db = ownedDb.get();
    updateTitle();
    statusBar()->clearMessage(); // a message about the old database says nothing of this one
    rememberDatabase(path);
    return true;
}

void MainWindow::closeOpenDialogs()
{
    // Dialogs are modal and run inside the action that opened them; closed here, each returns
    // to that action once this one ends, and none of them reads the old cases again.
    for (QDialog *dialog : findChildren<QDialog *>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
}

void MainWindow::updateTitle()
{
    const QFileInfo file(db->path());
    setWindowFilePath(file.absoluteFilePath());
    setWindowTitle(
        tr("%1 (%2) — %3")
            .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()), formTitle));
}
