#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

// What the menu bar offers beyond the search itself, by the conventions of a desktop program:
// "Abrir reciente" and "Salir" in "Archivo", the usual shortcuts of its actions, F1 for the
// methodology, and "Atajos de teclado…", the list of every shortcut of the window's menus.
class MenusController : public QObject {
    Q_OBJECT
public:
    // openRecent opens a database chosen in "Abrir reciente".
    MenusController(QMainWindow &window, QMenu &fileMenu, QMenu &viewMenu, QAction &methodology,
        std::function<void(const QString &)> openRecent);

    // Every action of window's menu bar (submenus included) and of the window itself that has
    // a shortcut, in menu order, as (text without "&" or "…", shortcut) pairs.
    static QList<QPair<QString, QString>> shortcuts(const QMainWindow &window);

    QMenu *recentMenu() const { return recent_; }

public slots:
    // Shows the list of shortcuts in a modal dialog.
    void showShortcuts();

private:
    void fillRecent();

    QMainWindow &window_;
    QMenu *recent_;
    std::function<void(const QString &)> openRecent_;
};
