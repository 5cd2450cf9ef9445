#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct CaseRow;

// Citations of the Court's decisions, in the styles that papers use and in the formats that
// reference managers read. Pure: a case is its identifier, its caption and its date.
namespace citations {

// "Corte IDH", the Court's own form, and "APA 7", a legal case in APA's form.
enum class Style { CorteIdh, Apa };
// RIS, CSL JSON, BibLaTeX, and plain text: one citation per line in a style.
enum class Format { Ris, CslJson, BibLatex, Text };

// The court, as the formats name it.
QString courtName();

// What a citation is made of: the case's ID ("C-4", "OC-5"), its caption and its date (invalid
// when the case has none).
struct CaseReference {
    QString id;
    QString caption;
    QDate date;
};

// The reference of a loaded case: its ID, its caption and the day of its Fecha.
CaseReference referenceOf(const CaseRow &row);

// The citation of a case in style: whole and readable whatever the caption holds (no empty
// piece, no doubled punctuation, the date said once).
QString cite(Style style, const CaseReference &reference);

// The Court's series and number of an ID: "C-4" is "Serie C No. 4", "OC-5" is "Serie A No. 5";
// empty for any other ID.
QString seriesOf(const QString &id);

// The title that a reference manager shows: the caption without its date and series.
QString titleOf(const CaseReference &reference);
// The date of the decision: its Fecha, or the date its caption says when it has no Fecha.
QDate dateOf(const CaseReference &reference);

// A key made from the ID ("corteidh-c-4"), the same at every export; keys[i] for references[i],
// with "-2", "-3"... after an ID that came before.
QStringList keysOf(const std::vector<CaseReference> &references);

// The file of the references in format (UTF-8; style only for Format::Text).
QByteArray file(Format format, Style style, const std::vector<CaseReference> &references);

// The format that a file's extension names: .ris, .json, .bib, .txt (in any case).
std::optional<Format> formatOf(const QString &path);
// The file chooser's filters, RIS first.
QStringList filters();

// The styles' names in the command line ("corteidh", "apa") and in the window ("Corte IDH",
// "APA 7").
QString styleKey(Style style);
std::optional<Style> styleFromKey(const QString &key);
QString styleName(Style style);

} // namespace citations
