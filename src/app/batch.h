#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

// Runs without a window, for figures and data that a script remakes: a saved search opened on a
// case database, then the visible cases exported, a chart drawn or a summary table written.
//
//   voranzev [--search FILE.json] [--texto QUERY] --export-cases OUT.{xlsx,csv} [BASE]
//   voranzev [--search FILE.json] [--texto QUERY] --concordancia OUT.{xlsx,csv} [BASE]
//   voranzev [--search FILE.json] [--texto QUERY] [--frecuencias OUT] [--tendencia OUT]
//            [--colocaciones OUT [--ventana N] [--minimo K]] [--palabras-clave OUT]
//            [--omitir-palabras-vacias] [BASE]
//   voranzev [--search FILE.json] [--texto QUERY] --citas OUT.{ris,json,bib,txt}
//            [--estilo corteidh|apa] [BASE]
//   voranzev [--search FILE.json] [--texto QUERY] --paquete FOLDER [BASE]
//   voranzev [--search FILE.json] --chart K --out FIG.{png,jpg,bmp,tif,pdf,svg} [--width W]
//            [--height H] [--scale S | --cm WxH] [--ppp N] [BASE]
//   voranzev [--search FILE.json] --table K --out DATA.{xlsx,csv,png,jpg,bmp,tif,pdf,svg} [BASE]
//
// --texto searches the whole text of the cases as the window's field does, along with the saved
// search's own query when it has one; --orden KEY (after any of them) orders the visible cases
// that the exports, the citations and the concordance list, as "Ver → Ordenar casos por" does;
// --concordancia writes the concordance of the query in the visible cases; the text analyses write
// their tables (see textanalyses.h), each OUT .xlsx or .csv. K is the number of a chart or table
// kind, counted from 0 in the order of its window's list. Each run does what the application's
// windows do with the same search; it writes nothing but the files it is asked for, exits with 0 on
// success, and otherwise writes one line to standard error and exits with 1 (2 for a malformed
// command line).
namespace batch {

// The options of a run without a window, in the order --help lists them.
QList<QCommandLineOption> optionList();
// Adds them to parser.
void addOptions(QCommandLineParser &parser);
// Whether the parsed command line asks for a run without a window.
bool requested(const QCommandLineParser &parser);
// Whether the arguments name an option of a run without a window; for deciding before the
// application object exists.
bool requested(int argc, char *argv[]);

// Runs the request of a parsed command line on the case database at databasePath; the
// application object must exist. Returns the exit status.
int run(const QCommandLineParser &parser, const QString &databasePath);

// The whole process of a run without a window: the application object (offscreen unless a
// platform is named), the command line (an optional database path, by default basededatos.db in
// the working directory), the run. Returns the exit status.
int main(int argc, char *argv[]);

} // namespace batch
