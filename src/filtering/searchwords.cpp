/*
 * Turns a search into short phrases by walking its criteria, then its checklists, then its text
 * query, and adding a phrase for each that restricts the cases. parts gathers the phrases and
 * describe joins them. The names come from two tables indexed by enum value, so a new criterion or
 * checklist needs its entry at the matching place. Nothing is kept between calls.
 */
#include "filtering/searchwords.h"

#include <QCoreApplication>
#include <QSet>

namespace searchwords {

namespace {

// Beyond this many ticked entries a checklist is said by its figures.
constexpr int kNamedEntries = 3;

// The tables hold plain literals that are translated at each use; without a translation the
// Spanish text itself comes back.
QString tr(const char *text)
{
    return QCoreApplication::translate("searchwords", text);
}

// How each criterion is said: its name, and whether its value is typed text (quoted).
struct Words {
    const char *name;
    bool typed;
};

// In the order of criteria::kCriteria; the year fields are said together, and the two check
// boxes by what they leave.
constexpr std::array<Words, criteria::kCount> kWords { {
    { "N.º de sentencia", true },
    { "Carátula", true },
    { "Año", true },
    { "Año", true },
    { "Solo opiniones consultivas", false },
    { "Solo sentencias", false },
    { "Tipo de sentencia", false },
    { "Arts. invocados", true },
    { "Arts. violados", true },
    { "Mención de la dignidad", false },
    { "Dignidad y concepción del individuo", false },
    { "Tema primario", true },
    { "Tema secundario", true },
    { "Cita fallos", false },
    { "Disidencia relevante", false },
} };

constexpr std::array<const char *, checklists::kCount> kListNames {
    "Temas secundarios (lista)",
    "País",
    "Dignidad según el sujeto",
    "Fórmula",
    "Etiqueta",
    "Fórmula abreviada",
    "Rol de la dignidad",
};

QString typed(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

// A ticked-off box carries a fixed argument, so its name alone is said; typed text gives Carátula:
// «Perú», a chosen entry Tipo de sentencia: Fondo.
QString criterionPart(criteria::Id id, const QString &value)
{
    const Words &w = kWords[static_cast<size_t>(id)];
    if (criteria::controlKind(criteria::kCriteria[static_cast<size_t>(id)])
        == criteria::ControlKind::CheckBox)
        return tr(w.name);
    // Both arguments go in at once, so a %1 typed by the user stays as it is.
    return QStringLiteral("%1: %2").arg(tr(w.name), w.typed ? typed(value) : value);
}

} // namespace

QString listName(checklists::Id list)
{
    return tr(kListNames[static_cast<size_t>(list)]);
}

// With 25 entries, three ticked are named and four give "4 de 25".
QString listPart(checklists::Id list, const QStringList &ticked, int total)
{
    QString said;
    if (ticked.isEmpty())
        said = tr("ninguno");
    else if (ticked.size() <= kNamedEntries)
        said = ticked.join(QStringLiteral(", "));
    else
        said = tr("%1 de %2").arg(ticked.size()).arg(total);
    return QStringLiteral("%1: %2").arg(listName(list), said);
}

// A field that parseYear gives no year for counts as no bound and drops out of the phrase.
QString yearPart(const QString &minimum, const QString &maximum)
{
    const std::optional<int> from = criteria::parseYear(minimum);
    const std::optional<int> to = criteria::parseYear(maximum);
    const QString name = tr("Año");
    if (from && to && *from == *to)
        return QStringLiteral("%1: %2").arg(name).arg(*from);
    if (from && to)
        return QStringLiteral("%1: %2–%3").arg(name).arg(*from).arg(*to);
    if (from)
        return QStringLiteral("%1: %2 %3").arg(name, tr("desde")).arg(*from);
    if (to)
        return QStringLiteral("%1: %2 %3").arg(name, tr("hasta")).arg(*to);
    return QString();
}

QStringList parts(const SearchState &state, const ChecklistEntries &entries)
{
    QStringList said;
    for (size_t i = 0; i < state.criteria.size(); ++i) {
        const auto id = static_cast<criteria::Id>(i);
        // Both years are said at the minimum's turn and the maximum is passed over below, or the
        // range would appear twice.
        if (id == criteria::YearMin) {
            const QString years
                = yearPart(state.value(criteria::YearMin), state.value(criteria::YearMax));
            if (!years.isEmpty())
                said << years;
        } else if (id != criteria::YearMax && !state.criteria[i].isEmpty()) {
            said << criterionPart(id, state.criteria[i]);
        }
    }
    for (size_t i = 0; i < state.unticked.size(); ++i) {
        // No value means no restriction; an empty list is still said, with every entry ticked, as
        // in "25 de 25".
        if (!state.unticked[i])
            continue;
        const QSet<QString> off(state.unticked[i]->begin(), state.unticked[i]->end());
        QStringList ticked;
        // Walking the entries keeps the checklist's order, and unticked names absent from them
        // change nothing.
        for (const QString &entry : entries[i]) {
            if (!off.contains(entry))
                ticked << entry;
        }
        said << listPart(static_cast<checklists::Id>(i), ticked, entries[i].size());
    }
    if (!state.text.isEmpty())
        said << QStringLiteral("%1: %2").arg(tr("Texto"), typed(state.text));
    return said;
}

QString describe(const SearchState &state, const ChecklistEntries &entries)
{
    return parts(state, entries).join(QStringLiteral(" · "));
}

} // namespace searchwords
