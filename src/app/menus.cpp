/*
 * Connects entries of the window's menus to what they do: the submenu of recent databases, closing
 * the window, the list of shortcuts and the information dialogs. The constructor places the
 * submenu and claims the actions in the registry. After that, fillRecent rebuilds the submenu each
 * time it is about to show, and a chosen entry passes its path to the openRecent callback. The
 * controller is a child of the window it refers to, so it does not outlive it.
 */
#include "app/menus.h"

#include "app/actions.h"
#include "app/databasefile.h"
#include "interaction/informationdialogs.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

MenusController::MenusController(QMainWindow &window, actions::Registry &registry,
    std::function<void(const QString &)> openRecent)
    : QObject(&window)
    , window_(window)
    , recent_(new QMenu(tr("Abrir reciente"), registry.menu(actions::Menu::File)))
    , openRecent_(std::move(openRecent))
{
    // "Abrir reciente" right after "Abrir base de datos…".
    recent_->setObjectName(QStringLiteral("menuAbrirReciente"));
    // The registry must already have its File menu, which is also the parent that owns the
    // submenu.
    QMenu &file = *registry.menu(actions::Menu::File);
    const QList<QAction *> items = file.actions();
    const int open = items.indexOf(registry.action(actions::OpenDatabase));
    // insertMenu puts the submenu before the given action: with the open action at 0, that is the
    // item at 1. When the open action is missing (-1) or last, the null pointer appends the
    // submenu at the end.
    file.insertMenu(open >= 0 && open + 1 < items.size() ? items.at(open + 1) : nullptr, recent_);
    connect(recent_, &QMenu::aboutToShow, this, &MenusController::fillRecent);
    fillRecent(); // so that the menu is never an empty one

    // On macOS this role moves the action to the application menu.
    registry.action(actions::Quit)->setMenuRole(QAction::QuitRole);
    // Closing the window, instead of quitting the application outright, lets its close event run
    // first.
    registry.claim(actions::Quit, &window, [&window](bool) { window.close(); });
    registry.claim(actions::Shortcuts, this, [this](bool) { showShortcuts(); });
    registry.claim(actions::About, this, [&window](bool) { runAboutDialog(&window); });
    registry.claim(actions::Methodology, this, [&window](bool) { runMethodologyDialog(&window); });
    registry.claim(actions::HowToCite, this, [&window](bool) { runHowToCiteDialog(&window); });
}

void MenusController::fillRecent()
{
    // Deletes the old entries, which the menu owns, and their connections go with them.
    recent_->clear();
    const QStringList paths = recentfiles::existing();
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        // "1 basededatos.db (/datos)", with a mnemonic digit; "&" in a name is shown as it is.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        folder.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number is filled in first, then name and folder in a single call, so that a %2 or %3
        // within a file name is not taken for a place to fill.
        QAction *entry
            = recent_->addAction(QStringLiteral("&%1 %2 (%3)").arg(i + 1).arg(name, folder));
        entry->setData(path);
        // The path is captured by value because the list it comes from ends with this function.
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

void MenusController::showShortcuts()
{
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("atajosDialog"));
    dialog.setWindowTitle(tr("Atajos de teclado"));
    auto *layout = new QVBoxLayout(&dialog);
    const auto list = actions::Registry::shortcuts(window_);
    auto *table = new QTableWidget(int(list.size()), 2, &dialog);
    table->setObjectName(QStringLiteral("atajosTabla"));
    table->setAccessibleName(tr("Atajos de teclado"));
    table->setHorizontalHeaderLabels({ tr("Acción"), tr("Atajo") });
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (int row = 0; row < int(list.size()); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(list[size_t(row)].first));
        table->setItem(row, 1, new QTableWidgetItem(list[size_t(row)].second));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // By default a table uses Tab to move between its cells, which would hold the keyboard back
    // from the Close button.
    keyboard::leaveWithTab(*table);
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so it emits rejected and never accepted.
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(460, 420);
    // Blocks until the dialog closes; the dialog is on the stack and destroys its children as it
    // goes.
    dialog.exec();
}
