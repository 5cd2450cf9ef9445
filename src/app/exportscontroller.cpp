#include "app/exportscontroller.h"

#include "data/diagnostics.h"
#include "data/settingskeys.h"
#include "data/tabularfile.h"
#include "filtering/casesession.h"
#include "interaction/caseexport.h"
#include "interaction/savedsearch.h"
#include "ui/filechooser.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

namespace {

QStringList searchFilters()
{
    return { QStringLiteral("Búsqueda guardada (*.json)") };
}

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
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *keys = static_cast<QKeyEvent *>(event);
        return keys->key() == key_ && (keys->modifiers() & ~Qt::KeypadModifier) == modifiers_;
    }

private:
    Qt::Key key_;
    Qt::KeyboardModifiers modifiers_;
};

} // namespace

ExportsController::ExportsController(QWidget &window, QMenu &menu, QStatusBar &bar)
    : QObject(&window)
    , window_(window)
    , bar_(bar)
{
    const auto add = [&](const QString &text, const char *name, void (ExportsController::*run)()) {
        auto *action = new QAction(text, &window);
        action->setObjectName(QLatin1String(name));
        menu.addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    add(tr("Exportar casos…"), "exportarCasosAction", &ExportsController::exportarCasos)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Typed right after a search, in one of its fields.
    auto *priority = new ShortcutPriority(Qt::Key_E, Qt::ControlModifier, this);
    for (QLineEdit *field : window.findChildren<QLineEdit *>())
        field->installEventFilter(priority);
    menu.addSeparator();
    add(tr("Guardar búsqueda…"), "guardarBusquedaAction", &ExportsController::guardarBusqueda);
    add(tr("Abrir búsqueda…"), "abrirBusquedaAction", &ExportsController::abrirBusqueda);
}

CaseSession &ExportsController::session() const
{
    if (!session_)
        throw Error(QStringLiteral("no hay casos abiertos"));
    return *session_;
}

int ExportsController::exportCasesTo(const QString &path)
{
    const std::optional<TabularFormat> format = tabularFormatOf(path);
    if (!format)
        throw FileWriteError(QStringLiteral("formato desconocido (se exporta a xlsx o csv)"));
    const CaseRows rows = session().visibleRows();
    exportCases(rows, path, *format);
    return static_cast<int>(rows.size());
}

void ExportsController::saveSearchTo(const QString &path)
{
    savedsearch::writeSearchFile(path, session().state());
}

QString ExportsController::openSearchFrom(const QString &path)
{
    return savedsearch::openIn(session(), savedsearch::readSearchFile(path));
}

void ExportsController::exportarCasos()
{
    saveThroughChooser(tr("Exportar casos"), tabularFilters(), QStringLiteral("casos"),
        settingskeys::kExportsPurpose, QStringLiteral("no se pudieron exportar los casos a \"%1\""),
        [this](const QString &path) {
            const int count = exportCasesTo(path);
            return tr("%1 casos exportados a \"%2\"").arg(QString::number(count), native(path));
        });
}

void ExportsController::guardarBusqueda()
{
    saveThroughChooser(tr("Guardar búsqueda"), searchFilters(), QStringLiteral("busqueda"),
        settingskeys::kSearchesPurpose, QStringLiteral("no se pudo guardar la búsqueda en \"%1\""),
        [this](const QString &path) {
            saveSearchTo(path);
            return tr("Búsqueda guardada en \"%1\"").arg(native(path));
        });
}

void ExportsController::saveThroughChooser(const QString &title, const QStringList &filters,
    const QString &name, const QString &purpose, const QString &failure,
    const std::function<QString(const QString &)> &write)
{
    const filechooser::Chosen chosen
        = filechooser::chooseFileToSave(&window_, title, filters, name, purpose);
    if (chosen.path.isEmpty())
        return;
    diagnostics::runAction(
        &window_, failure.arg(native(chosen.path)), [&] { bar_.showMessage(write(chosen.path)); });
}

void ExportsController::abrirBusqueda()
{
    const QString path = filechooser::chooseFileToOpen(
        &window_, tr("Abrir búsqueda"), searchFilters(), settingskeys::kSearchesPurpose);
    if (path.isEmpty())
        return;
    diagnostics::runAction(
        &window_, QStringLiteral("no se pudo abrir la búsqueda \"%1\"").arg(native(path)), [&] {
            const QString notice = openSearchFrom(path);
            if (!notice.isEmpty())
                diagnostics::reportFailure(&window_, notice);
            else
                bar_.showMessage(tr("Búsqueda abierta: \"%1\"").arg(native(path)));
        });
}
