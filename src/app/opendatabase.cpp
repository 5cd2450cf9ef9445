/*
 * Takes one database from its file to a searchable session. read() fills the table and the ids,
 * makeSession() hands both to the session, and load() runs the two in that order. provenance()
 * then describes the file and the current search for whatever is written from them.
 */
#include "app/opendatabase.h"

#include "analysis/tabledefinitions.h"
#include "data/database.h"
#include "filtering/casesession.h"
#include "filtering/searchwords.h"
#include "interaction/savedsearch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>

OpenDatabase::OpenDatabase(std::unique_ptr<Database> database)
    : database_(std::move(database))
{
    // Uses the member, since the parameter has been moved from by now; the pointer must not be
    // null.
    const QFileInfo file(database_->path());
    fileSize_ = file.size();
    fileModified_ = file.lastModified().toUTC();
}

// Defined here because the header only declares the classes that the unique pointers must delete.
OpenDatabase::~OpenDatabase() = default;

QStringList OpenDatabase::load()
{
    const QStringList warnings = read(nullptr);
    makeSession();
    return warnings;
}

QStringList OpenDatabase::read(Progress *progress)
{
    // The cases and the names are read before table_ and ids_ are set, so a failure in either
    // leaves those two as they were.
    LoadedCases loaded = loadCases(*database_, progress);
    tableNames_ = getNamesFromJson(QStringLiteral("table_data.json"));
    // The table's own indexes are made here too, off the window's thread.
    table_ = std::make_shared<const CaseTable>(std::move(loaded.rows), std::move(loaded.folded));
    ids_ = std::move(loaded.ids);
    return loaded.warnings;
}

void OpenDatabase::makeSession()
{
    // Gives away the table and the ids, so each call needs a read() before it.
    session_ = std::make_unique<CaseSession>(std::move(table_), std::move(ids_));
}

void OpenDatabase::startDigest()
{
    if (!digest_)
        digest_ = std::make_shared<const FileDigest>(database_->path());
}

Provenance OpenDatabase::provenance(const QString &content, qint64 resultCases)
{
    // Makes sure digest_ is set before it is shared below.
    startDigest();
    Provenance p;
    p.content = content;
    p.application = QCoreApplication::applicationName() + QLatin1Char(' ')
        + QCoreApplication::applicationVersion();
    p.databaseName = QFileInfo(database_->path()).fileName();
    p.databaseSize = fileSize_;
    p.databaseModified = fileModified_;
    p.databaseDigest = digest_;
    p.resultCases = resultCases;
    // Without a session, the case total and the search keep their defaults.
    if (session_) {
        p.totalCases = session_->totalCount();
        p.searchWords = searchwords::describe(session_->state(), session_->allEntries());
        // On one line: a workbook's cell shows it whole.
        p.searchJson = QString::fromUtf8(
            QJsonDocument::fromJson(savedsearch::toJson(session_->state(), session_->order()))
                .toJson(QJsonDocument::Compact));
    }
    p.order = caseorder::described(session_ ? session_->order() : CaseOrder());
    p.written = QDateTime::currentDateTimeUtc();
    return p;
}
