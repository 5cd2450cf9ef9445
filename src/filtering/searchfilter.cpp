#include "filtering/searchfilter.h"

#include <algorithm>

void SearchFilter::set(SearchPart part, RowTest test)
{
    tests_[size_t(part.index())] = std::move(test);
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

bool SearchFilter::acceptsWithout(const CaseRow &row, SearchPart left) const
{
    for (int part : active_) {
        if (part != left.index() && !tests_[size_t(part)](row))
            return false;
    }
    return true;
}
