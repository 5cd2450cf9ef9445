/*
 * Holds the comparison, editing and JSON form of a search state. toJson writes only the criteria
 * and lists that are set, and fromJson rebuilds a state from such an object, throwing
 * SearchStateError at the first member whose name or type does not fit. The state is built in a
 * local variable, so a caller gets a complete one or none. Both directions find criteria and
 * checklists by the names in their tables, which makes those names part of the saved format.
 */
#include "filtering/searchstate.h"

#include "data/diagnostics.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// These member names are written by toJson and looked up by fromJson; changing one would make
// searches saved earlier lose that member on reading.
const QLatin1String kCriteriaKey("criterios");
const QLatin1String kUntickedKey("desmarcadas");
const QLatin1String kIgnoreAccentsKey("ignorarTildes");
const QLatin1String kTextKey("texto");

bool isCheckBox(const criteria::Criterion &c)
{
    return criteria::controlKind(c) == criteria::ControlKind::CheckBox;
}

QJsonObject objectMember(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    // A missing or null member counts as an empty object, so the loops in fromJson simply have
    // nothing to read. Any other type is an error.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isObject())
        throw SearchStateError(QStringLiteral("\"%1\" no es un objeto").arg(key));
    return value.toObject();
}

bool isYear(const criteria::Criterion &c)
{
    return c.rule == criteria::Rule::YearMin || c.rule == criteria::Rule::YearMax;
}

// Whether text is ASCII digits only (or empty), as a year field holds.
bool isDigits(const QString &text)
{
    // all_of is true for an empty text, so an empty year passes.
    return std::all_of(text.begin(), text.end(),
        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The text of a search field's member, which a field could hold.
QString fieldText(const QString &key, const QJsonValue &value)
{
    if (!value.isString())
        throw SearchStateError(QStringLiteral("el valor de \"%1\" no es un texto").arg(key));
    const QString text = value.toString();
    // The length is counted in UTF-16 units, and a text of exactly the maximum is accepted.
    if (text.size() > kMaximumFieldLength)
        throw SearchStateError(QStringLiteral("el texto de \"%1\" supera los %2 caracteres")
                                   .arg(key)
                                   .arg(kMaximumFieldLength));
    return text;
}

// The position in table of the entry whose name (member name) is text, or -1.
template <class Table, class Entry>
int idByName(const Table &table, const char *Entry::*name, const QString &text)
{
    // The comparison is case-sensitive. The position found is used directly as a criteria::Id or
    // checklists::Id, so the order of each table must follow its enum.
    for (size_t i = 0; i < table.size(); ++i) {
        if (text == QLatin1String(table[i].*name))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

bool SearchState::operator==(const SearchState &other) const
{
    // SearchHistory::record uses this to ignore a state that changes nothing, so a new member has
    // to be compared here too. Unticked entries compare in order: the same entries in another
    // order make a different state.
    return criteria == other.criteria && unticked == other.unticked
        && ignoreAccents == other.ignoreAccents && text == other.text;
}

void SearchState::set(criteria::Id id, const QString &text)
{
    // Before ::, the name criteria means the namespace; on its own it is the member array.
    const criteria::Criterion &c = criteria::kCriteria[static_cast<size_t>(id)];
    // Any non-empty text for a check box is replaced by its fixed value, so two states with the
    // same box unticked compare equal. Setting NoOC to "x" stores "C".
    criteria[static_cast<size_t>(id)]
        = isCheckBox(c) && !text.isEmpty() ? criteria::tickOff(c) : text;
}

bool SearchState::isNeutral() const
{
    // ignoreAccents is left out because alone it restricts nothing: testFor returns an empty test
    // for an empty value either way. A list confirmed with nothing unticked does count as set,
    // since it can still hide cases that have no item.
    return std::all_of(criteria.begin(), criteria.end(), [](const QString &v) {
        return v.isEmpty();
    }) && std::none_of(unticked.begin(), unticked.end(), [](const std::optional<QStringList> &u) {
        return u.has_value();
    }) && text.isEmpty();
}

QJsonObject SearchState::toJson() const
{
    QJsonObject values;
    for (size_t i = 0; i < criteria.size(); ++i) {
        const criteria::Criterion &c = criteria::kCriteria[i];
        if (criteria[i].isEmpty())
            continue;
        // For a check box, true means that the criterion is on, that is, the box is unticked.
        // False is never written, because an empty value was skipped above.
        values.insert(QLatin1String(c.name), isCheckBox(c) ? QJsonValue(true) : criteria[i]);
    }
    QJsonObject lists;
    for (size_t i = 0; i < unticked.size(); ++i) {
        // An empty array is still written for a list confirmed with every entry ticked, which
        // keeps it apart from a list never confirmed.
        if (unticked[i])
            lists.insert(QLatin1String(checklists::kChecklists[i].name),
                QJsonArray::fromStringList(*unticked[i]));
    }
    QJsonObject object;
    object.insert(kCriteriaKey, values);
    object.insert(kUntickedKey, lists);
    object.insert(kIgnoreAccentsKey, ignoreAccents);
    // The accent option is always written, the query only when there is one; fromJson leaves text
    // empty when the member is missing.
    if (!text.isEmpty())
        object.insert(kTextKey, text);
    return object;
}

SearchState SearchState::fromJson(const QJsonObject &object)
{
    SearchState state;
    const QJsonObject values = objectMember(object, kCriteriaKey);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // An unknown name is refused, not skipped, so a search never opens with one of its
        // criteria silently dropped. The key is then foreign text and goes through quotable; once
        // matched, it equals a name from the table and is quoted as it is.
        const int id = idByName(criteria::kCriteria, &criteria::Criterion::name, it.key());
        if (id < 0)
            throw SearchStateError(
                QStringLiteral("criterio desconocido \"%1\"").arg(diagnostics::quotable(it.key())));
        const criteria::Criterion &c = criteria::kCriteria[static_cast<size_t>(id)];
        if (isCheckBox(c)) {
            if (!it.value().isBool())
                throw SearchStateError(
                    QStringLiteral("el valor de \"%1\" no es true ni false").arg(it.key()));
            // An explicit false is accepted and gives the same state as leaving the member out.
            state.set(static_cast<criteria::Id>(id),
                it.value().toBool() ? criteria::tickOff(c) : QString());
            continue;
        }
        const QString text = fieldText(it.key(), it.value());
        // Digits are enough here, even when they do not make a usable year: "20" is accepted and
        // stored, and parseYear later leaves the criterion off.
        if (isYear(c) && !isDigits(text)) {
            // The year fields take digits only: any other text would leave the criterion off.
            throw SearchStateError(QStringLiteral("el valor de \"%1\" no es un año: \"%2\"")
                                       .arg(it.key(), diagnostics::quotable(text)));
        }
        state.set(static_cast<criteria::Id>(id), text);
    }

    const QJsonObject lists = objectMember(object, kUntickedKey);
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        const int id = idByName(checklists::kChecklists, &checklists::Checklist::name, it.key());
        if (id < 0)
            throw SearchStateError(
                QStringLiteral("lista desconocida \"%1\"").arg(diagnostics::quotable(it.key())));
        // Null leaves the optional without a value, as for a list never confirmed; an empty array
        // gives it an empty list.
        if (it.value().isNull())
            continue;
        if (!it.value().isArray())
            throw SearchStateError(
                QStringLiteral("las entradas de \"%1\" no son una lista").arg(it.key()));
        QStringList entries;
        for (const QJsonValue &entry : it.value().toArray()) {
            if (!entry.isString())
                throw SearchStateError(
                    QStringLiteral("una entrada de \"%1\" no es un texto").arg(it.key()));
            entries << entry.toString();
        }
        // Entries are stored as read. No case table is at hand here, so whether a database has
        // them is not checked.
        state.unticked[static_cast<size_t>(id)] = entries;
    }

    // Absent from the searches saved before the option existed, which kept accents.
    const QJsonValue option = object.value(kIgnoreAccentsKey);
    // A missing option keeps the default of SearchState. An explicit null is not undefined and
    // fails the check below, unlike a null query, which counts as absent.
    if (!option.isUndefined()) {
        if (!option.isBool())
            throw SearchStateError(
                QStringLiteral("el valor de \"%1\" no es true ni false").arg(kIgnoreAccentsKey));
        state.ignoreAccents = option.toBool();
    }

    const QJsonValue query = object.value(kTextKey);
    if (!query.isUndefined() && !query.isNull())
        state.text = fieldText(kTextKey, query);
    return state;
}
