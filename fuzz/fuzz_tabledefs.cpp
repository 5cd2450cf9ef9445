// The table definitions file is read from whatever bytes it holds: every definition is either
// read or refused with a DefinitionError, never a crash, a hang or another exception.
#include "data/resourcepath.h"
#include "analysis/tabledefinitions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        setResourceDirectoryOverride(dir.path());
        return dir.isValid();
    }();
    if (!ready)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (const char *name : { "table_data.json", "conversionlists.json" }) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    try {
        getNamesFromJson(QStringLiteral("table_data.json"));
    } catch (const DefinitionError &) {
    }
    for (int kind = 0; kind < 14; ++kind) {
        try {
            readTableDefinition(kind);
        } catch (const DefinitionError &) {
        }
        try {
            readConversionList(kind);
        } catch (const DefinitionError &) {
        }
    }
    return 0;
}
