/*
 * Puts the rows of a case table in a chosen order and translates that order to and from its
 * command word and its Spanish description. permutation builds one sort key per row from the
 * column concerned, and sortedBy sorts row numbers by those keys, so the table itself is never
 * rearranged. keptInOrder then narrows such a permutation to the rows that a filter kept. The
 * words and descriptions all come from the table kKeys.
 */
#include "filtering/caseorder.h"

#include "data/casetable.h"
#include "data/schema.h"
#include "data/textutil.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

// infoOf indexes this by the numeric value of Key, so the entries must stand in the order of the
// enumerators. An empty word marks an order that cannot be named: fromWord and wordList pass over
// it.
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

// A text's place among the others: its bytes of UTF-8 folded without case or accents (byte order
// is code-point order); a missing value after every other.
struct TextKey {
    // A view only: the folded text it points into must outlive the sort.
    std::string_view folded;
    bool missing = false;
};

// Compares bytes as unsigned values, which code-point order in UTF-8 relies on. The missing flag
// is left to sortedBy.
int compareText(const TextKey &a, const TextKey &b)
{
    return a.folded.compare(b.folded);
}

// An ID in its natural order: its letters ("C", "OC"), then its number ("C-2" before "C-10"),
// then the whole text for anything else.
struct IdKey {
    QString prefix;
    qint64 number = -1; // -1: none
    QString exact;
    bool missing = false;
};

// Read by hand: letters (and anything but digits, spaces and hyphens), spaces, a hyphen, spaces,
// digits.
IdKey idKeyOf(const QString &id)
{
    // "C-10" gives prefix "c" and number 10; "OC 2" gives "oc" and 2, since the hyphen and the
    // spaces are optional. Text after the digits, as in "C-2 bis", counts only through exact.
    IdKey key;
    key.exact = id.trimmed();
    key.missing = key.exact.isEmpty();
    const QString &t = key.exact;
    int i = 0;
    while (i < t.size() && !t.at(i).isDigit() && !t.at(i).isSpace() && t.at(i) != QLatin1Char('-'))
        ++i;
    key.prefix = t.left(i).toCaseFolded();
    int j = i;
    while (j < t.size() && t.at(j).isSpace())
        ++j;
    if (j < t.size() && t.at(j) == QLatin1Char('-'))
        ++j;
    while (j < t.size() && t.at(j).isSpace())
        ++j;
    qint64 number = 0;
    int digits = 0;
    // Fifteen digits always fit in a qint64; further ones are left to the comparison of exact.
    while (j < t.size() && t.at(j).isDigit() && digits < 15) {
        number = number * 10 + t.at(j).digitValue();
        ++j;
        ++digits;
    }
    // Without a number the whole text becomes the prefix, so such IDs sort by their full folded
    // text, and a bare "C" comes before "C-1" because its number stays -1.
    if (digits > 0)
        key.number = number;
    else
        key.prefix = t.toCaseFolded();
    return key;
}

int compareIds(const IdKey &a, const IdKey &b)
{
    if (const int c = text::compareCodePoints(a.prefix, b.prefix); c != 0)
        return c;
    if (a.number != b.number)
        return a.number < b.number ? -1 : 1;
    // Reached when prefix and number agree, as for "C-02" and "C-2": the exact texts decide, and
    // "C-02" comes first.
    return text::compareCodePoints(a.exact, b.exact);
}

// The day of a date as the table shows it ("29-07-1988"), as a number that orders days; nothing
// for any other text.
std::optional<int> dayNumber(const QString &text)
{
    if (text.size() != 10 || text.at(2) != QLatin1Char('-') || text.at(5) != QLatin1Char('-'))
        return std::nullopt;
    int digits[8];
    // The positions of the eight digits, stepping over the hyphens at 2 and 5.
    const int at[8] = { 0, 1, 3, 4, 6, 7, 8, 9 };
    for (int i = 0; i < 8; ++i) {
        const QChar c = text.at(at[i]);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        digits[i] = c.unicode() - '0';
    }
    const int day = digits[0] * 10 + digits[1];
    const int month = digits[2] * 10 + digits[3];
    const int year = digits[4] * 1000 + digits[5] * 100 + digits[6] * 10 + digits[7];
    // The factors exceed the largest month (12) and day (31), so a later month or year outweighs
    // any day. "29-07-1988" gives (1988 * 13 + 7) * 32 + 29 = 827261.
    return (year * 13 + month) * 32 + day;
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
        // Decided before the direction is looked at, so that missing values come last in
        // descending order too.
        if (ka.missing != kb.missing)
            return kb.missing;
        const int c = compare(ka, kb);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        // Makes the order total: std::sort does not keep equal elements in place by itself, and
        // rows with equal keys stay in table order in both directions.
        return a < b;
    });
    return rows;
}

} // namespace

// The inverse of fromWord for the orders that have a word: a leading hyphen means descending, as
// in "-fecha". The database order gives an empty text.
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
        // Keeps an empty text, or a lone "-", from matching the database order, whose word is
        // empty.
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
    // Joined in the order of kKeys: "relevancia|fecha|caratula|pais|id".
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

// The column of the table that an order sorts by, or -1 for the two orders that rest on no column;
// check for it before using the result as an index.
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

// Element i of the result is the table row that comes i-th. Every row appears exactly once, those
// with a missing value included.
std::vector<int> permutation(const CaseTable &table, const CaseOrder &order)
{
    const std::vector<CaseRow> &rows = table.rows();
    switch (order.key) {
    case Key::Date: {
        struct DateKey {
            int day = 0;
            bool missing = false;
        };
        std::vector<DateKey> keys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const std::optional<int> day = dayNumber(rows[r].cells[schema::col::Fecha]);
            // A text that dayNumber cannot read counts as missing; its day of 0 is never compared
            // with a real one, because sortedBy looks at the flag first.
            keys[r] = { day.value_or(0), !day };
        }
        return sortedBy(keys, order.descending, [](const DateKey &a, const DateKey &b) {
            return a.day == b.day ? 0 : a.day < b.day ? -1 : 1;
        });
    }
    case Key::Caption: {
        // The captions folded as the search panel folds them without accents, made once.
        const CaseTable::Folded &folded = table.withoutMarks(schema::col::Caratula);
        std::vector<TextKey> keys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            // The folded captions lie end to end in one buffer, each followed by one byte that is
            // not part of it, hence the - 1. The entry after the last row's gives the end of the
            // last caption.
            const quint32 from = folded.starts[r], to = folded.starts[r + 1] - 1;
            keys[r] = { std::string_view(folded.text.constData() + from, to - from),
                text::isMissing(rows[r].cells[schema::col::Caratula]) };
        }
        return sortedBy(keys, order.descending, compareText);
    }
    case Key::Country: {
        // A few dozen countries: each folded once.
        std::unordered_map<QString, std::string> folded;
        std::vector<TextKey> keys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const QString &value = rows[r].cells[schema::col::Pais];
            auto it = folded.find(value);
            if (it == folded.end())
                it = folded
                         .emplace(
                             value, text::foldWithoutMarks(value.trimmed()).toUtf8().toStdString())
                         .first;
            // The view stays good while the map grows, since rehashing an unordered_map does not
            // move its elements. The map must live until sortedBy returns.
            keys[r] = { it->second, text::isMissing(value) };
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
    // These two orders get the rows as the table holds them; no relevance is worked out here.
    std::vector<int> all(rows.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// Marks the kept rows, then walks the permutation once, which avoids sorting again for each
// filter: permutation {2, 0, 1} with kept {0, 2} gives {2, 0}. Each row in both lists must be from
// 0 to rowCount - 1, since the rows index isKept directly. The order of kept does not matter, and
// a row repeated in it comes out no more often than the permutation holds it.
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
