/*
 * Builds a manual page as roff source by appending one section after another to a single string.
 * The small helpers return complete source lines: macro makes a request line, filled makes wrapped
 * running text, and paragraphs, items and examples combine the two. Plain text is escaped by
 * roffText once on its way in. Tags and other strings that already carry font changes such as \fB
 * are appended raw, because a second escaping would print their backslashes.
 */
#include "app/manpage.h"

#include "app/commandline.h"

#include <QStringList>

namespace {

// Lines of running text no longer than a terminal's 80 columns where the words allow it, each
// word escaped for roff (a line that begins with a period or an apostrophe too).
QString filled(const QString &text)
{
    QString out;
    QString line;
    // Runs of spaces shrink to one. A newline does not separate words here: it stays inside its
    // word and roffText keeps it.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Words are escaped one by one, before it is known where lines break, because any word may
        // end up first on a line, where a period would start a request.
        const QString escaped = roffText(word);
        // The length counts the escaped text in bytes, plus one for the space: a line of 70 takes
        // a word of 9 (70 + 1 + 9 = 80), while a word of 10 starts a new line. An accented letter
        // such as é counts as the 8 bytes of its escape. A word longer than 80 is not cut and gets
        // a line of its own.
        if (!line.isEmpty() && line.toUtf8().size() + 1 + escaped.toUtf8().size() > 80) {
            out += line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + escaped;
    }
    // The last line is still pending after the loop. An empty text therefore gives one empty line,
    // not an empty string.
    return out + line + QLatin1Char('\n');
}

// A macro's line: the macro and its arguments, each quoted when it holds a space.
QString macro(const char *name, const QStringList &arguments = {}, bool escape = true)
{
    QString line = QLatin1Char('.') + QLatin1String(name);
    for (const QString &argument : arguments) {
        QString text = argument;
        // With escape false the caller answers for the arguments being ready for roff, quotation
        // marks included. Otherwise a quotation mark becomes \(dq, since a bare one could end a
        // quoted argument early.
        if (escape)
            text = roffText(text).replace(QLatin1Char('"'), QStringLiteral("\\(dq"));
        // Without the quotes a heading such as ESTADO DE SALIDA would reach the macro as three
        // arguments.
        line += QLatin1Char(' ')
            + (text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text);
    }
    return line + QLatin1Char('\n');
}

// Paragraphs of running text, one source line each.
QString paragraphs(const QStringList &texts)
{
    QString out;
    for (int i = 0; i < texts.size(); ++i) {
        // PP goes only between paragraphs; what precedes the first one, such as a section heading,
        // has already started it.
        if (i > 0)
            out += macro("PP");
        out += filled(texts.at(i));
    }
    return out;
}

// An option as its item's tag: "-h, --help", "--search ARCHIVO" (the name bold, the value
// italic).
QString optionTag(const QCommandLineOption &option)
{
    QString tag;
    for (const QString &name : option.names()) {
        if (!tag.isEmpty())
            tag += QStringLiteral(", ");
        // The names h and help give \fB\-h\fP, \fB\-\-help\fP: one hyphen for a name of one
        // letter, two for a longer one. \fP goes back to the previous font, so the commas stay out
        // of the bold.
        tag += QStringLiteral("\\fB")
            + roffText((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name)
            + QStringLiteral("\\fP");
    }
    if (!option.valueName().isEmpty())
        tag += QStringLiteral(" \\fI") + roffText(option.valueName()) + QStringLiteral("\\fP");
    return tag;
}

// A list of (tag, text) items.
QString items(const std::vector<std::pair<QString, QString>> &entries)
{
    QString out;
    // TP takes the next source line as the tag, so a tag must hold no newline. It is added as it
    // is and the caller escapes it; only the text goes through filled.
    for (const auto &[tag, text] : entries)
        out += macro("TP") + tag + QLatin1Char('\n') + filled(text);
    return out;
}

// Examples, each a comment line and the command, set apart and not filled.
QString examples(const std::vector<std::pair<QString, QString>> &entries)
{
    QString out;
    for (const auto &[what, command] : entries) {
        if (!out.isEmpty())
            out += macro("PP");
        // nf turns filling off so that each newline in command stays a line break, and fi and RE
        // then undo nf and RS in reverse order. The command goes through roffText and not filled,
        // which would wrap it and merge its spaces.
        out += filled(what) + macro("RS", { QStringLiteral("4") }) + macro("nf") + roffText(command)
            + QLatin1Char('\n') + macro("fi") + macro("RE");
    }
    return out;
}

} // namespace

QString roffText(const QString &text)
{
    QString out;
    // Whole code points are needed: a character that takes two UTF-16 units must give one escape,
    // not one for each half.
    const QVector<uint> characters = text.toUcs4();
    for (int i = 0; i < characters.size(); ++i) {
        const uint c = characters.at(i);
        // The order of the cases matters, as the later ones are wider. A period or apostrophe that
        // opens a line gets the zero-width \& in front, or roff would take the line for a request.
        // Control characters other than the newline, the tab among them, become spaces. The code
        // is padded to at least four digits: é gives \[u00E9], and U+1F600 keeps its five as
        // \[u1F600].
        if (c == '\\')
            out += QStringLiteral("\\e");
        else if (c == '-')
            out += QStringLiteral("\\-");
        else if ((c == '.' || c == '\'') && (i == 0 || characters.at(i - 1) == '\n'))
            out += QStringLiteral("\\&") + QChar(char16_t(c));
        else if (c == '\n')
            out += QLatin1Char('\n');
        else if (c < 0x20 || c == 0x7f)
            out += QLatin1Char(' ');
        else if (c < 0x80)
            out += QChar(char16_t(c));
        else
            out += QStringLiteral("\\[u%1]").arg(
                QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    return out;
}

QString manualPage(const QString &version, const QString &date)
{
    // The synopsis and the section on arguments both use this one description, so the file's name
    // is the same in both.
    const CommandLineArgument file = commandLineArgument();
    QString page
        = QStringLiteral(".\\\" voranzev(1), escrita por make-manpage a partir de la tabla "
                         "de opciones de voranzev --help.\n");
    // The date as it is: roff would read an escaped one as a text that is no date.
    page += macro("TH",
        { QStringLiteral("VORANZEV"), QStringLiteral("1"), date,
            roffText(QStringLiteral("voranzev ") + version),
            roffText(QStringLiteral("Órdenes de usuario")) },
        false);
    // Options and file names are never cut at the end of a line.
    page += macro("nh");

    page += macro("SH", { QStringLiteral("NOMBRE") });
    page += filled(QStringLiteral("voranzev - explora y analiza la base de datos VORAN-ZEV de "
                                  "decisiones de la Corte IDH sobre la dignidad humana"));

    page += macro("SH", { QStringLiteral("SINOPSIS") });
    // Written straight to the page because filled would escape the font changes; only the inserted
    // name needs roffText.
    page += QStringLiteral("\\fBvoranzev\\fP [\\fIOPCIONES\\fP] [\\fI%1\\fP]\n")
                .arg(roffText(file.name));
    // Without the break, roff would join the two forms of the command on one line.
    page += macro("br");
    page += QStringLiteral("\\fBvoranzev \\-\\-help\\fP | \\fB\\-\\-version\\fP\n");

    page += macro("SH", { QStringLiteral("DESCRIPCIÓN") });
    // Each line of the shared description becomes a paragraph of its own, followed by the fixed
    // ones.
    page += paragraphs(commandLineDescription().split(QLatin1Char('\n'))
        + QStringList {
            QStringLiteral(
                "Sin opciones que escriban archivos, abre la ventana de la aplicación: la "
                "tabla de los casos, el panel de búsqueda, las listas, la búsqueda en "
                "todo el texto, los gráficos, las tablas y los análisis del texto. La "
                "guía de uso (menú Ayuda, F1) la explica."),
            QStringLiteral(
                "Con --export-cases, --concordancia, --citas, --paquete, --chart, "
                "--table o los análisis del texto, no abre ninguna ventana ni necesita "
                "pantalla: aplica la búsqueda de --search y --texto a los casos, escribe "
                "los archivos pedidos y termina."),
            QStringLiteral("La base de datos solo se lee: nunca se crea ni se modifica, y nada se "
                           "escribe a su lado."),
        });

    page += macro("SH", { QStringLiteral("OPCIONES") });
    std::vector<std::pair<QString, QString>> options;
    // The tag is already escaped by optionTag, while the description is still plain text that
    // items will escape.
    for (const QCommandLineOption &option : commandLineOptions())
        options.emplace_back(optionTag(option), option.description());
    page += items(options);
    // Ends the indentation of the last option, so that the note returns to the margin; paragraphs
    // puts no PP before its first text.
    page += macro("PP");
    page += paragraphs({ QStringLiteral("Las opciones también se escriben con un solo guion "
                                        "(-chart 6), como las del conjunto de herramientas (por "
                                        "ejemplo -platform offscreen); cada una se da una sola "
                                        "vez, y -- termina las opciones.") });

    page += macro("SH", { QStringLiteral("ARGUMENTOS") });
    page += items({ { QStringLiteral("\\fI") + roffText(file.name) + QStringLiteral("\\fP"),
        file.description } });

    page += macro("SH", { QStringLiteral("ESTADO DE SALIDA") });
    page += items({ { QStringLiteral("0"), QStringLiteral("Todo se hizo.") },
        { QStringLiteral("1"),
            QStringLiteral("La base de datos, una búsqueda guardada o un archivo de salida no se "
                           "pudo usar; la razón, en una línea en la salida de errores.") },
        { QStringLiteral("2"),
            QStringLiteral("La línea de órdenes está mal escrita (una opción desconocida, un valor "
                           "que falta, dos salidas en un mismo archivo, una figura de tamaño "
                           "imposible), o --help o --version van junto a otras opciones.") } });

    page += macro("SH", { QStringLiteral("ENTORNO") });
    page += items(
        { { QStringLiteral("\\fBDISPLAY\\fP, \\fBWAYLAND_DISPLAY\\fP"),
              QStringLiteral("La pantalla en la que se abre la ventana. Sin ninguna (y sin "
                             "QT_QPA_PLATFORM), la ventana no se intenta y la orden "
                             "termina con el estado 1; las opciones sin ventana "
                             "funcionan igual.") },
            { QStringLiteral("\\fBQT_QPA_PLATFORM\\fP"),
                QStringLiteral("offscreen dibuja sin pantalla, como las pruebas.") } });

    page += macro("SH", { QStringLiteral("ARCHIVOS") });
    // As tags, these paths skip roffText: a new one with a hyphen or a backslash must be escaped
    // by hand. The leading \fI also keeps a path from opening its line with a period.
    page += items({ { QStringLiteral("\\fI~/.config/voranzev/voranzev.conf\\fP"),
                        QStringLiteral("Las preferencias: la última base de datos abierta, las "
                                       "recientes, el tamaño de la ventana.") },
        { QStringLiteral("\\fI/usr/share/voranzev/ejemplo.sqlite\\fP"),
            QStringLiteral("La base de ejemplo: 397 casos inventados (make-sample-db escribe otras "
                           "iguales).") },
        { QStringLiteral("\\fI/usr/share/voranzev/guia/guia.md\\fP"),
            QStringLiteral("La guía de uso, con sus imágenes.") } });

    page += macro("SH", { QStringLiteral("EJEMPLOS") });
    // A newline inside a command separates two commands of the same example, shown on two lines.
    page += examples({
        { QStringLiteral("La base de ejemplo en la carpeta de trabajo, y sus casos que dicen «vida "
                         "digna», en un libro XLSX:"),
            QStringLiteral("make-sample-db --out basededatos.db\nvoranzev --texto '\"vida digna\"' "
                           "--export-cases vida-digna.xlsx") },
        { QStringLiteral("La concordancia de una consulta, y el gráfico 6 a dos columnas de una "
                         "revista:"),
            QStringLiteral("voranzev --texto 'desaparici*' --concordancia desapariciones.csv\n"
                           "voranzev --chart 6 --out paises.pdf --cm 17.4x9") },
        { QStringLiteral("Las citas de los casos de una búsqueda guardada, para un gestor de "
                         "referencias:"),
            QStringLiteral("voranzev --search dignidad.json --citas citas.ris") },
    });

    page += macro("SH", { QStringLiteral("VÉASE TAMBIÉN") });
    page += filled(QStringLiteral("make-sample-db --help; la guía de uso, en el menú Ayuda de la "
                                  "aplicación."));
    return page;
}
