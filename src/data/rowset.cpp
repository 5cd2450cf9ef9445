#include "data/rowset.h"

RowSet::RowSet(size_t rows, bool on)
    : words_((rows + 63) / 64, on ? ~quint64(0) : 0)
    , size_(rows)
{
    clearTail();
}

RowSet &RowSet::operator&=(const RowSet &other)
{
    for (size_t i = 0; i < words_.size() && i < other.words_.size(); ++i)
        words_[i] &= other.words_[i];
    return *this;
}

RowSet &RowSet::operator|=(const RowSet &other)
{
    for (size_t i = 0; i < words_.size() && i < other.words_.size(); ++i)
        words_[i] |= other.words_[i];
    return *this;
}

size_t RowSet::count() const
{
    size_t n = 0;
    for (const quint64 word : words_)
        n += size_t(__builtin_popcountll(word));
    return n;
}

void RowSet::flip()
{
    for (quint64 &word : words_)
        word = ~word;
    clearTail();
}

// The bits past the last row stay clear: no row beyond the table is ever in a set.
void RowSet::clearTail()
{
    if (size_ % 64 != 0)
        words_.back() &= (quint64(1) << (size_ % 64)) - 1;
}
