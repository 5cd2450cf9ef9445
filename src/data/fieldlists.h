#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class QAbstractItemModel;

// How multi-valued cells are cut into their items, and small shared column operations.

// Period list ("a. b. c."): split at ". ", drop one final "." of each item, then trim.
QStringList sanitizeListInfo(const QString &text);
// Semicolon list ("a;b;c"): split at ";", drop zero-length items, drop one final "." of
// each item, then trim.
QStringList sanitizeListInfo2(const QString &text);

// The piece cleaning shared by both rules and by the distinct-items operation: one final
// period removed, then surrounding white space.
QString cleanListPiece(const QString &piece);

// The display values of a column over the rows of model, in model order.
QStringList getItemsFromProxyModel(const QAbstractItemModel &model, int column);
// The same values read as whole numbers; ok is false when one of them is not one.
std::vector<int> getIntegersFromProxyModel(const QAbstractItemModel &model, int column,
                                           bool *ok = nullptr);

// The distinct items of a multi-valued column over the rows of model: every cell split at
// separator, each piece cleaned as by the period-list rule, sorted by code point.
QStringList createListofSeparatedFields(const QAbstractItemModel &model, int column,
                                        const QString &separator);

// The cell cleaning of "copy as table": every line feed and tab removed.
QString normalizeCopyData(const QString &text);

// Extends a year-count map with zero entries for the years of the corpus (1982-2018)
// before firstkey and after lastkey. Existing entries and inner gaps are left alone.
void padDict(int firstkey, int lastkey, std::map<int, int> &counts);

inline constexpr int kFirstCorpusYear = 1982;
inline constexpr int kLastCorpusYear = 2018;
