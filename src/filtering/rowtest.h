#pragma once

#include "data/caserow.h"
#include "data/rowset.h"

#include <functional>
#include <memory>
#include <utility>

// A test of the cases: which ones a part of the search keeps. A part that knows them all at once
// (a scan of a column's text, a look-up of the text index, the years read in a row) gives them
// as a set, which the filter combines with the others without reading any case; the others test
// one case at a time. Empty: the part keeps every case.
class RowTest {
public:
    using Keeps = std::function<bool(const CaseRow &)>;

    RowTest() = default;
    // A test of one case at a time.
    static RowTest of(Keeps keeps)
    {
        RowTest t;
        t.keeps_ = std::move(keeps);
        return t;
    }
    // The cases kept, by their number in the table.
    static RowTest of(std::shared_ptr<const RowSet> kept)
    {
        RowTest t;
        t.kept_ = std::move(kept);
        return t;
    }

    explicit operator bool() const { return kept_ || keeps_; }
    // The set of the cases kept, when the part gives one; null otherwise.
    const RowSet *kept() const { return kept_.get(); }
    bool operator()(const CaseRow &row) const
    {
        return kept_ ? (*kept_)[static_cast<size_t>(row.number)] : keeps_(row);
    }

private:
    std::shared_ptr<const RowSet> kept_;
    Keeps keeps_;
};
