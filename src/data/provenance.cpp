/*
 * Hashes a file on a thread of its own and sets out a Provenance record in two forms, a workbook
 * sheet and a JSON text. Both forms take the digest from Provenance::sha256(), which blocks until
 * the hashing thread has finished, so making either may last as long as the rest of the hashing. A
 * FileDigest shares a stop flag with its thread, which ends the work early with an empty digest.
 */
#include "data/provenance.h"

#include <QCryptographicHash>
#include <QFile>

#include <nlohmann/json.hpp>

QString sha256OfFile(const QString &path, const std::atomic<bool> *stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        if (stop && stop->load())
            return QString();
        const qint64 n = file.read(block.data(), block.size());
        // A failed read gives no digest at all, since that of a part would pass for the whole
        // file's.
        if (n < 0)
            return QString();
        if (n == 0)
            break;
        // Wraps the block without copying, which holds because addData takes the bytes in before
        // the next read overwrites them; n is at most 1048576, so it fits an int.
        hash.addData(QByteArray::fromRawData(block.constData(), static_cast<int>(n)));
    }
    return QString::fromLatin1(hash.result().toHex());
}

FileDigest::FileDigest(const QString &path)
    : stop_(std::make_shared<std::atomic<bool>>(false))
{
    // The task owns a copy of the path and a share of the flag, so it refers to nothing inside
    // this object.
    digest_ = std::async(std::launch::async, [path, stop = stop_] {
        return sha256OfFile(path, stop.get());
    }).share();
}

FileDigest::~FileDigest()
{
    // Must come before digest_ is destroyed: the last future of a std::async task waits for its
    // thread, which without the flag would first read the whole file.
    stop_->store(true);
}

QString FileDigest::wait() const
{
    return digest_.get();
}

bool FileDigest::ready() const
{
    return digest_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

QString Provenance::sha256() const
{
    return databaseDigest ? databaseDigest->wait() : QString();
}

namespace provenance {

QString isoUtc(const QDateTime &when)
{
    // The quoted Z is literal text, true only because toUTC() comes first.
    return when.isValid() ? when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"))
                          : QString();
}

QString searchOrAll(const QString &words)
{
    return words.isEmpty() ? QStringLiteral("ninguna (todos los casos)") : words;
}

Sheet sheet(const Provenance &p)
{
    Sheet s;
    s.name = QStringLiteral("Procedencia");
    s.header = QStringList { QStringLiteral("Dato"), QStringLiteral("Valor") };
    const auto text = [&s](const QString &what, const QString &value) {
        s.rows.append({ SheetCell(what), SheetCell(value) });
    };
    const auto number = [&s](const QString &what, qint64 value) {
        SheetCell cell(QString::number(value));
        cell.value = double(value);
        cell.numberFormat = "0";
        s.rows.append({ SheetCell(what), cell });
    };
    text(QStringLiteral("Contenido"), p.content);
    text(QStringLiteral("Aplicación"), p.application);
    text(QStringLiteral("Base de datos"), p.databaseName);
    if (p.databaseSize >= 0)
        number(QStringLiteral("Tamaño de la base de datos (bytes)"), p.databaseSize);
    text(QStringLiteral("Modificación de la base de datos (UTC)"), isoUtc(p.databaseModified));
    text(QStringLiteral("SHA-256 de la base de datos"), p.sha256());
    number(QStringLiteral("Casos en la base de datos"), p.totalCases);
    number(QStringLiteral("Casos en el resultado"), p.resultCases);
    text(QStringLiteral("Búsqueda"), searchOrAll(p.searchWords));
    text(QStringLiteral("Búsqueda guardada (JSON)"), p.searchJson);
    text(QStringLiteral("Orden"), p.order);
    text(QStringLiteral("Fecha y hora de la exportación (UTC)"), isoUtc(p.written));
    return s;
}

std::string json(const Provenance &p)
{
    const auto utf8 = [](const QString &text) { return text.toUtf8().toStdString(); };
    nlohmann::ordered_json out;
    out["contenido"] = utf8(p.content);
    out["aplicacion"] = utf8(p.application);
    nlohmann::ordered_json database;
    database["archivo"] = utf8(p.databaseName);
    if (p.databaseSize >= 0)
        database["bytes"] = p.databaseSize;
    database["modificada"] = utf8(isoUtc(p.databaseModified));
    database["sha256"] = utf8(p.sha256());
    out["baseDeDatos"] = database;
    out["casosEnLaBase"] = p.totalCases;
    out["casosEnElResultado"] = p.resultCases;
    out["busqueda"] = utf8(searchOrAll(p.searchWords));
    // The saved search as an object of its own, so that a reader of the descriptor can take it.
    const nlohmann::ordered_json saved
        = nlohmann::ordered_json::parse(p.searchJson.toUtf8().toStdString(), nullptr, false);
    // Text that does not parse, the empty one included, comes back discarded instead of throwing,
    // and is written as null.
    out["busquedaGuardada"] = saved.is_discarded() ? nlohmann::ordered_json() : saved;
    out["orden"] = utf8(p.order);
    out["exportado"] = utf8(isoUtc(p.written));
    return out.dump();
}

} // namespace provenance
