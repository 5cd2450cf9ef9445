#include "app/commandline.h"

#include "app/batch.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

QString translate(const char *text)
{
    return QCoreApplication::translate("commandline", text);
}

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

} // namespace

void setApplicationIdentity()
{
    // Explicit names: the settings live in <config>/voranzev/voranzev.conf on every platform's
    // usual place, whatever the executable is called.
    QCoreApplication::setOrganizationName(QStringLiteral("voranzev"));
    QCoreApplication::setApplicationName(QStringLiteral("voranzev"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORANZEV_VERSION));
}

void addCommandLineOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        translate("Utilidad de visualización de la base de datos VORAN-ZEV de casos de la CIDH.\n"
                  "Sin ARCHIVO abre basededatos.db del directorio de trabajo y, si no existe, la "
                  "última base de datos abierta."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(
        { QStringLiteral("h"), kHelp }, translate("Muestra esta ayuda y termina.")));
    parser.addOption(QCommandLineOption(
        { QStringLiteral("v"), kVersion }, translate("Muestra la versión y termina.")));
    batch::addOptions(parser); // listed by --help; a run of them has a command line of its own
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"),
        translate("La base de datos SQLite que se abre (solo se lee)."),
        QStringLiteral("[ARCHIVO]"));
}

std::optional<int> answerInformationOptions(int &argc, char **argv)
{
    QCommandLineParser parser;
    addCommandLineOptions(parser);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The toolkit's options are unknown here; readCommandLine judges the rest later.
    parser.parse(arguments);
    if (!parser.isSet(kHelp) && !parser.isSet(kVersion))
        return std::nullopt;
    // The help text names the executable, which only an application object knows; this one
    // needs no display.
    QCoreApplication app(argc, argv);
    const QString text = parser.isSet(kHelp) ? parser.helpText()
                                             : QCoreApplication::applicationName()
            + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    addCommandLineOptions(parser);
    CommandLine out;
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        out.error = unknown.isEmpty()
            ? parser.errorText()
            : translate("opción desconocida: \"%1\" (voranzev --help muestra las opciones)")
                  .arg(unknown.join(QStringLiteral("\", \"")));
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
