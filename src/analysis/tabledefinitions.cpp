/*
 * Reads the table definitions and the label conversion lists from two JSON resources and checks
 * them before use. readTableDefinition and readConversionList both go through readJson and
 * parseResourceFile, which open and parse the whole file on each call, so nothing is cached in
 * between. A definition is then read member by member through DefinitionReader and compared with
 * the built-in entry of kTableKinds for the same number. Failures in these steps are thrown as
 * DefinitionError, with a Spanish message that names the file.
 */
#include "analysis/tabledefinitions.h"

#include "data/diagnostics.h"
#include "data/resourcepath.h"

#include <QFile>

#include <limits>

using json = nlohmann::ordered_json;

static const QString kDefinitionsFile = QStringLiteral("table_data.json");
static const QString kConversionFile = QStringLiteral("conversionlists.json");

// Depends on totalCols alone: -1 gives the matrix, 3 the three-column list, and anything else
// falls to the two-column list. readTableDefinition rejects values other than 2, 3 and -1 before
// it calls this.
TableShape TableDefinition::shape() const
{
    if (totalCols == -1)
        return TableShape::YearMatrix;
    return totalCols == 3 ? TableShape::ThreeColumnList : TableShape::TwoColumnList;
}

static QString shapeName(TableShape shape)
{
    switch (shape) {
    case TableShape::TwoColumnList:
        return QStringLiteral("una lista de dos columnas");
    case TableShape::ThreeColumnList:
        return QStringLiteral("una lista de tres columnas");
    case TableShape::YearMatrix:
        return QStringLiteral("una matriz por año");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new shape is left without a name.
    return QString();
}

static json parseResourceFile(const QString &fileName)
{
    const QString path = resource_path(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DefinitionError(
            QStringLiteral("no se puede leer \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    json doc;
    try {
        doc = json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const json::exception &e) {
        // The parser's message can repeat text taken from the file, so it goes through quotable
        // before it is shown.
        throw DefinitionError(QStringLiteral("\"%1\" no es un JSON válido: %2")
                                  .arg(path, diagnostics::quotable(QString::fromUtf8(e.what()))));
    }
    if (!doc.is_object())
        throw DefinitionError(QStringLiteral("\"%1\" no contiene un objeto JSON").arg(fileName));
    return doc;
}

// The names come in the order of the members in the file, because ordered_json keeps it. One
// definition without a text "Nombre" makes the whole call throw; it is not skipped.
QStringList getNamesFromJson(const QString &fileName)
{
    const json doc = parseResourceFile(fileName);
    QStringList names;
    for (const auto &[key, definition] : doc.items()) {
        // For a value that is not an object, end() only fills the place. The test below asks
        // is_object first, so that iterator is not dereferenced.
        const auto nombre = definition.is_object() ? definition.find("Nombre") : definition.end();
        if (!definition.is_object() || nombre == definition.end() || !nombre->is_string()) {
            throw DefinitionError(
                QStringLiteral("la definición \"%1\" de \"%2\" no tiene el "
                               "miembro \"Nombre\" de tipo texto")
                    .arg(diagnostics::quotable(QString::fromStdString(key)), fileName));
        }
        names << QString::fromStdString(nombre->get<std::string>());
    }
    return names;
}

// JSON member names are strings, so the number is looked up by its decimal text: 7 finds "7" but
// not "07".
json readJson(const QString &fileName, int number)
{
    json doc = parseResourceFile(fileName);
    const std::string key = std::to_string(number);
    const auto member = doc.find(key);
    if (member == doc.end()) {
        throw DefinitionError(QStringLiteral("\"%1\" no tiene el miembro \"%2\"")
                                  .arg(fileName, QString::fromStdString(key)));
    }
    // doc is about to be destroyed, so the entry is moved out of it and its subtree is not copied.
    return std::move(*member);
}

namespace {

// Reads the members of one definition, naming it in every diagnostic.
class DefinitionReader {
public:
    DefinitionReader(const json &definition, int kind)
        : def(definition)
        , kind(kind)
    {
        if (!def.is_object())
            fail(QStringLiteral("no es un objeto JSON"));
    }

    // Being noreturn, it lets the accessors go straight on after a failed check: member()
    // dereferences its iterator only when the name was found.
    [[noreturn]] void fail(const QString &what) const
    {
        throw DefinitionError(QStringLiteral("\"%1\", definición \"%2\": %3")
                                  .arg(kDefinitionsFile)
                                  .arg(kind)
                                  .arg(what));
    }

    const json &member(const char *name) const
    {
        const auto it = def.find(name);
        if (it == def.end())
            fail(QStringLiteral("falta el miembro \"%1\"").arg(QLatin1String(name)));
        return *it;
    }

    QString text(const char *name) const
    {
        const json &value = member(name);
        if (!value.is_string())
            fail(QStringLiteral("el miembro \"%1\" debe ser un texto").arg(QLatin1String(name)));
        return QString::fromStdString(value.get<std::string>());
    }

    // The range is checked as long long before the cast to int, so 3000000000 fails and is not
    // narrowed. A number written 2.0 fails too, since the parser stores it as floating point.
    int number(const char *name) const
    {
        const json &value = member(name);
        if (!value.is_number_integer() || value.get<long long>() < std::numeric_limits<int>::min()
            || value.get<long long>() > std::numeric_limits<int>::max())
            fail(QStringLiteral("el miembro \"%1\" debe ser un número entero")
                     .arg(QLatin1String(name)));
        return static_cast<int>(value.get<long long>());
    }

private:
    // A reference, so the JSON value must outlive the reader; readTableDefinition keeps it in a
    // local declared first.
    const json &def;
    int kind;
};

} // namespace

// The order of the checks matters: kind is compared with kTableKindCount before it indexes
// kTableKinds, and the pair of DataToRecv and TotalCols is checked before shape() is used. A
// number absent from the file already fails in readJson, so the range message appears only for an
// entry that the file has and kTableKinds does not.
TableDefinition readTableDefinition(int kind)
{
    const json definition = readJson(kDefinitionsFile, kind);
    const DefinitionReader in(definition, kind);
    if (kind < 0 || kind >= kTableKindCount)
        in.fail(QStringLiteral("no hay ningún tipo de tabla %1 (los tipos van de 0 a %2)")
                    .arg(kind)
                    .arg(kTableKindCount - 1));

    TableDefinition def;
    def.nombre = in.text("Nombre");
    // Only 1 switches a flag on; another integer, such as 0 or 2, reads as off without an error.
    def.total = in.number("Total") == 1;
    def.percentage = in.number("Percentage") == 1;
    def.dataToRecv = in.number("DataToRecv");
    def.totalCols = in.number("TotalCols");
    def.conversionList = in.number("ConversionList");
    def.printSpecificNumberofN = in.number("PrintSpecificNumberofN");
    def.sortOrNot = in.number("sortOrNot") == 1;

    // Without this test, shape() would turn an unknown TotalCols such as 5 into a two-column list.
    const bool known = (def.dataToRecv == 2 && def.totalCols == 2)
        || (def.dataToRecv == 3 && (def.totalCols == 3 || def.totalCols == -1));
    if (!known)
        in.fail(QStringLiteral("\"DataToRecv\" %1 con \"TotalCols\" %2 no es ninguna forma de "
                               "tabla (2 y 2, 3 y 3, o 3 y -1)")
                    .arg(def.dataToRecv)
                    .arg(def.totalCols));
    // kTableKinds fixes the shape and the file can only agree with it. Definition 6, for example,
    // must have TotalCols -1, because entry 6 is a YearMatrix.
    const TableKind &info = kTableKinds[static_cast<size_t>(kind)];
    if (def.shape() != info.shape)
        in.fail(QStringLiteral("la tabla de tipo %1 es %2, pero la definición describe %3")
                    .arg(kind)
                    .arg(shapeName(info.shape), shapeName(def.shape())));
    if (info.yearElements() && def.conversionList != 0)
        in.fail(QStringLiteral("\"ConversionList\" debe ser 0: la primera columna de esta tabla "
                               "son años"));
    // 0 stays valid, as assembleSummaryTable takes it for no limit. Other values are cast to
    // size_t there, which needs them not to be negative.
    if (def.printSpecificNumberofN < 0)
        in.fail(QStringLiteral("\"PrintSpecificNumberofN\" no puede ser negativo"));

    // A matrix reads only NameCol1, since its drawn headers are made from the years of the series;
    // a three-column list reads NameCol1 to NameCol3.
    const int headerCount = def.totalCols == -1 ? 1 : def.totalCols;
    for (int i = 1; i <= headerCount; ++i)
        def.headers << in.text(QStringLiteral("NameCol%1").arg(i).toLatin1().constData());
    return def;
}

// The member names are the raw values and their texts the labels to show. One member that is not a
// text rejects the whole list, while an empty object gives a list that changes no label.
ConversionList readConversionList(int number)
{
    const json list = readJson(kConversionFile, number);
    const auto fail = [&](const QString &what) {
        throw DefinitionError(
            QStringLiteral("\"%1\", lista \"%2\": %3").arg(kConversionFile).arg(number).arg(what));
    };
    if (!list.is_object())
        fail(QStringLiteral("no es un objeto JSON"));
    ConversionList conversion;
    for (const auto &[raw, shown] : list.items()) {
        if (!shown.is_string())
            fail(QStringLiteral("el valor de \"%1\" debe ser un texto")
                     .arg(diagnostics::quotable(QString::fromStdString(raw))));
        conversion.insert(
            QString::fromStdString(raw), QString::fromStdString(shown.get<std::string>()));
    }
    return conversion;
}

// The value is also the default, so a label missing from the list is shown as it stands.
QString convertValuesWithConvList(const ConversionList &list, const QString &value)
{
    return list.value(value, value);
}
