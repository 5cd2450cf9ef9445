/*
 * Adds the File menu entries for exporting the visible cases and for saving and opening searches,
 * and carries them out. Each saving entry goes through saveThroughChooser, which asks for a path
 * and shows the message its writer returns. The functions that take a path do the work without any
 * dialog and throw on failure, so the menu slots run them inside diagnostics::runAction. Opening a
 * search prepares a complete plan, clears the current search and only then applies the plan.
 */
#include "app/mainwindow.h"

#include "data/diagnostics.h"
#include "data/filechooser.h"
#include "data/tabularfile.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "interaction/caseexport.h"
#include "interaction/savedsearch.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

// Exporting the visible cases, and saving and opening searches.

namespace {

const QString kExportFolder = QStringLiteral("exportaciones");
const QString kSearchFolder = QStringLiteral("busquedas");

QStringList searchFilters()
{
    return { QStringLiteral("Búsqueda guardada (*.json)") };
}

// For messages only; files are read and written with the path as Qt gives it.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Lets a window shortcut win over a line edit that would take the same keys for itself (on some
// desktops Ctrl+E moves to the end of the line): the line edit never sees them as its own.
class ShortcutPriority : public QObject {
public:
    ShortcutPriority(Qt::Key key, Qt::KeyboardModifiers modifiers, QObject *parent)
        : QObject(parent)
        , key_(key)
        , modifiers_(modifiers)
    {
    }

protected:
    // Qt first offers a possible shortcut to the focused widget as a ShortcutOverride event, and a
    // widget that accepts it gets the key instead of the shortcut. Returning true keeps the event
    // from the field, so the field cannot claim it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *keys = static_cast<QKeyEvent *>(event);
        // The keypad flag is dropped and the rest must match exactly: with Ctrl+E set,
        // Ctrl+Shift+E still reaches the field.
        return keys->key() == key_ && (keys->modifiers() & ~Qt::KeypadModifier) == modifiers_;
    }

private:
    Qt::Key key_;
    Qt::KeyboardModifiers modifiers_;
};

} // namespace

void MainWindow::addExportActions()
{
    // Entries appear in the menu in the order of these calls.
    const auto add = [this](const QString &text, const char *name, void (MainWindow::*slot)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        fileMenu()->addAction(action);
        // The slot is captured by value because the parameter is gone by the time the action is
        // triggered.
        connect(action, &QAction::triggered, this,
            [this, slot] { diagnostics::runAction(QString(), [this, slot] { (this->*slot)(); }); });
        return action;
    };
    add(tr("Exportar casos…"), "exportarCasosAction", &MainWindow::exportarCasos)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Typed right after a search, in one of its fields.
    auto *priority = new ShortcutPriority(Qt::Key_E, Qt::ControlModifier, this);
    // Reaches the line edits that exist now, at any depth; one created later needs the filter
    // installed too. A single object can serve them all, as it keeps nothing about a particular
    // field.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->installEventFilter(priority);
    fileMenu()->addSeparator();
    add(tr("Guardar búsqueda…"), "guardarBusquedaAction", &MainWindow::guardarBusqueda);
    add(tr("Abrir búsqueda…"), "abrirBusquedaAction", &MainWindow::abrirBusqueda);
}

int MainWindow::exportCasesTo(const QString &path)
{
    // Settled before any row is gathered, so an unknown format throws without touching the file.
    const std::optional<TabularFormat> format = tabularFormatOf(path);
    if (!format)
        throw FileWriteError(QStringLiteral("formato desconocido (se exporta a xlsx o csv)"));
    const CaseRows rows = visibleRows(*filter_proxy_model);
    exportCases(rows, path, *format);
    return static_cast<int>(rows.size());
}

void MainWindow::saveSearchTo(const QString &path)
{
    // The search is captured as an argument, hence before writing starts; if the capture throws, a
    // file already at path is left alone.
    savedsearch::writeSearchFile(
        path, savedsearch::capture(*this, checklistModels(), *filter_proxy_model));
}

QString MainWindow::openSearchFrom(const QString &path)
{
    // Everything is read and checked before the first control changes.
    const savedsearch::Plan plan
        = savedsearch::plan(savedsearch::readSearchFile(path), *this, checklistModels());
    // Clears first, so that no criterion of the current search mixes with those of the opened one.
    clearSelections();
    savedsearch::apply(plan, *this,
        [this](int id, const QStringList &unticked) { confirmChecklistWith(id, unticked); });
    return savedsearch::missingReport(plan);
}

void MainWindow::exportarCasos()
{
    saveThroughChooser(tr("Exportar casos"), tabularFilters(), QStringLiteral("casos"),
        kExportFolder, QStringLiteral("no se pudieron exportar los casos a \"%1\""),
        [this](const QString &path) {
            const int count = exportCasesTo(path);
            // This form of arg() fills both places in one pass, so a file called a%1.csv keeps its
            // name in the message; it takes strings, hence QString::number.
            return tr("%1 casos exportados a \"%2\"").arg(QString::number(count), native(path));
        });
}

void MainWindow::guardarBusqueda()
{
    saveThroughChooser(tr("Guardar búsqueda"), searchFilters(), QStringLiteral("busqueda"),
        kSearchFolder, QStringLiteral("no se pudo guardar la búsqueda en \"%1\""),
        [this](const QString &path) {
            saveSearchTo(path);
            return tr("Búsqueda guardada en \"%1\"").arg(native(path));
        });
}

void MainWindow::saveThroughChooser(const QString &title, const QStringList &filters,
    const QString &name, const QString &folder, const QString &failure,
    const std::function<QString(const QString &)> &write)
{
    const filechooser::Chosen chosen
        = filechooser::chooseFileToSave(this, title, filters, name, folder);
    // An empty path means that nothing was chosen, which is not reported as a failure.
    if (chosen.path.isEmpty())
        return;
    // The writer runs before showMessage, so if it throws, no message of success appears. The
    // failure text must hold %1 for the path.
    diagnostics::runAction(
        failure.arg(native(chosen.path)), [&] { statusBar()->showMessage(write(chosen.path)); });
}

void MainWindow::abrirBusqueda()
{
    const QString path
        = filechooser::chooseFileToOpen(this, tr("Abrir búsqueda"), searchFilters(), kSearchFolder);
    if (path.isEmpty())
        return;
    QString notice;
    if (!diagnostics::runAction(
            QStringLiteral("no se pudo abrir la búsqueda \"%1\"").arg(native(path)),
            [&] { notice = openSearchFrom(path); }))
        return;
    // The search is already open here; a notice about what was missing takes the place of the
    // message of success.
    if (!notice.isEmpty())
        diagnostics::reportFailure(notice);
    else
        statusBar()->showMessage(tr("Búsqueda abierta: \"%1\"").arg(native(path)));
}
