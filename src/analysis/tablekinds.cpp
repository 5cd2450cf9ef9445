/*
 * Holds the fixed settings of the summary-table kinds and the row tests they count with. An entry
 * joins a shape and a way of counting to the column of its elements, -1 for the kinds by year, and
 * to the tests of its value columns. The tests match the Spanish cell texts exactly, accents
 * included.
 */
#include "analysis/tablekinds.h"

using namespace schema::col;

namespace {

const QString kYes = QStringLiteral("Sí");
const QString kNeither = QStringLiteral("Ni invocado ni tratado");
const QString kMerits = QStringLiteral("Fondo");

bool anyRow(const CaseRow &)
{
    return true;
}
bool hasMention(const CaseRow &r)
{
    return r.text(MencionesDignidad) == kYes;
}
// Articles 5.2, 6.2 or 11.1 invoked, treated, or both.
bool articlesConsidered(const CaseRow &r)
{
    const QString &v = r.text(ArtsInvocados);
    return hasMention(r)
        && (v == QLatin1String("Invocado y tratado")
            || v == QLatin1String("Invocado pero no tratado")
            || v == QLatin1String("No invocado y tratado"));
}
// Not the complement of articlesConsidered: a row with a mention but some other text in this cell
// falls in neither column.
bool articlesNeither(const CaseRow &r)
{
    return hasMention(r) && r.text(ArtsInvocados) == kNeither;
}
bool onMerits(const CaseRow &r)
{
    return hasMention(r) && r.text(TipoSentenciaSimplificado).contains(kMerits);
}
// With onMerits it splits the rows with a mention in two, an empty cell counting here.
bool notOnMerits(const CaseRow &r)
{
    return hasMention(r) && !r.text(TipoSentenciaSimplificado).contains(kMerits);
}

} // namespace

// The order must follow TableKindId, whose values index this array.
const std::array<TableKind, kTableKindCount> kTableKinds { {
    { TableShape::TwoColumnList, Tally::YearRows, -1, false, hasMention, nullptr },
    { TableShape::ThreeColumnList, Tally::YearRows, -1, false, hasMention, anyRow },
    { TableShape::ThreeColumnList, Tally::YearRows, -1, false, articlesConsidered,
        articlesNeither },
    { TableShape::TwoColumnList, Tally::RowsWithElement, TemaSecundario, false, hasMention },
    { TableShape::ThreeColumnList, Tally::YearRows, -1, false, onMerits, notOnMerits },
    { TableShape::TwoColumnList, Tally::Occurrences, FormulasAbreviadas },
    { TableShape::YearMatrix, Tally::OccurrencesPerYear, FormulasAbreviadas },
    { TableShape::TwoColumnList, Tally::RowsWithElement, ArtsViolados, true, hasMention, nullptr,
        true },
    { TableShape::TwoColumnList, Tally::Occurrences, Etiquetas },
    { TableShape::YearMatrix, Tally::OccurrencesPerYear, Etiquetas },
    { TableShape::ThreeColumnList, Tally::TopicFormulas, TemaSecundario },
    { TableShape::TwoColumnList, Tally::Occurrences, DignidadIndividuo },
    { TableShape::TwoColumnList, Tally::Occurrences, DignidadRol },
} };
