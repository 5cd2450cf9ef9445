#pragma once

#include "filtering/checklists.h"
#include "filtering/rowtest.h"
#include "filtering/searchcriteria.h"

#include <array>
#include <optional>
#include <vector>

// Where a test of a search comes from: one of the criteria, one of the checklists, or the query
// over the whole text.
class SearchPart {
public:
    static constexpr int kCount = criteria::kCount + checklists::kCount + 1;

    static constexpr SearchPart of(criteria::Id id) { return SearchPart(int(id)); }
    static constexpr SearchPart of(checklists::Id list)
    {
        return SearchPart(int(criteria::kCount) + int(list));
    }
    static constexpr SearchPart text() { return SearchPart(kCount - 1); }
    // Every part, in this order: the criteria, the checklists, the text.
    static constexpr SearchPart at(int index) { return SearchPart(index); }

    int index() const { return index_; }
    bool isCriterion() const { return index_ < criteria::kCount; }
    bool isChecklist() const { return index_ >= criteria::kCount && index_ < kCount - 1; }
    bool isText() const { return index_ == kCount - 1; }
    bool operator==(SearchPart other) const { return index_ == other.index_; }
    bool operator!=(SearchPart other) const { return index_ != other.index_; }

private:
    explicit constexpr SearchPart(int index)
        : index_(index)
    {
    }
    int index_;
};

// A search compiled into the tests of the parts that restrict the cases; a case is kept when
// every test keeps it. Tests run in the order of the parts.
class SearchFilter {
public:
    // Sets part's test; an empty test: the part restricts nothing.
    void set(SearchPart part, RowTest test);
    const RowTest &test(SearchPart part) const { return tests_[size_t(part.index())]; }
    bool restricts(SearchPart part) const { return bool(test(part)); }
    bool empty() const { return active_.empty(); }

    bool accepts(const CaseRow &row) const;
    // Whether every test but part's keeps row: what would be kept were part not to restrict.
    bool acceptsWithout(const CaseRow &row, SearchPart part) const;
    // The rows of rows (a whole table, in order) that every test keeps, or every test but
    // left's: the sets of the parts that give one are combined a word at a time, and the other
    // tests are asked only of the rows left, so that a search of sets reads no row at all.
    RowSet kept(const std::vector<CaseRow> &rows, std::optional<SearchPart> left = {}) const;

private:
    std::array<RowTest, SearchPart::kCount> tests_;
    std::vector<int> active_; // the parts with a test, in order
};
