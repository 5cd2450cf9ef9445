/*
 * Turns case references (ID, caption and date) into citations in the chosen style and into the
 * contents of export files. dateOf, seriesOf and titleOf derive the parts of a reference, and cite
 * joins them. file pairs each reference with the key that keysOf made at the same position and
 * hands both lists to the writer of the format, or writes plain citations one per line. Captions
 * are free text that may already hold the court, the date or the series, so these are removed or
 * detected first to keep them from appearing twice.
 */
#include "data/citations.h"

#include "data/caserow.h"
#include "data/schema.h"
#include "data/textutil.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <map>

namespace citations {

namespace {

// Order matters: dateWords reads the name at month - 1, and dateInCaption turns a name's position
// back into a month number.
const QStringList &months()
{
    static const QStringList names { QStringLiteral("enero"), QStringLiteral("febrero"),
        QStringLiteral("marzo"), QStringLiteral("abril"), QStringLiteral("mayo"),
        QStringLiteral("junio"), QStringLiteral("julio"), QStringLiteral("agosto"),
        QStringLiteral("septiembre"), QStringLiteral("octubre"), QStringLiteral("noviembre"),
        QStringLiteral("diciembre") };
    return names;
}

constexpr auto kInsensitive = QRegularExpression::CaseInsensitiveOption;

// A date as the Court writes it, "29 de julio de 1988" (also "1º de", "setiembre", "del 1988").
const QString kDateWords = QStringLiteral(
    "(\\d{1,2})\\s*[º°]?\\s+de\\s+(enero|febrero|marzo|abril|mayo|junio|julio|agosto|"
    "septiembre|setiembre|octubre|noviembre|diciembre)\\s+del?\\s+(\\d{4})");

// Captures the day, month and year as groups 1 to 3, which dateInCaption reads. The word boundary
// in front keeps "129 de julio de 1988" from being read as the 29th.
const QRegularExpression &datePattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\b") + kDateWords,
        kInsensitive | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The date of a caption with what introduces it ("Sentencia de", "de") and the punctuation before.
const QRegularExpression &datedPhrasePattern()
{
    // Takes the joining punctuation along, so "Caso X. Sentencia de 29 de julio de 1988" leaves
    // "Caso X" with no stray full stop.
    static const QRegularExpression pattern(
        QStringLiteral("[\\s.,;:]*\\b(?:Sentencia\\s+)?(?:del?\\s+)?") + kDateWords,
        kInsensitive | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// "Serie C No. 4" written in a caption, with the punctuation before it.
const QRegularExpression &seriesPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            "[\\s.,;:]*\\bSerie\\s+[A-H]\\s*(?:No\\.?|N[º°]\\.?|Núm\\.?)\\s*\\d+\\b\\.?"),
        kInsensitive | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// "Opinión Consultiva OC-5/85" (its number and year optional).
const QRegularExpression &opinionPattern()
{
    // The optional parts are nested: a year counts only after a number, so the match ends after
    // "Consultiva", after "OC-5" or after "OC-5/85". citeCorteIdh inserts the date at that end.
    static const QRegularExpression pattern(
        QStringLiteral("\\bOpini[oó]n\\s+Consultiva(?:\\s+OC\\s*-?\\s*\\d+(?:\\s*/\\s*\\d+)?)?"),
        kInsensitive | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The number of an ID of the given series: "C-4" gives 4 for "C".
std::optional<int> idNumber(const QString &id, const QString &prefix)
{
    // The whole ID must fit, in capitals: " C - 12 " gives 12, "C-12 bis" gives nothing. Both
    // prefixes are in the pattern and compared afterwards, so "OC-5" is not taken for series C.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(C|OC)\\s*-\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(id);
    if (!match.hasMatch() || match.captured(1) != prefix)
        return std::nullopt;
    // A run of digits too long for an int counts as no number.
    bool ok = false;
    const int n = match.captured(2).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Looser than idNumber: "OC-5 bis" is an opinion too, though it yields neither a number nor a
// series.
bool isOpinion(const CaseReference &reference)
{
    return reference.id.trimmed().startsWith(QLatin1String("OC"));
}

// The date must be valid, or the month lookup would fall outside the list; callers test it first.
QString dateWords(const QDate &date)
{
    return QStringLiteral("%1 de %2 de %3")
        .arg(date.day())
        .arg(months().at(date.month() - 1))
        .arg(date.year());
}

// The text without the punctuation and spaces that a piece may start or end with, so that the
// pieces join with exactly one mark between them (an ellipsis "..." is kept). By hand: it runs
// several times for every case of an export.
QString trimmedPiece(const QString &text)
{
    // A full stop is dropped freely only at the start; at the end it may belong to an ellipsis,
    // which the loop below checks.
    const auto edge = [](QChar c, bool start) {
        return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';')
            || c == QLatin1Char(':') || (start && c == QLatin1Char('.'));
    };
    int from = 0, to = text.size();
    while (from < to && edge(text.at(from), true))
        ++from;
    // Repeats because removing one mark can uncover another: "Caso X. ;" loses the semicolon and
    // space, then the full stop, and the next round finds nothing more. "Caso X..." stays whole.
    for (;;) {
        while (to > from && edge(text.at(to - 1), false))
            --to;
        const bool ellipsis = to - from >= 3 && text.at(to - 1) == QLatin1Char('.')
            && text.at(to - 2) == QLatin1Char('.') && text.at(to - 3) == QLatin1Char('.');
        if (to > from && text.at(to - 1) == QLatin1Char('.') && !ellipsis)
            --to;
        else
            break;
    }
    return text.mid(from, to - from).simplified();
}

// The caption as a citation takes it: one line, without the court's name before it and without
// a series after it (the citation adds both).
QString cleanCaption(const QString &caption)
{
    static const QRegularExpression court(
        QStringLiteral(
            "^\\s*Corte\\s+(?:IDH|Interamericana\\s+de\\s+Derechos\\s+Humanos)\\s*[.,:]?"),
        kInsensitive);
    // Spaces are collapsed first, so that leading blanks do not hide the court's name from the
    // test below.
    QString text = caption.simplified();
    // The expressions only where their words are: most captions have neither.
    if (text.startsWith(QLatin1String("corte"), Qt::CaseInsensitive))
        text.remove(court);
    if (text.contains(QLatin1String("serie"), Qt::CaseInsensitive))
        text.remove(seriesPattern());
    return trimmedPiece(text);
}

// Sentences joined by one space, each ended by one mark.
QString sentences(const QStringList &pieces)
{
    // Empty pieces vanish with their mark, so callers may pass a missing series as it is. "Corte
    // IDH", "Caso X" and "Serie C No. 4" become "Corte IDH. Caso X. Serie C No. 4."
    QStringList out;
    for (const QString &piece : pieces) {
        const QString text = trimmedPiece(piece);
        if (text.isEmpty())
            continue;
        const QChar last = text.back();
        const bool ended = last == QLatin1Char('.') || last == QLatin1Char('?')
            || last == QLatin1Char('!') || last == QChar(0x2026);
        out << (ended ? text : text + QLatin1Char('.'));
    }
    return out.join(QLatin1Char(' '));
}

// Takes the first date in the caption. Words that name no real day, such as "31 de febrero de
// 1990", give an invalid QDate, which callers treat as no date.
QDate dateInCaption(const QString &caption)
{
    const QRegularExpressionMatch match = datePattern().match(caption);
    if (!match.hasMatch())
        return QDate();
    // The pattern ignores case but the list of months is in lower case and has one spelling of
    // September. A name not found there would become month 0 and lose the date.
    QString month = match.captured(2).toLower();
    if (month == QLatin1String("setiembre"))
        month = QStringLiteral("septiembre");
    return QDate(match.captured(3).toInt(), months().indexOf(month) + 1, match.captured(1).toInt());
}

// "Opinión Consultiva OC-5/85", as the ID and the year give it.
QString opinionName(const CaseReference &reference)
{
    QString name = QStringLiteral("Opinión Consultiva");
    if (const std::optional<int> n = idNumber(reference.id, QStringLiteral("OC"))) {
        name += QStringLiteral(" OC-%1").arg(*n);
        const QDate date = dateOf(reference);
        // Two digits, padded with a zero: OC-5 of 1985 gives "OC-5/85", and a year of 2003 gives
        // "/03". Without a date the number stands alone.
        if (date.isValid())
            name += QStringLiteral("/%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
    }
    return name;
}

QString citeCorteIdh(const CaseReference &reference)
{
    QString caption = cleanCaption(reference.caption);
    // A date already written in the caption stays where it is; the date is added below only when
    // this is false.
    const bool dated = datePattern().match(caption).hasMatch();
    const QDate date = dateOf(reference);
    QStringList pieces { QStringLiteral("Corte IDH") };
    if (isOpinion(reference)) {
        const QRegularExpressionMatch opinion = opinionPattern().match(caption);
        if (!opinion.hasMatch()) {
            pieces << caption
                   << opinionName(reference)
                    + (dated || !date.isValid() ? QString()
                                                : QStringLiteral(" de ") + dateWords(date));
        } else {
            // The date goes right after the opinion's name, not at the end: "Opinión Consultiva
            // OC-5/85. Tema" becomes "Opinión Consultiva OC-5/85 de 13 de noviembre de 1985.
            // Tema". The position is still right because caption has not changed since the match.
            if (!dated && date.isValid())
                caption.insert(opinion.capturedEnd(), QStringLiteral(" de ") + dateWords(date));
            pieces << caption;
        }
    } else {
        pieces << caption;
        if (!dated && date.isValid())
            pieces << QStringLiteral("Sentencia de ") + dateWords(date);
    }
    pieces << seriesOf(reference.id);
    // The first piece, the court, is left out of the test. An empty caption with no date and the
    // ID "12/99" gives "Corte IDH. 12/99."
    if (sentences(pieces.mid(1)).isEmpty())
        pieces << reference.id; // nothing else names the case
    return sentences(pieces);
}

QString citeApa(const CaseReference &reference)
{
    QString name = titleOf(reference);
    const QString series = seriesOf(reference.id);
    if (!series.isEmpty())
        name += QStringLiteral(", ") + series;
    const QDate date = dateOf(reference);
    // All three values go into one arg call, which fills the places in a single pass, so a "%2"
    // inside a caption stays as text. The result reads "Caso X, Serie C No. 4 (Corte
    // Interamericana de Derechos Humanos 1988)."
    return QStringLiteral("%1 (%2 %3).")
        .arg(name, courtName(),
            date.isValid() ? QString::number(date.year()) : QStringLiteral("s. f."));
}

// ---- formats

QString oneLine(const QString &text)
{
    return text.simplified();
}

// keys must have an entry for each reference, in the same order.
QByteArray risFile(const std::vector<CaseReference> &references, const QStringList &keys)
{
    QString out;
    // Leaves out a tag without a value. oneLine matters here, since a line break inside a value
    // would split the field.
    const auto line = [&out](const char *tag, const QString &value) {
        if (!value.isEmpty())
            out += QLatin1String(tag) + QStringLiteral("  - ") + oneLine(value)
                + QStringLiteral("\r\n");
    };
    for (size_t i = 0; i < references.size(); ++i) {
        const CaseReference &reference = references[i];
        const QDate date = dateOf(reference);
        line("TY", QStringLiteral("CASE"));
        line("ID", keys.at(int(i)));
        line("TI", titleOf(reference));
        line("PB", courtName()); // the court
        if (date.isValid()) {
            // Gives "1988/07/29/": the last slash closes the day and leaves the part after it
            // empty.
            line("DA", date.toString(QStringLiteral("yyyy/MM/dd/")));
            line("PY", QString::number(date.year()));
        }
        // The series as the reporter and its number as the reporter's volume.
        static const QRegularExpression series(QStringLiteral("^Serie ([A-Z]) No\\. (\\d+)$"));
        // Takes apart the text that seriesOf builds, "Serie C No. 4" into "Serie C" and "4", so
        // the two wordings must change together.
        const QRegularExpressionMatch match = series.match(seriesOf(reference.id));
        if (match.hasMatch()) {
            line("A2", QStringLiteral("Serie ") + match.captured(1));
            line("VL", match.captured(2));
        }
        line("CN", reference.id.trimmed()); // the docket number: the case's ID
        line("LA", QStringLiteral("es"));
        line("N1", cite(Style::CorteIdh, reference));
        // Written directly because the helper skips empty values, and the end tag has none.
        out += QStringLiteral("ER  - \r\n\r\n");
    }
    return out.toUtf8();
}

QByteArray cslJsonFile(const std::vector<CaseReference> &references, const QStringList &keys)
{
    // The ordered type keeps the members as they are added below; the plain json type would sort
    // them by name.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    const auto utf8 = [](const QString &text) { return text.toUtf8().toStdString(); };
    for (size_t i = 0; i < references.size(); ++i) {
        const CaseReference &reference = references[i];
        nlohmann::ordered_json item;
        item["id"] = utf8(keys.at(int(i)));
        item["type"] = "legal_case";
        item["title"] = utf8(titleOf(reference));
        item["authority"] = utf8(courtName());
        const QString series = seriesOf(reference.id);
        const QString id = reference.id.trimmed();
        // The series is preferred, then the bare ID; with neither, the member is left out.
        if (!series.isEmpty() || !id.isEmpty())
            item["number"] = utf8(series.isEmpty() ? id : series);
        const QDate date = dateOf(reference);
        // The value is a list of dates, here with a single one: [[1988,7,29]].
        if (date.isValid())
            item["issued"]["date-parts"] = { { date.year(), date.month(), date.day() } };
        if (!id.isEmpty())
            item["call-number"] = utf8(id);
        item["language"] = "es";
        item["note"] = utf8(cite(Style::CorteIdh, reference));
        items.push_back(std::move(item));
    }
    return QByteArray::fromStdString(items.dump(2)) + '\n';
}

// A text as a BibLaTeX field holds it: the characters that mean something to TeX escaped.
QString texEscaped(const QString &text)
{
    // Built in one pass over the source, so the braces and backslashes of a replacement are not
    // escaped again.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\textbackslash{}");
            break;
        case '{':
        case '}':
        case '%':
        case '&':
        case '$':
        case '#':
        case '_':
            out += QLatin1Char('\\') + c;
            break;
        case '^':
            out += QStringLiteral("\\textasciicircum{}");
            break;
        case '~':
            out += QStringLiteral("\\textasciitilde{}");
            break;
        // The empty group goes between neighbours only: "--" becomes "-{}-", and a single hyphen
        // is left alone.
        case '-': // "--" would be read as a dash
            out += c;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('-'))
                out += QStringLiteral("{}");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray bibLatexFile(const std::vector<CaseReference> &references, const QStringList &keys)
{
    QString out;
    for (size_t i = 0; i < references.size(); ++i) {
        const CaseReference &reference = references[i];
        QStringList fields;
        // Escapes the value here, once, so callers pass plain text. Empty values add no field, and
        // so no stray comma when the fields are joined.
        const auto field = [&fields](const char *name, const QString &value) {
            if (!value.isEmpty())
                fields << QStringLiteral("  %1 = {%2}")
                              .arg(QLatin1String(name), texEscaped(oneLine(value)));
        };
        field("title", titleOf(reference));
        field("institution", courtName());
        const QString series = seriesOf(reference.id);
        field("number", series.isEmpty() ? reference.id.trimmed() : series);
        const QDate date = dateOf(reference);
        if (date.isValid())
            field("date", date.toString(Qt::ISODate));
        field("library", reference.id.trimmed()); // where the case is found: its ID
        field("langid", QStringLiteral("spanish"));
        field("note", cite(Style::CorteIdh, reference));
        // Key and fields are filled in together: the field text may hold a percent sign followed
        // by a digit, which a second arg call would take for a place to fill.
        out += QStringLiteral("@jurisdiction{%1,\n%2,\n}\n\n")
                   .arg(keys.at(int(i)), fields.join(QStringLiteral(",\n")));
    }
    return out.toUtf8();
}

} // namespace

QString courtName()
{
    return QStringLiteral("Corte Interamericana de Derechos Humanos");
}

// The ID and caption go through text(), which also finds text kept as UTF-8. Fecha is read
// straight from cells, so it must not become one of the display-only columns.
CaseReference referenceOf(const CaseRow &row)
{
    return { row.text(schema::col::ID), row.text(schema::col::Caratula),
        text::shownDay(row.cells[schema::col::Fecha]) };
}

// "C-4" gives "Serie C No. 4" and "OC-5" gives "Serie A No. 5". Any other ID gives an empty
// string, which callers leave out or replace with the ID.
QString seriesOf(const QString &id)
{
    if (const std::optional<int> n = idNumber(id, QStringLiteral("C")))
        return QStringLiteral("Serie C No. %1").arg(*n);
    if (const std::optional<int> n = idNumber(id, QStringLiteral("OC")))
        return QStringLiteral("Serie A No. %1").arg(*n);
    return QString();
}

// The reference's own date wins over one in the caption. The result may be invalid, so test it
// before use.
QDate dateOf(const CaseReference &reference)
{
    return reference.date.isValid() ? reference.date : dateInCaption(reference.caption);
}

// Never empty: "Caso X. Sentencia de 29 de julio de 1988. Serie C No. 4" loses first the series,
// then the date, and gives "Caso X". When nothing is left, the opinion's name, the ID or a fixed
// text stands in, in that order.
QString titleOf(const CaseReference &reference)
{
    QString title = cleanCaption(reference.caption);
    title.remove(datedPhrasePattern());
    title = trimmedPiece(title);
    if (!title.isEmpty())
        return title;
    if (isOpinion(reference))
        return opinionName(reference);
    const QString id = reference.id.trimmed();
    return id.isEmpty() ? QStringLiteral("Caso sin carátula") : id;
}

QString cite(Style style, const CaseReference &reference)
{
    return style == Style::CorteIdh ? citeCorteIdh(reference) : citeApa(reference);
}

// Keys depend on the IDs and their order in the list, so the same case can get another suffix in
// another export.
QStringList keysOf(const std::vector<CaseReference> &references)
{
    QStringList keys;
    std::map<QString, int> seen;
    for (const CaseReference &reference : references) {
        // Letters and digits of the ID, without accents, in lower case; hyphens between.
        const QString folded = text::foldWithoutMarks(reference.id);
        QString slug;
        // A run of other characters becomes one hyphen, and none is put at the start: " C / 12 "
        // gives "c-12-", whose last hyphen is removed below.
        for (const QChar c : folded) {
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                slug += c;
            else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-')))
                slug += QLatin1Char('-');
        }
        while (slug.endsWith(QLatin1Char('-')))
            slug.chop(1);
        QString key
            = QStringLiteral("corteidh-") + (slug.isEmpty() ? QStringLiteral("sin-id") : slug);
        // Counts the key before its suffix: the first "C-4" gives "corteidh-c-4", the second
        // "corteidh-c-4-2". IDs without letters or digits share "corteidh-sin-id" and are numbered
        // the same way.
        const int n = ++seen[key];
        if (n > 1)
            key += QStringLiteral("-%1").arg(n);
        keys << key;
    }
    return keys;
}

// style affects only the plain text; the other writers put the Corte IDH citation in their note
// whatever it is. An empty list gives an empty file, except in CSL JSON, where it gives an empty
// array.
QByteArray file(Format format, Style style, const std::vector<CaseReference> &references)
{
    switch (format) {
    case Format::Ris:
        return risFile(references, keysOf(references));
    case Format::CslJson:
        return cslJsonFile(references, keysOf(references));
    case Format::BibLatex:
        return bibLatexFile(references, keysOf(references));
    case Format::Text:
        break;
    }
    QString out;
    for (const CaseReference &reference : references)
        out += cite(style, reference) + QLatin1Char('\n');
    return out.toUtf8();
}

// Looks only at what follows the last dot, in any case: "casos.v2.BIB" is BibLaTeX. A path without
// a known ending gives nothing, and the caller must choose.
std::optional<Format> formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ris"))
        return Format::Ris;
    if (suffix == QLatin1String("json"))
        return Format::CslJson;
    if (suffix == QLatin1String("bib"))
        return Format::BibLatex;
    if (suffix == QLatin1String("txt"))
        return Format::Text;
    return std::nullopt;
}

// The endings here are those that formatOf recognises; a format added to one needs the other too.
QStringList filters()
{
    return { QStringLiteral("RIS (*.ris)"), QStringLiteral("CSL JSON (*.json)"),
        QStringLiteral("BibLaTeX (*.bib)"), QStringLiteral("Texto, una cita por línea (*.txt)") };
}

QString styleKey(Style style)
{
    return style == Style::CorteIdh ? QStringLiteral("corteidh") : QStringLiteral("apa");
}

// Reads back what styleKey writes, so the strings of both must agree. The comparison is exact, and
// an unknown key gives nothing instead of a default style.
std::optional<Style> styleFromKey(const QString &key)
{
    if (key == QLatin1String("corteidh"))
        return Style::CorteIdh;
    if (key == QLatin1String("apa"))
        return Style::Apa;
    return std::nullopt;
}

QString styleName(Style style)
{
    return style == Style::CorteIdh ? QStringLiteral("Corte IDH") : QStringLiteral("APA 7");
}

} // namespace citations
