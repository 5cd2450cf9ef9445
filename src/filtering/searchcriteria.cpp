#include "filtering/searchcriteria.h"

#include "data/listrules.h"
#include "data/yearspan.h"
#include "data/textutil.h"

#include <QStringView>

#include <algorithm>
#include <climits>

namespace criteria {

namespace {

// Free-text criteria read the folded copy of their column, kept only for searchable columns.
constexpr bool foldedColumnsOnly()
{
    for (const Criterion &c : kCriteria) {
        if (c.rule == Rule::FoldedText && CaseRow::foldedSlot(c.column) < 0)
            return false;
    }
    return true;
}
static_assert(foldedColumnsOnly(), "a free-text criterion on a column that is not kept folded");

const QString &interpretacion()
{
    static const QString kind = QStringLiteral("Interpretación");
    return kind;
}

} // namespace

std::optional<Filter> filterFor(const Criterion &criterion, const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    const int column = criterion.column;
    switch (criterion.rule) {
    case Rule::FoldedText: {
        // Only the typed text is folded per keystroke; the cells were folded at loading.
        const QByteArray needle = text::foldCase(value).toUtf8();
        return Filter { [column, needle](const CaseRow &row, const FilterArg &) {
                           return text::containsUtf8(row.folded(column), needle);
                       },
            value };
    }
    case Rule::YearMin:
    case Rule::YearMax: {
        const std::optional<int> year = parseYear(value);
        if (!year)
            return std::nullopt;
        if (criterion.rule == Rule::YearMin) {
            return Filter { [](const CaseRow &row, const FilterArg &arg) {
                               return std::get<int>(arg) <= row.year;
                           },
                *year };
        }
        return Filter { [](const CaseRow &row, const FilterArg &arg) {
                           return std::get<int>(arg) >= row.year;
                       },
            *year };
    }
    case Rule::OnlyPrefix: {
        const QLatin1String prefix(criterion.prefix);
        return Filter { [column, prefix](const CaseRow &row, const FilterArg &) {
                           return row.text(column).startsWith(prefix);
                       },
            value };
    }
    case Rule::DecisionKind:
        // A judgment of interpretation also names the kind of the judgment it interprets: it is
        // listed under "Interpretación" only.
        if (value == interpretacion()) {
            return Filter { [column](const CaseRow &row, const FilterArg &) {
                               return row.text(column).contains(interpretacion());
                           },
                value };
        }
        return Filter { [column](const CaseRow &row, const FilterArg &arg) {
                           const QString &cell = row.text(column);
                           return cell.contains(std::get<QString>(arg))
                               && !cell.contains(interpretacion());
                       },
            value };
    case Rule::Articles:
        return Filter {
            [column](const CaseRow &row, const FilterArg &arg) {
                const QStringList &articles = std::get<QStringList>(arg);
                return std::all_of(articles.begin(), articles.end(), [&](const QString &article) {
                    // An exact, untrimmed item of the comma list.
                    return listrules::anyItem(row.text(column), listrules::Rule::CommaList,
                        [&](QStringView item) { return item == article; });
                });
            },
            parseArticles(value)
        };
    case Rule::Contains:
        return Filter { [column](const CaseRow &row, const FilterArg &arg) {
                           return row.text(column).contains(std::get<QString>(arg));
                       },
            value };
    }
    return std::nullopt;
}

void apply(CustomSortFilterProxyModel &proxy, const Criterion &criterion, const QString &value)
{
    const QString name = QString::fromLatin1(criterion.name);
    if (std::optional<Filter> filter = filterFor(criterion, value))
        proxy.addFilterFunction(name, std::move(filter->predicate), std::move(filter->argument));
    else
        proxy.removeFilterFunction(name);
}

QString chosenItem(const QStringList &items, int index)
{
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
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'), INT_MAX);
    }
    if (value < kFirstCorpusYear)
        return std::nullopt;
    return static_cast<int>(value);
}

QStringList parseArticles(const QString &text)
{
    QStringList pieces = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    const bool blank = std::any_of(pieces.begin(), pieces.end(),
        [](const QString &piece) { return piece.isEmpty() || piece == QLatin1String(" "); });
    if (blank)
        pieces.removeLast();
    return pieces;
}

} // namespace criteria
