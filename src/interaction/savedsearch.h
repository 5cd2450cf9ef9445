#pragma once

#include "data/error.h"
#include "filtering/caseorder.h"
#include "filtering/searchstate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CaseSession;

// A saved search: a SearchState kept in a small JSON file so that a search can be repeated
// later, on another machine or by a colleague:
//
//   { "formato": "voranzev-busqueda", "version": 2,
//     "criterios": { "Caratula": "Perú", "NoOC": true, "TipoSent": "Fondo" },
//     "desmarcadas": { "PaisesLista": ["Chile"], "Formulas": [] },
//     "ignorarTildes": false }
//
// A search with a query over the whole text adds it as "texto" and is written as format version
// 3, which the versions before that query refuse instead of repeating the search without it; a
// search without one is still written as version 2.
//
// The order of the table, when it is not the database's, is kept as "orden", in the words of
// the command line ("-fecha", "relevancia"); a file without it opens in the database's order
// (versions before the order read the search and leave the order out).
//
// Criteria and checklists are named by their own names (see SearchState::toJson), whatever the
// window's controls are called. Files of format version 1, which named the window's controls
// ("controles": { "textInputBuscar": "Perú", "chkOCS": false, ... }, a checklist that restricts
// nothing as null), are read as before.
namespace savedsearch {

// The newest format this version writes and reads; a search without a text query is written
// as kFormatVersionWithoutText.
inline constexpr int kFormatVersion = 3;
inline constexpr int kFormatVersionWithoutText = 2;
// The largest file read: a search takes a few kilobytes, a long checklist a few hundred.
inline constexpr qint64 kMaximumFileSize = 16 * 1024 * 1024;

// A search file that cannot be used: unreadable, malformed, from a newer version, or naming a
// value that this version does not have. The message says why, in Spanish.
class SearchFileError : public Error {
public:
    using Error::Error;
};

// What a file keeps: the search and the order of the table.
struct Saved {
    SearchState search;
    CaseOrder order;

    bool operator==(const Saved &other) const
    {
        return search == other.search && order == other.order;
    }
};

QByteArray toJson(const SearchState &search, const CaseOrder &order = {});
// Reads a search of any version up to kFormatVersion, checking every member's type and size;
// throws SearchFileError.
Saved fromJson(const QByteArray &json);

// Reads path (a regular file of at most kMaximumFileSize bytes); throws SearchFileError.
Saved readSearchFile(const QString &path);
// Writes path whole or not at all; throws FileWriteError.
void writeSearchFile(const QString &path, const SearchState &search, const CaseOrder &order = {});

// Makes the saved search and its order those of session, in place of whatever they were. Throws
// SearchFileError, changing nothing, when a choice list has no entry of the saved text.
// Unticked entries that the database does not have are ignored; the returned notice names them
// (empty when there are none).
QString openIn(CaseSession &session, const Saved &saved);

} // namespace savedsearch
