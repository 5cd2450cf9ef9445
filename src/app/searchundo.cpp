/*
 * Records the session's search states and moves back and forth through them. Each stateChanged
 * leads to recorded(), which stores the state and sets what the two actions allow; undo() and
 * redo() take a state from the history and step() applies it to the session. An event filter on
 * the search fields leaves the undo and redo keys to the window's actions.
 */
#include "app/searchundo.h"

#include "app/actions.h"
#include "data/diagnostics.h"
#include "filtering/casesession.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

SearchUndo::SearchUndo(
    QWidget &window, actions::Registry &registry, const QList<QLineEdit *> &fields)
    : QObject(&window)
    , window_(window)
    , undo_(registry.action(actions::UndoSearch))
    , redo_(registry.action(actions::RedoSearch))
{
    undo_->setEnabled(false);
    redo_->setEnabled(false);
    registry.claim(actions::UndoSearch, this, [this](bool) { undo(); });
    registry.claim(actions::RedoSearch, this, [this](bool) { redo(); });
    for (QLineEdit *field : fields)
        field->installEventFilter(this);
    // Typing in another field, or coming back to one, starts a step of its own.
    connect(qApp, &QApplication::focusChanged, this, [this] { history_.seal(); });
}

void SearchUndo::follow(CaseSession *session)
{
    if (session_)
        disconnect(session_, nullptr, this, nullptr);
    session_ = session;
    // Replaced before recorded() runs, so that no step leads back into the search of another
    // database.
    history_ = SearchHistory(session ? session->state() : SearchState());
    if (session)
        connect(session, &CaseSession::stateChanged, this, &SearchUndo::recorded);
    recorded();
}

void SearchUndo::recorded()
{
    if (session_)
        history_.record(session_->state());
    undo_->setEnabled(history_.canUndo());
    redo_->setEnabled(history_.canRedo());
}

void SearchUndo::step(std::optional<SearchState> state)
{
    // The history gives no state when there is nothing to go back or forward to.
    if (!state || !session_)
        return;
    diagnostics::runAction(&window_, tr("no se pudo volver a esa búsqueda"),
        [&] { session_->apply(std::move(*state)); });
    // Runs even if applying failed, so the history and the actions follow the state the session
    // really has.
    recorded();
}

void SearchUndo::undo()
{
    step(history_.undo());
}

void SearchUndo::redo()
{
    step(history_.redo());
}

bool SearchUndo::eventFilter(QObject *watched, QEvent *event)
{
    // The fields would take these keys for their own undo; the window's actions get them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A field claims a key by accepting this event. Stopped here, it stays unaccepted and the
        // key goes on to the shortcuts.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
