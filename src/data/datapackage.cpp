/*
 * Exports a table as a CSV file plus a JSON descriptor that states its size, digest, columns and
 * origin. The table goes out first, and its blocks are hashed and counted on the way. Those totals
 * then feed the descriptor, so it can only be built once the last block has passed.
 */
#include "data/datapackage.h"

#include "data/filesafety.h"

#include <QCryptographicHash>
#include <QDir>

#include <nlohmann/json.hpp>

namespace datapackage {

// Builds the text from its arguments alone and touches no file. The ordered JSON type keeps keys
// in insertion order, so the order of the assignments is the order a reader sees.
QByteArray descriptor(
    const QVector<Field> &fields, qint64 bytes, const QString &sha256, const Provenance &provenance)
{
    // The JSON library takes strings as UTF-8 and throws on dumping invalid bytes, hence this
    // conversion.
    const auto utf8 = [](const QString &text) { return text.toUtf8().toStdString(); };
    nlohmann::ordered_json package;
    package["profile"] = "tabular-data-package";
    package["name"] = "voranzev-casos";
    package["title"] = "Casos de la Corte Interamericana de Derechos Humanos";
    package["description"] = utf8(provenance::searchOrAll(provenance.searchWords));
    package["created"] = utf8(provenance::isoUtc(provenance.written));

    nlohmann::ordered_json resource;
    resource["profile"] = "tabular-data-resource";
    resource["name"] = "casos";
    resource["path"] = utf8(kDataFile);
    resource["title"] = "Casos";
    resource["format"] = "csv";
    resource["mediatype"] = "text/csv";
    resource["encoding"] = "utf-8";
    resource["bytes"] = bytes;
    resource["hash"] = utf8(QStringLiteral("sha256:") + sha256);
    // A list whose inner pairs each begin with a string becomes a JSON object, not an array of
    // arrays.
    resource["dialect"] = { { "delimiter", "," }, { "lineTerminator", "\r\n" },
        { "quoteChar", "\"" }, { "doubleQuote", true }, { "header", true } };
    nlohmann::ordered_json schemaFields = nlohmann::ordered_json::array();
    for (const Field &field : fields) {
        nlohmann::ordered_json f;
        f["name"] = utf8(field.name);
        f["type"] = utf8(field.type);
        // An empty format leaves the key out instead of writing an empty string.
        if (!field.format.isEmpty())
            f["format"] = utf8(field.format);
        schemaFields.push_back(std::move(f));
    }
    resource["schema"] = { { "fields", schemaFields }, { "missingValues", { "" } } };
    package["resources"] = nlohmann::ordered_json::array({ resource });
    // Any other key is the package's own: the provenance, as the workbooks' sheet says it.
    package["procedencia"] = nlohmann::ordered_json::parse(provenance::json(provenance));
    return QByteArray::fromStdString(package.dump(2)) + '\n';
}

void write(const QString &folder, const SheetSource &source, const QVector<Field> &fields,
    const Provenance &provenance, Progress *progress)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw FileWriteError(
            QStringLiteral("la carpeta \"%1\" no existe").arg(QDir::toNativeSeparators(folder)));
    const QString data = dir.filePath(kDataFile);
    const QString description = dir.filePath(kDescriptorFile);
    filesafety::checkOutputTarget(data); // both refused before either is written
    filesafety::checkOutputTarget(description);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 bytes = 0;
    // The callback sees each block in turn, so the file need not be read back: blocks of 1000 and
    // 500 bytes leave bytes at 1500.
    writeCsvWithoutMark(
        data, source,
        [&](const QByteArray &block) {
            hash.addData(block);
            bytes += block.size();
        },
        progress);
    // Reached only if the CSV writing did not throw; result() closes the digest over all blocks
    // added so far.
    filesafety::writeFileAtomically(description,
        descriptor(fields, bytes, QString::fromLatin1(hash.result().toHex()), provenance));
}

} // namespace datapackage
