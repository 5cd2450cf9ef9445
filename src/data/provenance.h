#pragma once

#include "data/tabularfile.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

// What made a file that the application writes: the application, the database (its name, size,
// time and SHA-256), the search, the cases, the order and the time of writing. Workbooks carry it
// as a sheet "Procedencia", data packages under a key of their descriptor, figures in their
// metadata, so that a result can be traced and made again from the file alone.

// The SHA-256 of a file, computed once on a thread of its own from the moment it is made.
class FileDigest {
public:
    explicit FileDigest(const QString &path);
    // A computation still running stops at its next block.
    ~FileDigest();
    FileDigest(const FileDigest &) = delete;
    FileDigest &operator=(const FileDigest &) = delete;

    // The digest in lower-case hexadecimal, waiting for it; empty when the file could not be
    // read whole.
    QString wait() const;
    bool ready() const;

private:
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_future<QString> digest_;
};

// The SHA-256 of the bytes of a file, in lower-case hexadecimal; empty when it cannot be read
// whole or stop becomes true.
QString sha256OfFile(const QString &path, const std::atomic<bool> *stop = nullptr);

struct Provenance {
    QString content; // what the file holds: "Casos", "Concordancia de «…»", a chart's name
    QString application; // the application's name and version
    QString databaseName; // the database's file name
    qint64 databaseSize = -1;
    QDateTime databaseModified;
    std::shared_ptr<const FileDigest> databaseDigest; // may still be computing
    qint64 totalCases = 0; // in the database
    qint64 resultCases = 0; // that the search leaves
    QString searchWords; // the search said in words, as a figure's caption says it
    QString searchJson; // the search as a saved search's file holds it
    QString order; // of the cases
    QDateTime written; // when the file was asked for, in UTC

    // The database's SHA-256, waiting for it.
    QString sha256() const;
};

// What makes the provenance of a file when it is written; empty where none is kept.
using ProvenanceSource = std::function<Provenance()>;
// What makes the provenance of the open database's visible cases, given what the file holds and
// how many cases the search left.
using ProvenanceMaker = std::function<Provenance(const QString &content, qint64 resultCases)>;

namespace provenance {

// An instant in ISO 8601, in UTC, to the second: "2024-05-01T12:00:00Z".
QString isoUtc(const QDateTime &when);

// The sheet "Procedencia": a row per item ("Dato", "Valor"); numbers as numbers.
Sheet sheet(const Provenance &p);

// The provenance as a JSON object (UTF-8 text; member order kept), the saved search as an object.
std::string json(const Provenance &p);

// The search in words, or what a search that restricts nothing is said as.
QString searchOrAll(const QString &words);

} // namespace provenance
