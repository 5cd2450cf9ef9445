#pragma once

#include <QString>

#include <memory>

class Database;
class MainWindow;
struct sqlite3;

namespace bench {

// The main program of a benchmark executable: offscreen unless told otherwise, --db=PATH
// taken, then every registered benchmark run.
int run(int argc, char **argv);

// The database under measurement, from --db=PATH (removed from argv), and the working
// directory set to its folder so that the application finds it by its bare name.
void init(int &argc, char **argv);
const QString &databasePath();

// A started main window over the database, shown offscreen; built once and reused by every
// benchmark of a run (the application keeps one window for its whole life).
MainWindow &window();
// Reads the cases of window's database as its start-up does, and waits for them.
void readCases(MainWindow &window);

// A plain SQLite connection to the same file, for the reference queries.
sqlite3 *referenceConnection();

// Runs one SQL statement to its end and returns the first column of the last row.
long long runReference(const char *sql, const QString &parameter = QString());

} // namespace bench
