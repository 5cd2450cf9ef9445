#include "app/opendatabase.h"

#include "analysis/tabledefinitions.h"
#include "data/database.h"
#include "filtering/casesession.h"

OpenDatabase::OpenDatabase(std::unique_ptr<Database> database)
    : database_(std::move(database))
{
}

OpenDatabase::~OpenDatabase() = default;

QStringList OpenDatabase::load()
{
    const QStringList warnings = read(nullptr);
    makeSession();
    return warnings;
}

QStringList OpenDatabase::read(Progress *progress)
{
    LoadedCases loaded = loadCases(*database_, progress);
    tableNames_ = getNamesFromJson(QStringLiteral("table_data.json"));
    // The table's own indexes are made here too, off the window's thread.
    table_ = std::make_shared<const CaseTable>(std::move(loaded.rows), std::move(loaded.folded));
    ids_ = std::move(loaded.ids);
    return loaded.warnings;
}

void OpenDatabase::makeSession()
{
    session_ = std::make_unique<CaseSession>(std::move(table_), std::move(ids_));
}
