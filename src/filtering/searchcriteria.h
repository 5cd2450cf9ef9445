#pragma once

#include "data/schema.h"
#include "filtering/rowtest.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The fifteen criteria of the search panel. Each control of the panel sets one criterion: a
// neutral value keeps every case, any other value compiles into a test of the cases.
class CaseTable;

namespace criteria {

// How a criterion reads its control's value and tests a row.
enum class Rule {
    FoldedText, // line edit: case-folded substring of the column's folded text
    YearMin, // line edit: a year; keeps the cases of that year or later
    YearMax, // line edit: a year; keeps the cases of that year or earlier
    OnlyPrefix, // check box: while unticked, keeps the identifiers with the given prefix
    DecisionKind, // combo box: the kind of decision, "Interpretación" listed apart
    Articles, // line edit: article numbers separated by a bare comma, all required
    Contains, // combo box: case-sensitive substring of the column
};

struct Criterion {
    const char *control; // object name of the search-panel control (saved searches of version 1)
    const char *name; // in saved searches and in messages
    int column;
    Rule rule;
    const char *prefix = nullptr; // OnlyPrefix only
};

enum Id : int {
    NroSent,
    Caratula,
    YearMin,
    YearMax,
    NoSentencias,
    NoOC,
    TipoSent,
    ArtInvocado,
    ArtViolado,
    MenDignidad,
    IndivDignidad,
    TemaPrimario,
    TemaSecundario,
    CitaFallos,
    DisidenciaRelevante,
    kCount
};

inline constexpr std::array<Criterion, kCount> kCriteria { {
    { "nroSentLineEdit", "NroSent", schema::col::ID, Rule::FoldedText },
    { "textInputBuscar", "Caratula", schema::col::Caratula, Rule::FoldedText },
    { "yearLineEdit", "YearMin", schema::col::Year, Rule::YearMin },
    { "year2LineEdit", "YearMax", schema::col::Year, Rule::YearMax },
    { "chkSentencias", "NoSentencias", schema::col::ID, Rule::OnlyPrefix, "OC" },
    { "chkOCS", "NoOC", schema::col::ID, Rule::OnlyPrefix, "C" },
    { "tipoSentCombo", "TipoSent", schema::col::TipoSentencia, Rule::DecisionKind },
    { "artsInvocados", "ArtInvocado", schema::col::ArtsInterpretados, Rule::Articles },
    { "artsViolados", "ArtViolado", schema::col::ArtsViolados, Rule::Articles },
    { "menDignidadCombo", "MenDignidad", schema::col::MencionesDignidad, Rule::Contains },
    { "digIndividuoCombo", "IndivDignidad", schema::col::DignidadIndividuo, Rule::Contains },
    { "temasPrimarios", "TemaPrimario", schema::col::TemaPrincipal, Rule::FoldedText },
    { "temasSecundarios", "TemaSecundario", schema::col::TemaSecundario, Rule::FoldedText },
    { "citaFallosCombo", "CitaFallos", schema::col::CitaFallos, Rule::Contains },
    { "disidenciaRelevanteCombo", "DisidenciaRelevante", schema::col::DisidenciaRelevante,
        Rule::Contains },
} };

// How the free-text criteria (Rule::FoldedText) treat accents and other combining marks: as
// part of the letter (the default: "peru" does not find "Perú"), or not at all (text compared
// after text::foldWithoutMarks, so that it does). Every other rule ignores this.
enum class Accents { Significant, Ignored };

// The test that a control's value compiles into, or an empty test when the value leaves the
// criterion off. The value of a line edit is its text; of a combo box, the chosen item's text,
// empty for item 0 (see chosenItem); of a check box, empty while ticked and any fixed text while
// unticked.
RowTest testFor(const Criterion &criterion, const QString &value, const CaseTable &table,
    Accents accents = Accents::Significant);

// The value of a combo box showing items[index]: item 0 is the neutral entry.
QString chosenItem(const QStringList &items, int index);

// The kind of control that sets a criterion in the search panel.
enum class ControlKind { LineEdit, CheckBox, ComboBox };
ControlKind controlKind(const Criterion &criterion);

// The fixed argument of a check-box criterion that is on (its box unticked); the test ignores it.
QString tickOff(const Criterion &criterion);

// The entries of a choice list's control, its neutral first entry included (translated in the
// main window's context); empty for a criterion that is not set by a choice list.
QStringList choices(Id id);

// A year typed in a year field, when it switches the criterion on: ASCII decimal digits only
// (leading zeros allowed), worth at least the corpus's first year. A number too large for an
// int counts as INT_MAX, later than every year. One to three digits are always off, so the
// table does not jump while a year is being typed.
std::optional<int> parseYear(const QString &text);

// The article numbers typed in an article field: the text split at every bare comma,
// untrimmed. When a piece is empty or a single space, the last piece is dropped, so the
// trailing comma (and space) typed before the next number are ignored.
QStringList parseArticles(const QString &text);

} // namespace criteria
