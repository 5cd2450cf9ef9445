#include "filtering/caseorder.h"

#include "data/casetable.h"
#include "data/schema.h"
#include "data/textutil.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace caseorder {

namespace {

using Key = CaseOrder::Key;

struct KeyInfo {
    Key key;
    const char *word; // on the command line and in saved searches
    const char *name; // as the counter says it
    const char *ascending; // what comes first ascending, then descending
    const char *descending;
};

const std::array<KeyInfo, kKeyCount> kKeys { {
    { Key::Database, "", "el de la tabla «principal» de la base de datos", "", "" },
    { Key::Relevance, "relevancia", "relevancia para la consulta de texto", "", "" },
    { Key::Date, "fecha", "fecha", "de la más antigua a la más reciente",
        "de la más reciente a la más antigua" },
    { Key::Caption, "caratula", "carátula", "de la A a la Z", "de la Z a la A" },
    { Key::Country, "pais", "país", "de la A a la Z", "de la Z a la A" },
    { Key::Id, "id", "ID", "C-1, C-2… y luego OC-1, OC-2…", "de la última a la primera" },
} };

const KeyInfo &infoOf(Key key)
{
    return kKeys[static_cast<size_t>(key)];
}

// A text's place among the others: without case or accents first, then exactly; a missing
// value after every other.
struct TextKey {
    QString folded;
    QString exact;
    bool missing = false;
};

int compareText(const TextKey &a, const TextKey &b)
{
    if (const int c = text::compareCodePoints(a.folded, b.folded); c != 0)
        return c;
    return text::compareCodePoints(a.exact, b.exact);
}

// An ID in its natural order: its letters ("C", "OC"), then its number ("C-2" before "C-10"),
// then the whole text for anything else.
struct IdKey {
    QString prefix;
    qint64 number = -1; // -1: none
    QString exact;
    bool missing = false;
};

IdKey idKeyOf(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([^\\d\\s-]*)\\s*-?\\s*(\\d+)"));
    IdKey key;
    key.exact = id.trimmed();
    key.missing = key.exact.isEmpty();
    const QRegularExpressionMatch match = pattern.match(id);
    if (match.hasMatch()) {
        key.prefix = text::foldCase(match.captured(1));
        bool ok = false;
        key.number = match.captured(2).left(15).toLongLong(&ok);
        if (!ok)
            key.number = -1;
    } else {
        key.prefix = text::foldCase(key.exact);
    }
    return key;
}

int compareIds(const IdKey &a, const IdKey &b)
{
    if (const int c = text::compareCodePoints(a.prefix, b.prefix); c != 0)
        return c;
    if (a.number != b.number)
        return a.number < b.number ? -1 : 1;
    return text::compareCodePoints(a.exact, b.exact);
}

// Sorts rows by the keys: the missing ones last, the others by compare (reversed when
// descending), ties by row.
template <class K, class Compare>
std::vector<int> sortedBy(const std::vector<K> &keys, bool descending, Compare compare)
{
    std::vector<int> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        const K &ka = keys[size_t(a)];
        const K &kb = keys[size_t(b)];
        if (ka.missing != kb.missing)
            return kb.missing;
        const int c = compare(ka, kb);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a < b;
    });
    return rows;
}

} // namespace

QString word(const CaseOrder &order)
{
    const QString key = QLatin1String(infoOf(order.key).word);
    return order.descending && order.hasDirection() ? QLatin1Char('-') + key : key;
}

std::optional<CaseOrder> fromWord(const QString &text)
{
    const bool descending = text.startsWith(QLatin1Char('-'));
    const QString key = descending ? text.mid(1) : text;
    for (const KeyInfo &info : kKeys) {
        if (key.isEmpty() || key != QLatin1String(info.word))
            continue;
        CaseOrder order { info.key, descending };
        if (descending && !order.hasDirection())
            return std::nullopt; // relevance has one direction only: the best first
        return order;
    }
    return std::nullopt;
}

QString wordList()
{
    QStringList words;
    for (const KeyInfo &info : kKeys) {
        if (*info.word)
            words << QLatin1String(info.word);
    }
    return words.join(QLatin1Char('|'));
}

QString described(const CaseOrder &order)
{
    const KeyInfo &info = infoOf(order.key);
    const QString name = QString::fromUtf8(info.name);
    if (!order.hasDirection())
        return name;
    return QStringLiteral("%1, %2").arg(
        name, QString::fromUtf8(order.descending ? info.descending : info.ascending));
}

int column(Key key)
{
    switch (key) {
    case Key::Date:
        return schema::col::Fecha;
    case Key::Caption:
        return schema::col::Caratula;
    case Key::Country:
        return schema::col::Pais;
    case Key::Id:
        return schema::col::ID;
    case Key::Database:
    case Key::Relevance:
        break;
    }
    return -1;
}

std::vector<int> permutation(const CaseTable &table, const CaseOrder &order)
{
    const std::vector<CaseRow> &rows = table.rows();
    switch (order.key) {
    case Key::Date: {
        struct DateKey {
            qint64 day = 0;
            bool missing = false;
        };
        std::vector<DateKey> keys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const QDate day = text::shownDay(rows[r].cells[schema::col::Fecha]);
            keys[r] = { day.isValid() ? day.toJulianDay() : 0, !day.isValid() };
        }
        return sortedBy(keys, order.descending, [](const DateKey &a, const DateKey &b) {
            return a.day == b.day ? 0 : a.day < b.day ? -1 : 1;
        });
    }
    case Key::Caption:
    case Key::Country: {
        const int c = column(order.key);
        std::vector<TextKey> keys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const QString value = rows[r].text(c).trimmed();
            keys[r] = { text::foldWithoutMarks(value), value, text::isMissing(value) };
        }
        return sortedBy(keys, order.descending, compareText);
    }
    case Key::Id: {
        std::vector<IdKey> keys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r)
            keys[r] = idKeyOf(rows[r].cells[schema::col::ID]);
        return sortedBy(keys, order.descending, compareIds);
    }
    case Key::Database:
    case Key::Relevance:
        break;
    }
    std::vector<int> all(rows.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

std::vector<int> keptInOrder(
    const std::vector<int> &permutation, const std::vector<int> &kept, int rowCount)
{
    std::vector<char> isKept(static_cast<size_t>(std::max(rowCount, 0)), 0);
    for (const int row : kept)
        isKept[static_cast<size_t>(row)] = 1;
    std::vector<int> out;
    out.reserve(kept.size());
    for (const int row : permutation) {
        if (isKept[static_cast<size_t>(row)])
            out.push_back(row);
    }
    return out;
}

} // namespace caseorder
