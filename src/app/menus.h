#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMainWindow;
class QMenu;
namespace actions {
class Registry;
}

// What the menu bar offers beyond the search itself, by the conventions of a desktop program:
// "Abrir reciente" and "Salir" in "Archivo", the information dialogs, and "Atajos de teclado…",
// the list of every shortcut of the window's menus.
class MenusController : public QObject {
    Q_OBJECT
public:
    // openRecent opens a database chosen in "Abrir reciente".
    MenusController(QMainWindow &window, actions::Registry &registry,
        std::function<void(const QString &)> openRecent);

    QMenu *recentMenu() const { return recent_; }

    // Shows the list of shortcuts in a modal dialog.
    void showShortcuts();

private:
    void fillRecent();

    QMainWindow &window_;
    QMenu *recent_;
    std::function<void(const QString &)> openRecent_;
};
