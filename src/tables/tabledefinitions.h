#pragma once

#include "data/error.h"
#include "tables/tablekinds.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>

// A problem with a table definitions or conversion lists file; what() names the file, the
// definition and the member.
class DefinitionError : public Error {
public:
    using Error::Error;
};

// One definition of table_data.json, as read for one generation.
struct TableDefinition {
    QString nombre;
    bool total = false;
    bool percentage = false;
    int dataToRecv = 0;
    int totalCols = 0;
    int conversionList = 0;
    int printSpecificNumberofN = 0;
    bool sortOrNot = false;
    QStringList headers; // "NameCol1", "NameCol2"... (only "NameCol1" for a year matrix)

    TableShape shape() const;
};

// Raw first-column value -> text drawn in its place.
using ConversionList = QHash<QString, QString>;

// The "Nombre" of every member of the top-level object of a definitions file in the resource
// directory, in file order. Throws DefinitionError.
QStringList getNamesFromJson(const QString &fileName);

// The member named with the decimal text of number of the top-level object of a file in the
// resource directory, read afresh. Throws DefinitionError.
nlohmann::ordered_json readJson(const QString &fileName, int number);

// Definition `kind` of table_data.json, checked against the shape of that kind. Throws
// DefinitionError naming the file, the definition and the member at fault.
TableDefinition readTableDefinition(int kind);

// Conversion list `number` of conversionlists.json. Throws DefinitionError.
ConversionList readConversionList(int number);

// The conversion list's text for value when value is one of its keys, else value itself.
QString convertValuesWithConvList(const ConversionList &list, const QString &value);
