#include "data/itemindex.h"

#include "data/textutil.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

ItemIndex::ItemIndex(const std::vector<CaseRow> &rows, int column, listrules::Rule rule)
    : column_(column)
    , rule_(rule)
{
    // Cells of the same text are cut once; items get provisional ids in the order they are met,
    // then the ids of their code-point order. Cells are told apart by their text: the loader
    // shares a repeated value's buffer between rows, but a column kept as UTF-8 gives a new one
    // for every row, which may take the freed place of another's.
    QHash<QString, quint32> cellOfText;
    std::unordered_map<std::u16string_view, quint32> provisional;
    std::vector<QStringView> met;
    cellOf_.resize(rows.size());
    starts_.push_back(0);
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString cell = rows[r].text(column);
        auto known = cellOfText.find(cell);
        if (known == cellOfText.end()) {
            known = cellOfText.insert(cell, static_cast<quint32>(starts_.size() - 1));
            listrules::forEachItem(cell, rule, [&](QStringView item) {
                const std::u16string_view key(
                    reinterpret_cast<const char16_t *>(item.utf16()), size_t(item.size()));
                const auto [id, added]
                    = provisional.try_emplace(key, static_cast<quint32>(met.size()));
                if (added)
                    met.push_back(item);
                ids_.push_back(id->second);
            });
            starts_.push_back(static_cast<quint32>(ids_.size()));
        }
        cellOf_[r] = known.value();
    }

    std::vector<quint32> order(met.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
        [&met](quint32 a, quint32 b) { return text::compareCodePoints(met[a], met[b]) < 0; });
    std::vector<quint32> rank(met.size());
    items_.reserve(static_cast<int>(met.size()));
    for (size_t k = 0; k < order.size(); ++k) {
        rank[order[k]] = static_cast<quint32>(k);
        items_ << met[order[k]].toString();
    }
    for (quint32 &id : ids_)
        id = rank[id];
}

int ItemIndex::idOf(QStringView item) const
{
    const auto at = std::lower_bound(items_.begin(), items_.end(), item,
        [](const QString &a, QStringView b) { return text::compareCodePoints(a, b) < 0; });
    return at != items_.end() && *at == item ? static_cast<int>(at - items_.begin()) : -1;
}
