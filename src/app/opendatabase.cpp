#include "app/opendatabase.h"

#include "data/database.h"
#include "filtering/casesession.h"
#include "tables/tabledefinitions.h"

OpenDatabase::OpenDatabase(std::unique_ptr<Database> database)
    : database_(std::move(database))
{
}

OpenDatabase::~OpenDatabase() = default;

QStringList OpenDatabase::load()
{
    LoadedCases loaded = loadCases(*database_);
    const QStringList warnings = loaded.warnings;
    tableNames_ = getNamesFromJson(QStringLiteral("table_data.json"));
    session_ = std::make_unique<CaseSession>(std::move(loaded));
    return warnings;
}
