#pragma once

#include "interaction/contextmenu.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class CaseColumns;
class CaseSession;
class QClipboard;
class QModelIndex;
class QPoint;
class QStatusBar;
class QTableView;

// The case table: it shows the session's visible cases, keeps their selection through every
// filtering, copies (its context menu's "Copiar Texto", "Copiar Cita" and "Copiar Texto como
// Tabla", and Ctrl+C) and opens the record of a case (a double-click, Enter or Return).
class CaseTableController : public QObject {
    Q_OBJECT
public:
    CaseTableController(QTableView &table, QClipboard &clipboard, QStatusBar &bar);

    // The session whose cases the table shows from now on.
    void follow(CaseSession *session);

    // The context menu over the table at pos (of its viewport), made afresh at each request.
    void showContextMenu(const QPoint &pos);
    // What the menu's entries do: the selected cells as text, as a tab-separated table, and the
    // citation of the case at pos.
    void copyCells();
    void copyTable();
    void copyCitation(const QPoint &pos);
    // Opens the record of the case at index (a row of the table).
    void openRecord(const QModelIndex &index);

    QMenu *contextMenu() const { return menu_; }
    // The columns: which are shown, where, how wide (the header's menu).
    CaseColumns &columns() const { return *columns_; }
    // An entry of the context menu after its own three.
    void addMenuEntry(const QString &text, std::function<void()> run);

private:
    // Puts text on the clipboard and says so; with nothing to copy the clipboard stays.
    void copy(const QString &text, const QString &said);
    CaseSession &session() const;

    QTableView &table_;
    QClipboard &clipboard_;
    QStatusBar &bar_;
    QPointer<CaseSession> session_;
    QPointer<QMenu> menu_;
    CaseColumns *columns_;
    QVector<MenuEntry> moreEntries_;
};
