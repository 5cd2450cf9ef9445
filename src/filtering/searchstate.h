#pragma once

#include "data/error.h"
#include "filtering/checklists.h"
#include "filtering/searchcriteria.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The search as a value: everything that decides which cases are visible. The window's
// controls, a saved search, the command line and the tests all describe a search this way, and a
// case session (CaseSession) applies it. Comparable and copyable, so that a change that changes
// nothing can be seen as such.
struct SearchState {
    // The value of each criterion, in the order of criteria::kCriteria, as its control gives it:
    // the text of a line edit, the text of a choice list's chosen entry (empty for its first,
    // neutral entry), and for a check box an empty text while it is ticked (neutral) and the
    // criterion's fixed argument (criteria::tickOff) while it is not.
    std::array<QString, criteria::kCount> criteria;
    // The entries that each checklist leaves unticked, in the order of checklists::kChecklists
    // and of the list's entries: nothing while the checklist restricts nothing (never confirmed
    // since the last reset), otherwise the unticked entries of its last confirmation (perhaps
    // none, which still hides the cases without any entry).
    std::array<std::optional<QStringList>, checklists::kCount> unticked;
    // "Ignorar tildes": the free-text criteria compare without accents.
    bool ignoreAccents = false;
    // The query over the whole text of the cases ("Buscar en todo el texto"), as typed; empty:
    // none (see textquery.h for its language).
    QString text;

    bool operator==(const SearchState &other) const;
    bool operator!=(const SearchState &other) const { return !(*this == other); }

    // The criterion's value, and the same value set; a check-box criterion keeps whether it is on
    // only (any non-empty value becomes its fixed argument).
    const QString &value(criteria::Id id) const { return criteria[static_cast<size_t>(id)]; }
    void set(criteria::Id id, const QString &value);

    // Whether no criterion, no checklist and no text query restricts the cases (the option
    // aside).
    bool isNeutral() const;

    // The state as a JSON object, keyed by the criteria's and checklists' own names:
    //   { "criterios": { "Caratula": "Perú", "NoOC": true, "TipoSent": "Fondo" },
    //     "desmarcadas": { "PaisesLista": ["Chile"] },
    //     "ignorarTildes": false,
    //     "texto": "dignidad -\"pena de muerte\"" }
    // Only the criteria that are not neutral and the checklists that restrict are written; a
    // check-box criterion is true while it is on (its box unticked); the text query only when
    // there is one.
    QJsonObject toJson() const;
    // Reads what toJson writes, checking each member's type and size; members that are absent are
    // neutral. Throws SearchStateError.
    static SearchState fromJson(const QJsonObject &object);
};

// A search that cannot be read; what the message says is in Spanish.
class SearchStateError : public Error {
public:
    using Error::Error;
};

// The longest text that a search field holds (a line edit's own limit).
inline constexpr int kMaximumFieldLength = 32767;
