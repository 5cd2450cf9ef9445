#pragma once

#include "data/provenance.h"
#include "data/tabularfile.h"

#include <QString>
#include <QVector>

class Progress;

// A data package (the Frictionless Data Package standard): a folder with the cases as a CSV file
// and a descriptor, datapackage.json, that says what each column holds (its name and type, the
// dates as dates) and where the data came from, so that data tools read the table typed and a
// reader can trace it.
namespace datapackage {

// One column of the table as the descriptor's schema describes it.
struct Field {
    QString name;
    QString type; // "string", "integer", "date"...
    QString format; // "%d-%m-%Y" for a date written day-month-year; empty: the default
};

inline const QString kDataFile = QStringLiteral("casos.csv");
inline const QString kDescriptorFile = QStringLiteral("datapackage.json");

// The descriptor of a package whose table csvFile (casos.csv) has the given fields; bytes and
// sha256 are the CSV file's own.
QByteArray descriptor(const QVector<Field> &fields, qint64 bytes, const QString &sha256,
    const Provenance &provenance);

// Writes source as casos.csv (UTF-8, no byte-order mark) into folder, then its descriptor; each
// file whole or not at all. Throws FileWriteError. With progress, a cancel ends it with Cancelled
// before the descriptor is written.
void write(const QString &folder, const SheetSource &source, const QVector<Field> &fields,
    const Provenance &provenance, Progress *progress = nullptr);

} // namespace datapackage
