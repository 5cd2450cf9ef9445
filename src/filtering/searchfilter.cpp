/*
 * Keeps one test per search part and combines them into a decision for a case or a set for the
 * whole table. set stores a test and keeps active_ sorted and free of duplicates, so the other
 * methods visit only the parts that restrict something.
 */
#include "filtering/searchfilter.h"

#include <algorithm>

void SearchFilter::set(SearchPart part, RowTest test)
{
    tests_[size_t(part.index())] = std::move(test);
    // The same position serves both to insert in order and to erase.
    const auto at = std::lower_bound(active_.begin(), active_.end(), part.index());
    const bool listed = at != active_.end() && *at == part.index();
    if (restricts(part) && !listed)
        active_.insert(at, part.index());
    else if (!restricts(part) && listed)
        active_.erase(at);
}

bool SearchFilter::accepts(const CaseRow &row) const
{
    for (int part : active_) {
        if (!tests_[size_t(part)](row))
            return false;
    }
    return true;
}

RowSet SearchFilter::kept(const std::vector<CaseRow> &rows, std::optional<SearchPart> left) const
{
    RowSet kept(rows.size(), true);
    std::vector<const RowTest *> oneByOne;
    for (int part : active_) {
        if (left && part == left->index())
            continue;
        const RowTest &test = tests_[size_t(part)];
        // Only a set covering as many rows as the table is intersected directly; other tests wait
        // until the sets have thinned the rows.
        if (const RowSet *set = test.kept(); set && set->size() == rows.size())
            kept &= *set;
        else
            oneByOne.push_back(&test);
    }
    if (oneByOne.empty())
        return kept;
    RowSet tested(rows.size());
    // The return inside skips one row, not the whole pass.
    kept.forEach([&](size_t r) {
        for (const RowTest *test : oneByOne) {
            if (!(*test)(rows[r]))
                return;
        }
        tested.set(r);
    });
    return tested;
}

bool SearchFilter::acceptsWithout(const CaseRow &row, SearchPart left) const
{
    for (int part : active_) {
        if (part != left.index() && !tests_[size_t(part)](row))
            return false;
    }
    return true;
}
