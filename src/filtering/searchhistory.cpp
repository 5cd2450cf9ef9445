/*
 * Keeps the states of a search in a vector, with position_ marking the present one; undo and redo
 * only move that mark. record compares the new state with the present one to decide whether it
 * continues a run of typing or starts a step. Both undo and redo end the run, so later typing
 * never overwrites a state reached that way.
 */
#include "filtering/searchhistory.h"

SearchHistory::SearchHistory(SearchState start)
    : states_ { std::move(start) }
{
}

std::optional<SearchHistory::Field> SearchHistory::typedField(
    const SearchState &before, const SearchState &after)
{
    if (before.unticked != after.unticked || before.ignoreAccents != after.ignoreAccents)
        return std::nullopt;
    std::optional<Field> field;
    if (before.text != after.text)
        field = kTextField;
    for (size_t i = 0; i < before.criteria.size(); ++i) {
        if (before.criteria[i] == after.criteria[i])
            continue;
        // A second differing field, or a change in a combo or check box, cannot be a keystroke.
        if (field
            || criteria::controlKind(criteria::kCriteria[i]) != criteria::ControlKind::LineEdit)
            return std::nullopt;
        field = static_cast<Field>(i);
    }
    return field;
}

void SearchHistory::record(const SearchState &state)
{
    if (state == current())
        return;
    const std::optional<Field> field = typedField(current(), state);
    states_.resize(position_ + 1); // what could be redone is gone
    // Typing "p" and then "pe" leaves one step holding "pe"; deleting back to the earlier text
    // removes that step.
    if (field && typing_ == field && position_ > 0) {
        states_[position_] = state; // the same run of typing
        if (states_[position_] == states_[position_ - 1]) { // typed back to where it began
            states_.pop_back();
            --position_;
            typing_.reset();
        }
        return;
    }
    states_.push_back(state);
    ++position_;
    // The present state comes on top of the 100 undoable ones, so the 102nd drops the oldest and
    // position_ goes from 101 back to 100.
    if (states_.size() > static_cast<size_t>(kLimit) + 1) {
        states_.erase(states_.begin());
        --position_;
    }
    typing_ = field;
}

std::optional<SearchState> SearchHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    --position_;
    typing_.reset();
    return states_[position_];
}

std::optional<SearchState> SearchHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    ++position_;
    typing_.reset();
    return states_[position_];
}
