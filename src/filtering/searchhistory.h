#pragma once

#include "filtering/searchstate.h"

#include <optional>
#include <vector>

// The steps of one database's search, for "Deshacer búsqueda" and "Rehacer búsqueda": every
// state the search took, in order. A run of typing in one field is one step (each keystroke
// replaces the state of the step it continues); a confirmed checklist, a reset, an opened search
// or any other change is a step of its own. A value: it knows no session and no window.
class SearchHistory {
public:
    // The most steps that can be undone; older ones are forgotten.
    static constexpr int kLimit = 100;

    // A history whose only state is start (a database just opened).
    explicit SearchHistory(SearchState start = SearchState());

    // Records state as the search now. A state equal to the present one records nothing (so
    // that applying an undone state records nothing either); otherwise the steps that could be
    // redone are dropped.
    void record(const SearchState &state);
    // Ends the run of typing in progress: the next keystroke starts a step of its own.
    void seal() { typing_.reset(); }

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ + 1 < states_.size(); }
    // The state before the present one (now the present one), or nothing at the start.
    std::optional<SearchState> undo();
    // The state after the present one (now the present one), or nothing at the end.
    std::optional<SearchState> redo();

    const SearchState &current() const { return states_[position_]; }
    // How many steps can be undone now.
    int undoSteps() const { return static_cast<int>(position_); }

    // A field typed in: a criterion's index (criteria::Id), or kTextField for the query over the
    // whole text.
    using Field = int;
    static constexpr Field kTextField = criteria::kCount;

    // The one field of line-edit text in which before and after differ, when nothing else
    // differs: a keystroke.
    static std::optional<Field> typedField(const SearchState &before, const SearchState &after);

private:
    std::vector<SearchState> states_;
    size_t position_ = 0;
    // The field of the run of typing that the present step holds, if it is one.
    std::optional<Field> typing_;
};
