#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

// The application's command line: voranzev [OPCIONES] [ARCHIVO].

// The application's name, organization (which name its settings) and version, set once at the
// start of main, before anything reads them.
void setApplicationIdentity();

// Settings files that are not regular files (a named pipe, a device) are never opened: the
// settings of the session then start empty and are not kept, which one line on standard error
// says. Runs after setApplicationIdentity, before anything reads a setting.
void refuseUnreadableSettings();

// The command line's own table, which --help and the manual page (manpage.h) both say: what the
// application is, its options in the order listed, and its one argument.
QString commandLineDescription();
QList<QCommandLineOption> commandLineOptions();
struct CommandLineArgument {
    QString name; // ARCHIVO
    QString description;
    QString syntax; // [ARCHIVO]
};
CommandLineArgument commandLineArgument();

// Declares every option and argument of the application. Parsing treats a word after a single
// dash as a long option (-platform, -style), the toolkit's own form.
void addCommandLineOptions(QCommandLineParser &parser);

// Answers --help and --version, which need no display and no application window, whatever else
// the command line holds: alone (or with the toolkit's own options), prints the answer on
// standard output and returns the exit status 0; beside any other option or file, does nothing
// else, says so in one line on standard error and returns 2 (the help is still printed). Returns
// nothing when neither was asked for. Runs before the application object exists.
std::optional<int> answerInformationOptions(int &argc, char **argv);

struct CommandLine {
    QString database; // the ARCHIVO argument; empty when none was given
    QString error; // a usage error, as one line for standard error; empty when none
};

// A parser's failure as one Spanish line for standard error: an unknown option, a missing value.
QString commandLineError(const QCommandLineParser &parser);

// Reads the arguments that the application object left after taking the toolkit's own.
CommandLine readCommandLine(const QStringList &arguments);
