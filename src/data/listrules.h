#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How a multi-valued cell is cut into its items: the one place that knows the separators and
// the cleaning of each list form. Everything works on views of the cell, so that predicates and
// counters, which run for every visible case at each change, neither copy nor allocate.
namespace listrules {

enum class Rule {
    PeriodList, // ". ": one final period dropped from each piece, then white space trimmed;
                // empty items kept
    SemicolonList, // ";": pieces of length zero dropped, the others cleaned as above
    CleanedCommas, // ", ": each piece cleaned as a period-list piece (distinct articles)
    CommaList, // ", ": the pieces exactly as they stand, untrimmed (article search)
    Categories, // ". ": each piece up to its first period, untrimmed (category charts)
    SpacedPeriods, // the cell followed by one space, cut at ". ": pieces of length zero
                   // dropped, the others trimmed (subject and formula charts)
    WholeCell, // the cell as it stands, one item
};

// One final period removed, then Unicode white space from both ends: "x. " keeps its period
// (the period test comes before trimming), "x." loses it.
QStringView cleanPiece(QStringView piece);

// Unicode white space removed from both ends.
QStringView trimmed(QStringView text);

// Calls visit(piece) for each piece of text cut at every occurrence of the exact separator,
// left to right and without overlaps, until visit returns true; returns whether it did. A text
// without the separator is one piece, an empty text one empty piece, two separators in a row
// enclose an empty piece.
template <class Visit> bool anyPiece(QStringView text, QStringView separator, Visit &&visit)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator, start);
        const QStringView piece = text.mid(start, at < 0 ? text.size() - start : at - start);
        if (visit(piece))
            return true;
        if (at < 0)
            return false;
        start = at + separator.size();
    }
}

// Calls visit(item) for each item of cell under rule, in order, until visit returns true;
// returns whether it did.
template <class Visit> bool anyItem(QStringView cell, Rule rule, Visit &&visit)
{
    switch (rule) {
    case Rule::PeriodList:
        return anyPiece(cell, u". ", [&](QStringView p) { return visit(cleanPiece(p)); });
    case Rule::SemicolonList:
        return anyPiece(
            cell, u";", [&](QStringView p) { return !p.isEmpty() && visit(cleanPiece(p)); });
    case Rule::CleanedCommas:
        return anyPiece(cell, u", ", [&](QStringView p) { return visit(cleanPiece(p)); });
    case Rule::CommaList:
        return anyPiece(cell, u", ", visit);
    case Rule::Categories:
        return anyPiece(cell, u". ", [&](QStringView p) {
            const qsizetype period = p.indexOf(QLatin1Char('.'));
            return visit(period < 0 ? p : p.left(period));
        });
    case Rule::WholeCell:
        return visit(cell);
    case Rule::SpacedPeriods:
        // As if the cell ended with one more space: a final "." becomes a separator, and the
        // last piece (the one that reaches the end of the cell) is never of length zero.
        return anyPiece(cell, u". ", [&](QStringView p) {
            const bool last = p.data() + p.size() == cell.data() + cell.size();
            if (last && p.endsWith(QLatin1Char('.')))
                p.chop(1);
            else if (last)
                return visit(trimmed(p));
            return !p.isEmpty() && visit(trimmed(p));
        });
    }
    return false;
}

// Calls visit(item) for every item of cell under rule, in order.
template <class Visit> void forEachItem(QStringView cell, Rule rule, Visit &&visit)
{
    anyItem(cell, rule, [&](QStringView item) {
        visit(item);
        return false;
    });
}

// The items of cell under rule, as texts.
QStringList items(QStringView cell, Rule rule);

} // namespace listrules
