#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

// One flag per row of a case table, kept 64 to a machine word so that combining two sets costs a
// pass over words, not over rows, and no row has to be read to know whether it is in a set.
class RowSet {
public:
    explicit RowSet(size_t rows = 0, bool on = false);
    size_t size() const { return size_; }
    bool operator[](size_t row) const { return (words_[row >> 6] >> (row & 63)) & 1U; }
    void set(size_t row) { words_[row >> 6] |= quint64(1) << (row & 63); }
    RowSet &operator&=(const RowSet &other);
    RowSet &operator|=(const RowSet &other);
    void flip();
    // How many rows are in the set.
    size_t count() const;
    // Calls f(row) for each row in the set, in ascending order.
    template <class F> void forEach(F f) const
    {
        for (size_t w = 0; w < words_.size(); ++w) {
            for (quint64 bits = words_[w]; bits != 0; bits &= bits - 1)
                f(w * 64 + size_t(__builtin_ctzll(bits)));
        }
    }
    // The words themselves (row r is bit r % 64 of word r / 64), for filling a set by ranges of
    // 64 rows from several threads.
    quint64 *words() { return words_.data(); }
    const quint64 *words() const { return words_.data(); }

private:
    void clearTail();
    std::vector<quint64> words_;
    size_t size_ = 0;
};
