/*
 * Builds the menus and actions of the main window from the kActions table and hands them out by
 * id. The constructor makes the menus first and then puts each declared action in its place.
 * Owners afterwards claim an action or adopt one of their own in its stead, and check() throws
 * when some are left over. shortcuts() needs no registry: it reads back what a window's menus
 * really hold.
 */
#include "app/actions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <stdexcept>
#include <utility>
#include <string>

namespace actions {

namespace {

QMenu *makeMenu(QMainWindow &window, const QString &title, const char *name)
{
    auto *menu = new QMenu(title, &window);
    menu->setObjectName(QLatin1String(name));
    window.menuBar()->addMenu(menu);
    return menu;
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

// Goes down into submenus in menu order. seen is shared between calls, so an action reachable both
// from a menu and from the window is listed once, where it was met first.
void collect(const QList<QAction *> &actions, std::vector<std::pair<QString, QString>> &out,
    QSet<const QAction *> &seen)
{
    for (const QAction *a : actions) {
        if (seen.contains(a))
            continue;
        seen.insert(a);
        if (a->menu())
            collect(a->menu()->actions(), out, seen);
        else if (!a->isSeparator() && !a->shortcut().isEmpty())
            out.emplace_back(plainText(*a), a->shortcut().toString(QKeySequence::NativeText));
    }
}

} // namespace

// view_ has to be made before order_, which takes it as its parent. order_ does not go through
// makeMenu(), since that would put it in the menu bar.
Registry::Registry(QMainWindow &window)
    : QObject(&window)
    , window_(window)
    , file_(makeMenu(window, tr("&Archivo"), "menuArchivo"))
    , edit_(makeMenu(window, tr("&Editar"), "menuEditar"))
    , view_(makeMenu(window, tr("&Ver"), "menuVer"))
    , order_(new QMenu(tr("&Ordenar casos por"), view_))
    , help_(makeMenu(window, tr("Ay&uda"), "menuAyuda"))
{
    order_->setObjectName(QStringLiteral("menuOrdenar"));
    // Added before the loop places any action, which keeps the submenu first in its menu.
    view_->addMenu(order_);
    for (const Declaration &d : kActions)
        place(d.id, new QAction(&window));
}

QMenu *Registry::menu(Menu menu) const
{
    switch (menu) {
    case Menu::File:
        return file_;
    case Menu::Edit:
        return edit_;
    case Menu::View:
        return view_;
    case Menu::Order:
        return order_;
    case Menu::Help:
        return help_;
    case Menu::Bar:
    case Menu::Window:
        break;
    }
    // Bar and Window have no QMenu; place() picks their widgets itself.
    return nullptr;
}

void Registry::place(Id id, QAction *action)
{
    const Declaration &d = kActions[size_t(id)];
    action->setObjectName(QLatin1String(d.objectName));
    action->setText(QString::fromUtf8(d.text));
    // Takes all the key combinations the platform gives the standard key, which may be none. The
    // next test then falls back on keys: Quit gets Ctrl+Q where the platform has no key for it.
    if (d.standardKey != QKeySequence::UnknownKey)
        action->setShortcuts(d.standardKey);
    if (action->shortcuts().isEmpty() && d.keys != 0)
        action->setShortcut(QKeySequence(d.keys));
    QWidget *shownIn = d.menu == Menu::Window ? static_cast<QWidget *>(&window_)
        : d.menu == Menu::Bar                 ? static_cast<QWidget *>(window_.menuBar())
                                              : menu(d.menu);
    // Null while the constructor runs, the declared action when adopt() calls.
    QAction *before = std::exchange(actions_[size_t(id)], action);
    if (before) {
        // Taken over: the new action stands where the declared one stood.
        shownIn->insertAction(before, action);
        // Deleting the action also drops the connections claim() made on it, so an id is to be
        // adopted before anything is connected to its action.
        delete before;
        return;
    }
    // menu() gives null for Bar and Window, so their declarations must keep separatorBefore false.
    if (d.separatorBefore)
        menu(d.menu)->addSeparator();
    shownIn->addAction(action);
}

void Registry::claim(Id id, const QObject *receiver, std::function<void(bool)> triggered)
{
    claimed_[size_t(id)] = true;
    connect(actions_[size_t(id)], &QAction::triggered, receiver, std::move(triggered));
}

void Registry::adopt(Id id, QAction *made)
{
    claimed_[size_t(id)] = true;
    place(id, made);
}

std::vector<const char *> Registry::unclaimed() const
{
    std::vector<const char *> names;
    for (const Declaration &d : kActions) {
        if (!claimed_[size_t(d.id)])
            names.push_back(d.objectName);
    }
    return names;
}

void Registry::check() const
{
    std::string names;
    for (const char *name : unclaimed())
        names += std::string(names.empty() ? "" : ", ") + name;
    if (!names.empty())
        throw std::logic_error("actions that nothing does: " + names);
}

std::vector<std::pair<QString, QString>> Registry::shortcuts(const QMainWindow &window)
{
    std::vector<std::pair<QString, QString>> out;
    QSet<const QAction *> seen;
    if (window.menuBar())
        collect(window.menuBar()->actions(), out, seen);
    // Then the window's own actions, which no menu shows (Ctrl+F of the text search).
    collect(window.actions(), out, seen);
    return out;
}

} // namespace actions
