#include "app/menus.h"

#include "app/databasefile.h"
#include "ui/keyboardorder.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QAction *action(const QWidget &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

void setShortcut(const QWidget &window, const char *name, const QKeySequence &keys)
{
    if (QAction *a = action(window, name))
        a->setShortcut(keys);
}

// An action's text as a list shows it: no mnemonic marks, no final ellipsis.
QString plainText(const QAction &a)
{
    QString text = a.text();
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

void collect(const QList<QAction *> &actions, QList<QPair<QString, QString>> &out,
    QSet<const QAction *> &seen)
{
    for (const QAction *a : actions) {
        if (seen.contains(a))
            continue;
        seen.insert(a);
        if (a->menu())
            collect(a->menu()->actions(), out, seen);
        else if (!a->isSeparator() && !a->shortcut().isEmpty())
            out << qMakePair(plainText(*a), a->shortcut().toString(QKeySequence::NativeText));
    }
}

} // namespace

MenusController::MenusController(QMainWindow &window, QMenu &fileMenu, QMenu &viewMenu,
    QAction &methodology, std::function<void(const QString &)> openRecent)
    : QObject(&window)
    , window_(window)
    , recent_(new QMenu(tr("Abrir reciente"), &fileMenu))
    , openRecent_(std::move(openRecent))
{
    // "Abrir reciente" right after "Abrir base de datos…".
    recent_->setObjectName(QStringLiteral("menuAbrirReciente"));
    const QList<QAction *> items = fileMenu.actions();
    const int open = items.indexOf(action(window, "openDatabase_Action"));
    fileMenu.insertMenu(
        open >= 0 && open + 1 < items.size() ? items.at(open + 1) : nullptr, recent_);
    connect(recent_, &QMenu::aboutToShow, this, &MenusController::fillRecent);
    fillRecent(); // so that the menu is never an empty one

    setShortcut(window, "guardarBusquedaAction", QKeySequence::Save);
    setShortcut(window, "abrirBusquedaAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    fileMenu.addSeparator();
    auto *quit = fileMenu.addAction(tr("Salir"));
    quit->setObjectName(QStringLiteral("salirAction"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, &window, &QWidget::close);

    methodology.setShortcut(QKeySequence::HelpContents);

    viewMenu.addSeparator();
    auto *list = viewMenu.addAction(tr("Atajos de teclado…"));
    list->setObjectName(QStringLiteral("atajosAction"));
    connect(list, &QAction::triggered, this, &MenusController::showShortcuts);
}

void MenusController::fillRecent()
{
    recent_->clear();
    const QStringList paths = recentfiles::existing();
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        // "1 basededatos.db (/datos)", with a mnemonic digit; "&" in a name is shown as it is.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        folder.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry
            = recent_->addAction(QStringLiteral("&%1 %2 (%3)").arg(i + 1).arg(name, folder));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { openRecent_(path); });
    }
    if (paths.isEmpty()) {
        QAction *none = recent_->addAction(tr("(ninguna)"));
        none->setEnabled(false);
    }
    recent_->addSeparator();
    QAction *empty = recent_->addAction(tr("Vaciar la lista"));
    empty->setObjectName(QStringLiteral("vaciarRecientesAction"));
    empty->setEnabled(!paths.isEmpty());
    // The menu is made afresh when it next opens (not here: this action is being triggered).
    connect(empty, &QAction::triggered, this, [] { recentfiles::clear(); });
}

QList<QPair<QString, QString>> MenusController::shortcuts(const QMainWindow &window)
{
    QList<QPair<QString, QString>> out;
    QSet<const QAction *> seen;
    if (window.menuBar())
        collect(window.menuBar()->actions(), out, seen);
    // Then the window's own actions, which no menu shows (Ctrl+F of the text search).
    collect(window.actions(), out, seen);
    return out;
}

void MenusController::showShortcuts()
{
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("atajosDialog"));
    dialog.setWindowTitle(tr("Atajos de teclado"));
    auto *layout = new QVBoxLayout(&dialog);
    const QList<QPair<QString, QString>> list = shortcuts(window_);
    auto *table = new QTableWidget(list.size(), 2, &dialog);
    table->setObjectName(QStringLiteral("atajosTabla"));
    table->setAccessibleName(tr("Atajos de teclado"));
    table->setHorizontalHeaderLabels({ tr("Acción"), tr("Atajo") });
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (int row = 0; row < list.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(list.at(row).first));
        table->setItem(row, 1, new QTableWidgetItem(list.at(row).second));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    keyboard::leaveWithTab(*table);
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(460, 420);
    dialog.exec();
}
