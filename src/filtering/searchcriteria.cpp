/*
 * Compiles the value of a search-panel control into a test of the cases, and holds the rules for
 * reading those values. testFor picks the test by the criterion's rule: text, year and article
 * criteria work out their whole set of rows at once, while the prefix and combo box criteria
 * return a function asked case by case. An empty value, or a year that parseYear refuses, gives an
 * empty test, which means the criterion is off. The remaining functions describe the controls:
 * their kind, their entries and the value each choice stands for.
 */
#include "filtering/searchcriteria.h"

#include "data/casetable.h"
#include "data/itemindex.h"
#include "data/listrules.h"
#include "data/yearspan.h"
#include "data/textutil.h"

#include <QCoreApplication>
#include <QStringView>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace criteria {

namespace {

const QString &interpretacion()
{
    static const QString kind = QStringLiteral("Interpretación");
    return kind;
}

} // namespace

RowTest testFor(
    const Criterion &criterion, const QString &value, const CaseTable &table, Accents accents)
{
    if (value.isEmpty())
        return {};
    const int column = criterion.column;
    switch (criterion.rule) {
    // The typed text must go through the same folding as the cells it is compared with, so the
    // accent option selects both the folding function and the table search that goes with it.
    case Rule::FoldedText: {
        // Only the typed text is folded per keystroke; the cells were folded at loading, end to
        // end, and are searched in one scan: the cases it keeps are known at once.
        return RowTest::of(std::make_shared<const RowSet>(accents == Accents::Ignored
                ? table.rowsContainingWithoutMarks(column, text::foldWithoutMarks(value).toUtf8())
                : table.rowsContaining(column, text::foldCase(value).toUtf8())));
    }
    case Rule::YearMin:
    case Rule::YearMax: {
        const std::optional<int> year = parseYear(value);
        if (!year)
            return {};
        // The years side by side: one pass, no case read.
        const std::vector<int> &years = table.years();
        auto kept = std::make_shared<RowSet>(years.size());
        const bool minimum = criterion.rule == Rule::YearMin;
        // The position in years is the row number, which is how RowTest reads the set. With 2005
        // typed, the minimum keeps 2005 and 2010 and drops 1999, while the maximum keeps 1999 and
        // 2005. Both ends are inclusive, so the same year in both fields keeps that year alone.
        for (size_t r = 0; r < years.size(); ++r) {
            if (minimum ? *year <= years[r] : *year >= years[r])
                kept->set(r);
        }
        return RowTest::of(std::shared_ptr<const RowSet>(std::move(kept)));
    }
    case Rule::OnlyPrefix: {
        // QLatin1String only points at the characters, so the prefix has to outlive the test.
        // Those in kCriteria are string literals and last as long as the program.
        const QLatin1String prefix(criterion.prefix);
        return RowTest::of(
            [column, prefix](const CaseRow &row) { return row.text(column).startsWith(prefix); });
    }
    case Rule::DecisionKind:
        // A judgment of interpretation also names the kind of the judgment it interprets: it is
        // listed under "Interpretación" only.
        if (value == interpretacion()) {
            return RowTest::of([column](const CaseRow &row) {
                return row.text(column).contains(interpretacion());
            });
        }
        // The lambda owns copies of column and value, because the test is stored and run after
        // this call has returned. With "Fondo" chosen, a cell naming both "Fondo" and
        // "Interpretación" is dropped here and kept only by the branch above.
        return RowTest::of([column, value](const CaseRow &row) {
            const QString &cell = row.text(column);
            return cell.contains(value) && !cell.contains(interpretacion());
        });
    case Rule::Articles: {
        // Every article an exact, untrimmed item of the comma list: the items were numbered at
        // loading, so a row is kept when its numbers include every article's.
        const ItemIndex &index = table.index(column, listrules::Rule::CommaList);
        std::vector<quint32> wanted;
        for (const QString &article : parseArticles(value)) {
            // One article that no case has makes the whole conjunction impossible, so the answer
            // is a set with no rows. That differs from an empty RowTest, which would keep every
            // case.
            const int id = index.idOf(article);
            if (id < 0)
                return RowTest::of(
                    std::make_shared<const RowSet>(static_cast<size_t>(table.size())));
            wanted.push_back(static_cast<quint32>(id));
        }
        // Each distinct cell is tested once; its rows then only look their cell's answer up.
        std::vector<char> cellKept(static_cast<size_t>(index.cellCount()));
        for (int cell = 0; cell < index.cellCount(); ++cell) {
            const ItemIndex::Ids ids = index.cellIds(cell);
            // With wanted ids 3 and 7, a cell with ids 3, 5, 7 is kept and one with 3, 5 is not.
            // When wanted is empty, as for a field holding a single space, all_of is true and
            // every row is kept.
            cellKept[static_cast<size_t>(cell)] = std::all_of(wanted.begin(), wanted.end(),
                [&ids](quint32 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
        }
        auto kept = std::make_shared<RowSet>(static_cast<size_t>(table.size()));
        for (size_t r = 0; r < kept->size(); ++r) {
            if (cellKept[static_cast<size_t>(index.cellOf(static_cast<int>(r)))])
                kept->set(r);
        }
        return RowTest::of(std::shared_ptr<const RowSet>(std::move(kept)));
    }
    case Rule::Contains:
        return RowTest::of(
            [column, value](const CaseRow &row) { return row.text(column).contains(value); });
    }
    return {};
}

ControlKind controlKind(const Criterion &criterion)
{
    // Other code relies on this grouping: SearchHistory merges successive changes into one step
    // only for LineEdit criteria, and SearchState normalizes and saves CheckBox criteria as a
    // boolean. A new rule falls under LineEdit unless it is given a case here.
    switch (criterion.rule) {
    case Rule::OnlyPrefix:
        return ControlKind::CheckBox;
    case Rule::DecisionKind:
    case Rule::Contains:
        return ControlKind::ComboBox;
    default:
        return ControlKind::LineEdit;
    }
}

QString tickOff(const Criterion &criterion)
{
    // For the check boxes of kCriteria this gives "OC" or "C". What matters is that it is not
    // empty, since an empty value would switch the criterion off.
    return QString::fromLatin1(criterion.prefix);
}

QStringList choices(Id id)
{
    const auto tr
        = [](const char *text) { return QCoreApplication::translate("MainWindow", text); };
    // Apart from the first entry, the chosen text is itself what testFor looks for inside the
    // cells, with case and accents significant, so the wording has to match the data.
    switch (id) {
    case TipoSent:
        return { tr("Todos los tipos de sentencia"), tr("Fondo"), tr("Excepciones Preliminares"),
            tr("Reparaciones y Costas"), tr("Interpretación"), tr("Cumplimiento de Sentencia"),
            tr("Opinión Consultiva") };
    case MenDignidad:
        return { tr("Mención de la Dignidad"), tr("Sí"), tr("No") };
    case IndivDignidad:
        return { tr("Dignidad en torno a la concepción del individuo"),
            tr("Dignidad como igualdad formal en libertad (autonomía)"),
            tr("Dignidad como valor sustantivo"), tr("No se puede clasificar") };
    case CitaFallos:
        return { tr("¿Cita fallos de la CIDH?"), tr("Sí"), tr("No") };
    case DisidenciaRelevante:
        return { tr("¿Existe/n disidencia/s relevante/s?"), tr("Sí"), tr("No") };
    default:
        return {};
    }
}

QString chosenItem(const QStringList &items, int index)
{
    // Item 0 and an index outside the list, such as -1 for no choice, both give the empty text
    // that leaves the criterion off.
    return index > 0 && index < items.size() ? items.at(index) : QString();
}

std::optional<int> parseYear(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        // QChar::isDigit would also take other scripts' digits, which are not years here.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Capping at each digit keeps the sum within qint64 however long the text is: once value
        // reaches INT_MAX, each further digit leaves it there. "99999999999" therefore ends as
        // INT_MAX and not as a wrapped number.
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'), INT_MAX);
    }
    if (value < kFirstCorpusYear)
        return std::nullopt;
    return static_cast<int>(value);
}

QStringList parseArticles(const QString &text)
{
    // "1,2," splits into "1", "2" and an empty piece, which is dropped. "1, 2" gives "1" and " 2";
    // the space stays, and testFor then looks for an item that begins with it.
    QStringList pieces = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    const bool blank = std::any_of(pieces.begin(), pieces.end(),
        [](const QString &piece) { return piece.isEmpty() || piece == QLatin1String(" "); });
    if (blank)
        pieces.removeLast();
    return pieces;
}

} // namespace criteria
