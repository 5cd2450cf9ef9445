/*
 * Derives data from the loaded cases and answers substring searches over it. The constructor
 * numbers the rows, then folds and indexes their columns in parallel; from then on the rows stay
 * as they are, so offsets and row pointers into them hold. A column search goes from the column's
 * slot through scan, which looks among the remembered results, to scanRows, which walks the joined
 * text. Text without marks and further indexes are made inside const methods on first use, under a
 * mutex for each kind, and sit behind unique_ptr so that references to them stay valid.
 */
#include "data/casetable.h"

#include "data/parallel.h"
#include "data/textutil.h"

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// The lists that start-up offers as checklists, and the articles that the search's fields look
// up, are indexed while the table is built; the others when an action first counts them.
const std::array<std::pair<int, listrules::Rule>, 9> kIndexedAtLoading { {
    { schema::col::TemaSecundario, listrules::Rule::PeriodList },
    { schema::col::Pais, listrules::Rule::PeriodList },
    { schema::col::DignidadSujeto, listrules::Rule::PeriodList },
    { schema::col::FormulasLiterales, listrules::Rule::SemicolonList },
    { schema::col::Etiquetas, listrules::Rule::PeriodList },
    { schema::col::FormulasAbreviadas, listrules::Rule::PeriodList },
    { schema::col::DignidadRol, listrules::Rule::PeriodList },
    { schema::col::ArtsInterpretados, listrules::Rule::CommaList },
    { schema::col::ArtsViolados, listrules::Rule::CommaList },
} };

constexpr char kRowEnd = '\xFF'; // never a byte of UTF-8 text

} // namespace

// The offset is noted before the text goes in. Rows "ab" and "c" give starts 0 and 3 over 5 bytes,
// end bytes included; finish() then adds the closing 5 that scanRows reads as the end of the last
// row.
void CaseTable::Folded::append(const char *utf8, qsizetype size)
{
    starts.push_back(static_cast<quint32>(text.size()));
    text::appendFoldedUtf8(text, utf8, size);
    text += kRowEnd;
}

CaseTable::CaseTable(std::vector<CaseRow> rows, FoldedColumns folded)
    : rows_(std::move(rows))
    , folded_(std::move(folded))
{
    years_.reserve(rows_.size());
    for (size_t n = 0; n < rows_.size(); ++n) {
        rows_[n].number = static_cast<int>(n);
        years_.push_back(rows_[n].year);
    }

    // Folding and indexing depend on the rows alone: they run side by side.
    std::vector<std::function<void()>> tasks;
    // Each task fills its own element here, because indexes_ is a map and cannot take insertions
    // from several threads at once.
    std::array<std::unique_ptr<ItemIndex>, kIndexedAtLoading.size()> built;
    for (size_t i = 0; i < kSearchable.size(); ++i) {
        Folded &f = folded_[i];
        // Complete means one start per row plus the end: 1000 rows need 1001. Text that lacks a
        // row or its finish() is thrown away and folded again below.
        if (f.starts.size() == rows_.size() + 1)
            continue;
        tasks.push_back([this, &f, column = kSearchable[i]] {
            f = Folded();
            f.starts.reserve(rows_.size() + 1);
            for (const CaseRow &row : rows_) {
                f.starts.push_back(static_cast<quint32>(f.text.size()));
                text::appendFoldedUtf8(f.text, row.text(column));
                f.text += kRowEnd;
            }
            f.starts.push_back(static_cast<quint32>(f.text.size()));
        });
    }
    for (size_t i = 0; i < kIndexedAtLoading.size(); ++i) {
        tasks.push_back([this, i, &built] {
            const auto [column, rule] = kIndexedAtLoading[i];
            built[i] = std::make_unique<ItemIndex>(rows_, column, rule);
        });
    }
    // The tasks hold references to built and folded_, so the moves below rely on every task having
    // ended when this returns.
    runInParallel(tasks);
    for (size_t i = 0; i < built.size(); ++i)
        indexes_[kIndexedAtLoading[i]] = std::move(built[i]);
}

// Empty columns have no starts, not even the end that a table of no rows needs, so the other
// constructor folds every searchable column itself.
CaseTable::CaseTable(std::vector<CaseRow> rows)
    : CaseTable(std::move(rows), FoldedColumns())
{
}

CaseTable::~CaseTable() = default;

// The pointers lead into rows_, so the list must not outlive the table.
CaseRows CaseTable::all() const
{
    CaseRows::Rows all;
    all.reserve(rows_.size());
    for (const CaseRow &row : rows_)
        all.push_back(&row);
    return CaseRows(*this, std::move(all));
}

bool CaseTable::searchable(int column)
{
    return std::find(kSearchable.begin(), kSearchable.end(), column) != kSearchable.end();
}

namespace {

// Gives kSearchable.size() for a column that is not searchable; callers must test for it before
// using the slot as an index.
size_t searchableSlot(int column)
{
    return static_cast<size_t>(
        std::find(CaseTable::kSearchable.begin(), CaseTable::kSearchable.end(), column)
        - CaseTable::kSearchable.begin());
}

// The rows of f (rows in all) whose text contains needle, in one scan of the whole column: after
// a match, the search goes on at the next row. With within, only its rows are searched, each
// on its own. Ranges of rows (whole words of the set) are scanned on every core.
RowSet scanRows(
    const CaseTable::Folded &f, size_t rows, const QByteArray &needle, const RowSet *within)
{
    RowSet found(rows);
    if (rows == 0)
        return found;
    const char *text = f.text.constData();
    // A range's rows set bits of its own words only.
    constexpr size_t kRangeRows = 64 * 1024;
    std::vector<std::function<void()>> ranges;
    // 150,000 rows make three ranges, starting at 0, 65,536 and 131,072. Each start is a multiple
    // of 64, so no two threads write the same word of found.
    for (size_t from = 0; from < rows; from += kRangeRows) {
        const size_t to = std::min(rows, from + kRangeRows);
        ranges.emplace_back([&f, &found, text, &needle, within, from, to] {
            if (within) {
                const quint64 *words = within->words();
                for (size_t w = from / 64; w < (to + 63) / 64; ++w) {
                    // Visits the set bits from the lowest up, clearing one each time: binary 10100
                    // gives rows 2 and 4 of the word.
                    for (quint64 bits = words[w]; bits != 0; bits &= bits - 1) {
                        const size_t row = w * 64 + size_t(__builtin_ctzll(bits));
                        if (text::indexOfUtf8(text, f.starts[row + 1], needle, f.starts[row]) >= 0)
                            found.set(row);
                    }
                }
                return;
            }
            const qsizetype end = f.starts[to];
            size_t row = from;
            for (qsizetype at = text::indexOfUtf8(text, end, needle, f.starts[from]); at >= 0;
                 at = text::indexOfUtf8(text, end, needle, f.starts[row])) {
                // Moves on to the row that holds the match: with starts 0, 3, 5 a match at 3
                // belongs to row 1. It stops in time because a match lies before starts[to].
                while (f.starts[row + 1] <= static_cast<quint32>(at))
                    ++row;
                found.set(row);
                // Leaving here after the range's last row saves a search that could find nothing.
                if (++row == to)
                    break;
            }
        });
    }
    if (ranges.size() == 1)
        ranges.front()();
    else
        runInParallel(ranges);
    return found;
}

} // namespace

RowSet CaseTable::rowsContaining(int column, const QByteArray &needle) const
{
    const size_t slot = searchableSlot(column);
    if (slot >= kSearchable.size())
        return RowSet(rows_.size());
    return scan(slot, false, folded_[slot], needle);
}

RowSet CaseTable::rowsContainingWithoutMarks(int column, const QByteArray &needle) const
{
    const size_t slot = searchableSlot(column);
    if (slot >= kSearchable.size())
        return RowSet(rows_.size());
    // Answered before withoutMarks is called, so that an empty needle does not cause the column's
    // text to be made.
    if (needle.isEmpty())
        return RowSet(rows_.size(), true);
    return scan(slot, true, withoutMarks(column), needle);
}

// The lock is held while looking up and storing but not during the scan, so other searches can go
// on meanwhile. Two threads with the same new needle may both scan and both store the same result.
RowSet CaseTable::scan(
    size_t slot, bool withoutMarks, const Folded &f, const QByteArray &needle) const
{
    constexpr size_t kRemembered = 8;
    std::deque<Remembered> &remembered = remembered_[slot][withoutMarks ? 1 : 0];
    std::optional<RowSet> within;
    {
        const std::lock_guard<std::mutex> lock(rememberedMutex_);
        const Remembered *narrowest = nullptr;
        for (auto at = remembered.begin(); at != remembered.end(); ++at) {
            if (at->needle == needle) {
                // Copied before the rotation, which puts another entry where at points.
                RowSet rows = at->rows;
                std::rotate(remembered.begin(), at, at + 1); // the most recent first
                return rows;
            }
            // Every row that holds needle holds each of its parts.
            if (needle.contains(at->needle)
                && (!narrowest || at->rows.count() < narrowest->rows.count()))
                narrowest = &*at;
        }
        // A copy, since another thread may drop the entry once the lock is released. For
        // "tortura", with "tor" kept for 900 rows and "tortu" for 120, only the 120 are scanned.
        if (narrowest)
            within = narrowest->rows;
    }
    RowSet found = scanRows(f, rows_.size(), needle, within ? &*within : nullptr);
    const std::lock_guard<std::mutex> lock(rememberedMutex_);
    remembered.push_front({ needle, found });
    if (remembered.size() > kRemembered)
        remembered.pop_back();
    return found;
}

const CaseTable::Folded &CaseTable::withoutMarks(int column) const
{
    const size_t slot = searchableSlot(column);
    // There is no empty result to refer to, so this throws where the row searches return an empty
    // set.
    if (slot >= kSearchable.size())
        throw std::logic_error("a column whose text is not kept folded");
    const std::lock_guard<std::mutex> lock(withoutMarksMutex_);
    std::unique_ptr<Folded> &f = withoutMarks_[slot];
    if (!f) {
        auto made = std::make_unique<Folded>();
        made->starts.reserve(rows_.size() + 1);
        for (const CaseRow &row : rows_) {
            made->starts.push_back(static_cast<quint32>(made->text.size()));
            text::appendFoldedWithoutMarksUtf8(made->text, row.text(column));
            made->text += kRowEnd;
        }
        made->finish();
        f = std::move(made);
        // Set only after the text is in place, as hasWithoutMarks reads the flag without the lock.
        withoutMarksMade_[slot] = true;
    }
    // Made once and never changed: read without the lock from now on.
    return *f;
}

bool CaseTable::hasWithoutMarks(int column) const
{
    const size_t slot = searchableSlot(column);
    return slot < kSearchable.size() && withoutMarksMade_[slot].load();
}

const ItemIndex &CaseTable::index(int column, listrules::Rule rule) const
{
    const std::lock_guard<std::mutex> lock(indexesMutex_);
    // The first request leaves a null entry that is filled under the same lock, so a second thread
    // waits instead of building the index again. Map entries keep their place when others are
    // added.
    std::unique_ptr<ItemIndex> &index = indexes_[{ column, rule }];
    if (!index)
        index = std::make_unique<ItemIndex>(rows_, column, rule);
    return *index;
}
