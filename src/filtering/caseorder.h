#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CaseTable;

// The order in which the table shows the visible cases: the database's own (the default), the
// relevance of each case to the query over the whole text, or one column's values (date,
// caption, country, ID), ascending or descending. Cases that compare equal keep the database's
// order, and cases without a value come last in either direction. The order decides where a case
// is shown and in what order copies, records and exports go through the visible cases; it never
// decides which cases are visible.
struct CaseOrder {
    enum class Key { Database, Relevance, Date, Caption, Country, Id };
    Key key = Key::Database;
    bool descending = false; // for the keys of a column only

    bool operator==(const CaseOrder &other) const
    {
        return key == other.key && descending == other.descending;
    }
    bool operator!=(const CaseOrder &other) const { return !(*this == other); }
    bool isDatabase() const { return key == Key::Database; }
    // Whether a direction means anything for the key.
    bool hasDirection() const { return key != Key::Database && key != Key::Relevance; }
};

namespace caseorder {

inline constexpr int kKeyCount = 6;

// The order as the command line and saved searches write it: "relevancia", "fecha",
// "caratula", "pais", "id", a leading "-" reversing a key ("-fecha": the newest first); empty
// for the database's order.
QString word(const CaseOrder &order);
// The order that word names; nothing for any other text (the empty one included).
std::optional<CaseOrder> fromWord(const QString &word);
// The words of the keys, as a usage message lists them.
QString wordList();

// The order in words, as the counter and the provenance of a file say it: "fecha, de la más
// reciente a la más antigua".
QString described(const CaseOrder &order);

// The column whose values the order follows (the header shows it sorted); -1 for the database's
// order and relevance.
int column(CaseOrder::Key key);

// Every row of table (its number) in order, ties in the table's order; for a key of a column.
std::vector<int> permutation(const CaseTable &table, const CaseOrder &order);

// The kept rows (ascending) in the order of permutation (of every row of the table): one pass
// over the table.
std::vector<int> keptInOrder(
    const std::vector<int> &permutation, const std::vector<int> &kept, int rowCount);

} // namespace caseorder
