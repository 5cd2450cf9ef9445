/*
 * Reads the names out of a JSON resource of definitions. getNamesFromJson() has the file parsed by
 * parseResourceFile() and takes the text "Nombre" of each member. Problems with opening the file,
 * its syntax or its shape are thrown as DefinitionError, so no partial list is returned.
 */
#include "tables/tabledefinitions.h"

#include "app/resourcepath.h"

#include <QFile>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

DefinitionError::DefinitionError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

static json parseResourceFile(const QString &fileName)
{
    const QString path = resource_path(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DefinitionError(QStringLiteral("no se puede leer \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    try {
        return json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const json::exception &e) {
        throw DefinitionError(QStringLiteral("\"%1\" no es un JSON válido: %2")
                                  .arg(path, QString::fromUtf8(e.what())));
    }
}

QStringList getNamesFromJson(const QString &fileName)
{
    const json doc = parseResourceFile(fileName);
    if (!doc.is_object())
        throw DefinitionError(QStringLiteral("\"%1\" no contiene un objeto JSON").arg(fileName));
    QStringList names;
    // ordered_json keeps the members as the file lists them, so the names come in that order
    // rather than sorted by key.
    for (const auto &[key, definition] : doc.items()) {
        const auto nombre = definition.is_object() ? definition.find("Nombre") : definition.end();
        // One bad definition fails the whole call instead of being skipped; the message names its
        // key.
        if (!definition.is_object() || nombre == definition.end() || !nombre->is_string()) {
            throw DefinitionError(QStringLiteral("la definición \"%1\" de \"%2\" no tiene el "
                                                 "miembro \"Nombre\" de tipo texto")
                                      .arg(QString::fromStdString(key), fileName));
        }
        names << QString::fromStdString(nombre->get<std::string>());
    }
    return names;
}
