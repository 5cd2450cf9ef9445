/*
 * Turns a search and its table order into a small JSON document and back, and puts a loaded one
 * into a session. Reading runs in stages: readSearchFile bounds the size, fromJson checks syntax,
 * format name and version, rewrites a version-1 document into the version-2 shape, and then lets
 * SearchState and readOrder interpret the members. Problems found on the way come out as
 * SearchFileError, so a caller has one type to catch for a file that cannot be used. openIn is a
 * separate step, because some choices can be judged only against the entries a session has.
 */
#include "interaction/savedsearch.h"

#include "data/diagnostics.h"
#include "data/filesafety.h"
#include "filtering/casesession.h"
#include "filtering/textquery.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace savedsearch {

namespace {

// These words are stored in the files themselves. A different format name would make fromJson
// refuse files already saved, while a different order key would go unnoticed: readOrder takes a
// missing member for the database's order.
const QLatin1String kFormatKey("formato");
const QLatin1String kFormatName("voranzev-busqueda");
const QLatin1String kVersionKey("version");
const QLatin1String kControlsKey("controles"); // version 1
const QLatin1String kCriteriaKey("criterios");
const QLatin1String kOrderKey("orden");

// Absent and null both mean the default order, which toJson leaves out; any other value that is
// not a known word, a number for instance, is refused rather than ignored.
CaseOrder readOrder(const QJsonObject &root)
{
    const QJsonValue value = root.value(kOrderKey);
    if (value.isUndefined() || value.isNull())
        return CaseOrder();
    const std::optional<CaseOrder> order
        = value.isString() ? caseorder::fromWord(value.toString()) : std::nullopt;
    if (!order)
        throw SearchFileError(QStringLiteral("\"%1\" no es un orden de los casos (%2, con \"-\" "
                                             "delante para invertirlo)")
                                  .arg(kOrderKey, caseorder::wordList()));
    return *order;
}

int readVersion(const QJsonObject &root)
{
    const QJsonValue version = root.value(kVersionKey);
    const double number = version.toDouble(-1);
    if (!version.isDouble() || number < 1 || number != std::floor(number))
        throw SearchFileError(
            QStringLiteral("falta la versión del formato, o no es un número entero positivo"));
    // Compared while still a double, so a huge number is reported as a newer format and the cast
    // below sees only 1 to 3.
    if (number > kFormatVersion) {
        throw SearchFileError(
            QStringLiteral("fue guardada por una versión más nueva de la "
                           "aplicación (formato %1; esta versión lee hasta el %2)")
                .arg(version.toVariant().toString())
                .arg(kFormatVersion));
    }
    return static_cast<int>(number);
}

// A version-1 file named the window's controls, and a check box by whether it was ticked; its
// criteria are renamed here, the rest of it reads as version 2 does.
QJsonObject fromVersion1(QJsonObject root)
{
    const QJsonValue controls = root.value(kControlsKey);
    if (!controls.isUndefined() && !controls.isObject())
        throw SearchFileError(QStringLiteral("\"%1\" no es un objeto").arg(kControlsKey));
    // A missing member gives an empty object here, so such a file reads as one with no criteria
    // set.
    const QJsonObject byControl = controls.toObject();
    QJsonObject byCriterion;
    for (auto it = byControl.begin(); it != byControl.end(); ++it) {
        const auto found = std::find_if(criteria::kCriteria.begin(), criteria::kCriteria.end(),
            [&](const criteria::Criterion &c) { return it.key() == QLatin1String(c.control); });
        // An unknown control stops the reading, since dropping it would repeat a different search
        // from the one saved.
        if (found == criteria::kCriteria.end())
            throw SearchFileError(
                QStringLiteral("control desconocido \"%1\"").arg(diagnostics::quotable(it.key())));
        QJsonValue value = it.value();
        if (criteria::controlKind(*found) == criteria::ControlKind::CheckBox) {
            if (!value.isBool())
                throw SearchFileError(
                    QStringLiteral("el valor de \"%1\" no es true ni false").arg(it.key()));
            // For example, "chkOCS": false in the file becomes true for its criterion.
            value = !value.toBool(); // the criterion is on while its box is unticked
        } else if (!value.isString()) {
            throw SearchFileError(
                QStringLiteral("el valor de \"%1\" no es un texto").arg(it.key()));
        }
        byCriterion.insert(QLatin1String(found->name), value);
    }
    root.remove(kControlsKey);
    // Replaces any member of that name the old file carried, so the criteria come from the
    // controls alone.
    root.insert(kCriteriaKey, byCriterion);
    return root;
}

// What the JSON reader found wrong, in Spanish (its own text is English).
QString jsonProblem(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("falta cerrar un objeto con «}»");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("falta «:» tras un nombre");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("falta cerrar una lista con «]»");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("falta una coma entre dos valores");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("hay un valor no válido");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("el archivo termina en medio de un número");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("hay un número no válido");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("hay una secuencia de escape no válida");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("hay un texto que no es UTF-8 válido");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("falta cerrar un texto con comillas");
    case QJsonParseError::MissingObject:
        return QStringLiteral("se esperaba un objeto");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("hay demasiados niveles anidados");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("el documento es demasiado grande");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("sobra texto tras el final");
    default:
        return QStringLiteral("error de sintaxis");
    }
}

// One line of reasonable length, however many entries a foreign database lacks.
QString missingReport(const QStringList &missing)
{
    if (missing.isEmpty())
        return {};
    // With seven missing entries the notice names the first five and ends in " y 2 más"; the total
    // given before them is still seven.
    constexpr int kNamed = 5;
    QString named = missing.mid(0, kNamed).join(QStringLiteral("; "));
    if (missing.size() > kNamed)
        named += QStringLiteral(" y %1 más").arg(missing.size() - kNamed);
    // The names go in last, so a "%" followed by a digit inside an entry is not taken for a marker
    // by a later arg.
    return QStringLiteral("aviso: la búsqueda desmarca %1 entradas que esta base de datos no tiene "
                          "y se ignoran: %2")
        .arg(missing.size())
        .arg(named);
}

} // namespace

// The search supplies the root object, and the order, format name and version are added to it. The
// version follows the text alone: an order other than the database's does not raise it.
QByteArray toJson(const SearchState &search, const CaseOrder &order)
{
    QJsonObject root = search.toJson();
    if (!order.isDatabase())
        root.insert(kOrderKey, caseorder::word(order));
    root.insert(kFormatKey, kFormatName);
    root.insert(kVersionKey, search.text.isEmpty() ? kFormatVersionWithoutText : kFormatVersion);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Saved fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw SearchFileError(QStringLiteral("no es un archivo JSON válido (%1, en el byte %2)")
                                  .arg(jsonProblem(error.error))
                                  .arg(error.offset));
    }
    QJsonObject root = document.object();
    // For an array at the top, object() gives an empty object, so the lookup of the format name is
    // harmless and the same message covers both cases.
    if (!document.isObject() || root.value(kFormatKey).toString() != kFormatName)
        throw SearchFileError(QStringLiteral("no es una búsqueda guardada por esta aplicación"));
    // The version is settled before any criterion is read, so a file from a newer format is
    // reported as such and not as one with odd members.
    if (readVersion(root) == 1)
        root = fromVersion1(root);
    Saved saved;
    try {
        saved.search = SearchState::fromJson(root);
    } catch (const SearchStateError &e) {
        throw SearchFileError(e.message());
    }
    saved.order = readOrder(root);
    // Relevance needs terms to rank by, so "relevancia" is refused when the query has none to
    // show, even if its text is not empty. Other orders skip the parsing.
    if (saved.order.key == CaseOrder::Key::Relevance
        && textquery::parse(saved.search.text).shownTerms().empty())
        throw SearchFileError(QStringLiteral("ordena por relevancia sin una consulta de texto"));
    return saved;
}

Saved readSearchFile(const QString &path)
{
    if (const QString problem = filesafety::inputProblem(path); !problem.isEmpty())
        throw SearchFileError(problem); // a named pipe would block the opening for ever
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SearchFileError(QStringLiteral("no se puede leer: %1").arg(file.errorString()));
    // One byte beyond the limit is enough to tell a file of exactly the maximum size, which is
    // accepted, from a longer one, without loading the rest.
    const QByteArray json = file.read(kMaximumFileSize + 1);
    if (json.size() > kMaximumFileSize)
        throw SearchFileError(
            QStringLiteral("el archivo es demasiado grande para ser una búsqueda"));
    return fromJson(json);
}

void writeSearchFile(const QString &path, const SearchState &search, const CaseOrder &order)
{
    // The JSON is complete in memory before the writing starts.
    writeFileAtomically(path, toJson(search, order));
}

QString openIn(CaseSession &session, const Saved &saved)
{
    try {
        // Must stay ahead of apply: a refused search then leaves the session with the search and
        // order it had.
        CaseSession::checkState(saved.search);
    } catch (const SearchStateError &e) {
        throw SearchFileError(e.message());
    }
    // Missing entries do not stop the opening; they only end up in the notice.
    const QString notice = missingReport(session.missingEntries(saved.search));
    session.apply(saved.search);
    session.setOrder(saved.order);
    return notice;
}

} // namespace savedsearch
