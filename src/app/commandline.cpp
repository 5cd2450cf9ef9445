#include "app/commandline.h"

#include "app/batch.h"
#include "data/diagnostics.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

QString translate(const char *text)
{
    return QCoreApplication::translate("commandline", text);
}

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// The parser's help with its headings in Spanish: the toolkit writes them in English unless a
// catalogue of its own says otherwise.
QString spanishHelp(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    const auto heading = [&text](const char *english, const QString &spanish) {
        text.replace(
            QRegularExpression(QLatin1String(english), QRegularExpression::MultilineOption),
            spanish);
    };
    heading("^Usage: ", translate("Uso: "));
    heading("^Options:$", translate("Opciones:"));
    heading("^Arguments:$", translate("Argumentos:"));
    text.replace(QStringLiteral(" [options] "), translate(" [OPCIONES] "));
    return text;
}

// The toolkit's own options, which its application object takes out of the command line: those
// that take a value, then the others.
const char *const kToolkitValueOptions[] = { "platform", "platformpluginpath", "platformtheme",
    "plugin", "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon",
    "display", "name", "session", "style", "stylesheet" };
const char *const kToolkitFlags[] = { "reverse", "widgetcount", "nograb", "dograb" };

void addToolkitOptions(QCommandLineParser &parser)
{
    for (const char *name : kToolkitValueOptions)
        parser.addOption(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("x")));
    for (const char *name : kToolkitFlags)
        parser.addOption(QCommandLineOption(QLatin1String(name)));
}

bool isToolkitOption(const QString &name)
{
    const auto is = [&name](const char *option) { return name == QLatin1String(option); };
    return std::any_of(std::begin(kToolkitValueOptions), std::end(kToolkitValueOptions), is)
        || std::any_of(std::begin(kToolkitFlags), std::end(kToolkitFlags), is);
}

// An option's name as it is written: "-h", "--export-cases".
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

void setApplicationIdentity()
{
    // Explicit names: the settings live in <config>/voranzev/voranzev.conf on every platform's
    // usual place, whatever the executable is called.
    QCoreApplication::setOrganizationName(QStringLiteral("voranzev"));
    QCoreApplication::setApplicationName(QStringLiteral("voranzev"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORANZEV_VERSION));
}

void refuseUnreadableSettings()
{
    // The files that the settings are read from: the user's, then the system's, each for the
    // application and for its organization.
    for (const QString &folder :
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        for (const QString &name :
            { QStringLiteral("/voranzev/voranzev.conf"), QStringLiteral("/voranzev.conf") }) {
            const QFileInfo file(folder + name);
            if (!file.exists() || file.isFile())
                continue;
            diagnostics::reportFailure(
                translate("aviso: las preferencias \"%1\" no son un archivo regular; no se leen "
                          "y las de esta sesión no se guardan")
                    .arg(QDir::toNativeSeparators(file.filePath())));
            // A format that reads and writes nothing, in files of another name: the toolkit
            // never opens the named pipe or device, which could block for ever.
            const QSettings::Format none = QSettings::registerFormat(
                QStringLiteral("sin-preferencias"),
                [](QIODevice &, QSettings::SettingsMap &) { return true; },
                [](QIODevice &, const QSettings::SettingsMap &) { return false; });
            QSettings::setDefaultFormat(none);
            return;
        }
    }
}

QString commandLineDescription()
{
    return translate(
        "Utilidad de visualización de la base de datos VORAN-ZEV de casos de la CIDH.\n"
        "Sin ARCHIVO abre basededatos.db del directorio de trabajo y, si no existe, la "
        "última base de datos abierta.");
}

QList<QCommandLineOption> commandLineOptions()
{
    QList<QCommandLineOption> options {
        QCommandLineOption(
            { QStringLiteral("h"), kHelp }, translate("Muestra esta ayuda y termina.")),
        QCommandLineOption(
            { QStringLiteral("v"), kVersion }, translate("Muestra la versión y termina.")),
    };
    options << batch::optionList(); // listed by --help; a run of them has a command line of its own
    return options;
}

CommandLineArgument commandLineArgument()
{
    return { QStringLiteral("ARCHIVO"),
        translate("La base de datos SQLite que se abre (solo se lee)."),
        QStringLiteral("[ARCHIVO]") };
}

void addCommandLineOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(commandLineDescription());
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(commandLineOptions());
    const CommandLineArgument file = commandLineArgument();
    parser.addPositionalArgument(file.name, file.description, file.syntax);
}

std::optional<int> answerInformationOptions(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Read with the toolkit's options too, so that their values are not taken for files.
    QCommandLineParser parser;
    addCommandLineOptions(parser);
    addToolkitOptions(parser);
    const bool parsed = parser.parse(arguments);
    const bool help = parser.isSet(kHelp);
    if (!help && !parser.isSet(kVersion))
        return std::nullopt;
    // The help text names the executable, which only an application object knows; this one
    // needs no display.
    QCoreApplication app(argc, argv);
    if (help) {
        // Also beside other options: whoever mistyped a command line needs it most.
        QCommandLineParser own;
        addCommandLineOptions(own);
        std::fputs(spanishHelp(own).toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }
    if (!parsed && parser.unknownOptionNames().isEmpty()) {
        diagnostics::reportFailure(commandLineError(parser)); // a missing value, a value too many
        return 2;
    }
    // What else was asked, which is not done: any argument but the option answered (once) and
    // the toolkit's own options.
    const QStringList answered = help ? QStringList { QStringLiteral("h"), kHelp }
                                      : QStringList { QStringLiteral("v"), kVersion };
    QStringList others;
    bool skipped = false;
    for (const QString &name : parser.optionNames()) {
        if (isToolkitOption(name))
            continue;
        if (!skipped && answered.contains(name)) {
            skipped = true;
            continue;
        }
        others << dashed(name);
    }
    for (const QString &name : parser.unknownOptionNames())
        others << dashed(name);
    others << parser.positionalArguments();
    if (others.isEmpty()) {
        if (!help) {
            const QString version = QCoreApplication::applicationName() + QLatin1Char(' ')
                + QCoreApplication::applicationVersion() + QLatin1Char('\n');
            std::fputs(version.toLocal8Bit().constData(), stdout);
            std::fflush(stdout);
        }
        return 0;
    }
    diagnostics::reportFailure(
        translate("%1 no se combina con otras opciones ni archivos: no se hizo nada más y se "
                  "ignoró %2")
            .arg(help ? QStringLiteral("--help") : QStringLiteral("--version"),
                others.join(QStringLiteral(", "))));
    return 2;
}

QString commandLineError(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return translate("opción desconocida: \"%1\" (voranzev --help muestra las opciones)")
            .arg(unknown.join(QStringLiteral("\", \"")));
    // The parser's other errors name the option between quotes: a missing value ("--chart" at
    // the end) or a value given to an option that takes none ("--help=x").
    const QString error = parser.errorText();
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const QString option = quoted.match(error).captured(1);
    if (option.isEmpty())
        return translate("línea de órdenes no válida (voranzev --help muestra las opciones)");
    if (option.contains(QLatin1Char('=')))
        return translate("%1 no lleva valor (voranzev --help muestra las opciones)")
            .arg(option.section(QLatin1Char('='), 0, 0));
    return translate("falta el valor de %1 (voranzev --help muestra las opciones)").arg(option);
}

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    addCommandLineOptions(parser);
    CommandLine out;
    if (!parser.parse(arguments)) {
        out.error = commandLineError(parser);
        return out;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        out.error = translate("se indicó más de un archivo (%1); se abre una sola base de datos")
                        .arg(files.join(QStringLiteral(", ")));
        return out;
    }
    if (!files.isEmpty())
        out.database = files.first();
    return out;
}
