#pragma once

#include "filtering/casesession.h"
#include "filtering/searchcriteria.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class EmptyResultNotice;
class QBoxLayout;
class QCheckBox;
class QWidget;
struct SearchState;

// The search panel of the main window: its fifteen controls (one per criterion of
// criteria::kCriteria) and the "Ignorar tildes" option. Each control
// writes its value into the session as the user edits it, and every control shows the session's
// search whatever changed it (a saved search, a reset, an undo).
class SearchPanel : public QObject {
    Q_OBJECT
public:
    // controls: the window's control of each criterion, in the order of criteria::kCriteria;
    // connects them. The option is made here, at the end of optionRow, ticked as the user last
    // left it.
    SearchPanel(QWidget &window, const std::array<QWidget *, criteria::kCount> &controls,
        QBoxLayout &optionRow);

    // The session the controls write into and show, from now on (null: none yet).
    void follow(CaseSession *session);

    // Hands the value of criterion id's control to the session.
    void controlChanged(criteria::Id id);
    // Hands the option's state to the session.
    void optionChanged();

    QCheckBox &accentOption() const { return *accents_; }

    // When the search finds no case but would find some with "Ignorar tildes", notice says so
    // under its message, with a link that ticks the option.
    void offerAccentsIn(EmptyResultNotice &notice);

private:
    void change(const std::function<void()> &apply);
    // Sets each control to the value of state, without writing it back.
    void show(const SearchState &state);
    QString valueOf(criteria::Id id) const;
    // Marks both year fields when the minimum year is after the maximum one.
    void markYearRange(const SearchState &state);

    std::array<QWidget *, criteria::kCount> controls_ {};
    QCheckBox *accents_;
    // The hint about "Ignorar tildes" for the present search.
    void updateAccentsHint();

    QPointer<CaseSession> session_;
    QPointer<EmptyResultNotice> notice_;
    bool showing_ = false;
};
