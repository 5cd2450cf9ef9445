#pragma once

#include "filtering/searchhistory.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CaseSession;
class QAction;
class QLineEdit;
class QWidget;
namespace actions {
class Registry;
}

// "Editar → Deshacer búsqueda" (Ctrl+Z) and "Rehacer búsqueda" (Ctrl+Shift+Z): the history of
// the session's search, one step per change (a run of typing in one field is one step). An undo
// applies the earlier state to the session, and every control, the table, the counter and the
// analysis panel follow it as they follow any change. Each database has its own history.
class SearchUndo : public QObject {
    Q_OBJECT
public:
    // fields: the search's line edits, where Ctrl+Z undoes the search rather than the typing;
    // the undo and redo actions are registry's.
    SearchUndo(QWidget &window, actions::Registry &registry, const QList<QLineEdit *> &fields);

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
