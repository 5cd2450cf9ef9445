#pragma once

#include "filtering/searchhistory.h"

#include <QObject>
#include <QPointer>

class CaseSession;
class QAction;
class QMenu;
class QWidget;

// "Editar → Deshacer búsqueda" (Ctrl+Z) and "Rehacer búsqueda" (Ctrl+Shift+Z): the history of
// the session's search, one step per change (a run of typing in one field is one step). An undo
// applies the earlier state to the session, and every control, the table, the counter and the
// analysis panel follow it as they follow any change. Each database has its own history.
class SearchUndo : public QObject {
    Q_OBJECT
public:
    // Puts the two actions on editMenu. The search fields of window leave these keys to them,
    // so that Ctrl+Z in a field undoes the search rather than the field's last keystroke.
    SearchUndo(QWidget &window, QMenu &editMenu);

    // The session whose search is recorded from now on, with a history that starts at its
    // present state (null: none).
    void follow(CaseSession *session);

    QAction *undoAction() const { return undo_; }
    QAction *redoAction() const { return redo_; }
    const SearchHistory &history() const { return history_; }

    void undo();
    void redo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recorded();
    void step(std::optional<SearchState> state);

    QWidget &window_;
    QAction *undo_;
    QAction *redo_;
    QPointer<CaseSession> session_;
    SearchHistory history_;
};
