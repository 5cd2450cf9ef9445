/*
 * Reads written files back for comparison and runs external programs on behalf of tests. A
 * workbook is taken apart with the unzip program and its parts are parsed as XML: the workbook and
 * its relationships lead to a worksheet, whose cells point by index into the shared strings and
 * the styles. parseDelimited does the same job for delimited text and accepts only strictly formed
 * input. Failures come back as empty results, as nullopt or, for the external programs, in the
 * missing field and the exit code.
 */
#include "support/readback.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace fixture {

// A file that cannot be opened and an empty file both give an empty array.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString sha256OfFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty string, while an empty file gives the hash of zero bytes,
    // so the two can be told apart here.
    return file.open(QIODevice::ReadOnly) ? sha256Of(file.readAll()) : QString();
}

// Each pass of the outer loop reads one field and what ends it. The text a,"b""c" followed by CR
// LF gives one record with the fields a and b"c; without the CR LF it gives nullopt. An empty text
// gives no records.
std::optional<QVector<QStringList>> parseDelimited(const QString &text, QChar delimiter)
{
    QVector<QStringList> records;
    QStringList record;
    QString field;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (text.at(i) == QLatin1Char('"')) { // a quoted field
            ++i;
            for (;;) {
                // The text ended before the closing quote.
                if (i >= n)
                    return std::nullopt;
                if (text.at(i) == QLatin1Char('"')) {
                    // Two quotes in a row stand for one quote in the field; a single one closes
                    // it.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != delimiter && text.at(i) != QLatin1Char('\r')) {
                // A quote or a bare line feed is only allowed inside a quoted field.
                if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\n'))
                    return std::nullopt;
                field += text.at(i++);
            }
        }
        record << field;
        field.clear();
        if (i < n && text.at(i) == delimiter) {
            ++i;
            // A delimiter as the very last character leaves a record without its line end. The
            // loop would stop here and drop that record without a sign, so it is refused.
            if (i == n)
                return std::nullopt;
            continue;
        }
        // Also catches text after a closing quote, as in "a"b, and a carriage return without its
        // line feed.
        if (text.mid(i, 2) != QLatin1String("\r\n"))
            return std::nullopt;
        i += 2;
        records << record;
        record.clear();
    }
    return records;
}

QByteArray fileOf(const Sheet &sheet, TabularFormat format)
{
    // The folder goes away when the function returns, so the bytes are read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(
        format == TabularFormat::Csv ? QStringLiteral("f.csv") : QStringLiteral("f.xlsx"));
    writeSheet(path, format, sheet);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray unzipMember(const QString &archive, const QString &member)
{
    QProcess unzip;
    // With -p, unzip writes only the member's bytes to standard output.
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-p"), archive, member });
    // A missing program, a timeout of 30 seconds, a crash and a member that is not in the archive
    // all end in the same empty array.
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit
        || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

namespace {

// "AB12" to the zero-based column 27.
int columnOf(const QString &reference)
{
    int column = 0;
    for (QChar c : reference) {
        if (!c.isUpper())
            break;
        // The letters count from A = 1 to Z = 26, with no zero digit: "AA" gives 1 * 26 + 1 = 27,
        // and the final subtraction makes it column 26. A reference without letters gives -1,
        // which readWorksheet refuses.
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

// A text with the workbook escapes of characters that XML cannot hold (_x000D_ for CR) decoded,
// as spreadsheets read it.
QString unescaped(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    int from = 0;
    // The text is passed over once and decoded characters are not looked at again. So
    // _x005F_x000D_ becomes the literal text _x000D_, not a carriage return.
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += QChar(m.captured(1).toUShort(nullptr, 16));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        // One item may hold several t elements, one per run of formatted text; they are joined
        // until the item ends. An empty item still adds a string, which keeps the indexes used by
        // the cells in step.
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
            current.clear();
        else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
            current += reader.readElementText();
        else if (reader.isEndElement() && reader.name() == QLatin1String("si"))
            strings << unescaped(current);
    }
    return strings;
}

// Per cell style index: whether its font is bold and its number format code.
struct Style {
    bool bold = false;
    QString numberFormat = QStringLiteral("General");
};

QVector<Style> styles(const QByteArray &xml)
{
    QHash<int, QString> formats;
    QVector<bool> boldFonts;
    QVector<Style> result;
    QXmlStreamReader reader(xml);
    // font and xf elements also occur in other sections of the styles part. Only those inside
    // fonts and cellXfs count for the indexes, so the others must not be added.
    bool inFonts = false, inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QString name = reader.name().toString();
        if (reader.isStartElement()) {
            const QXmlStreamAttributes a = reader.attributes();
            if (name == QLatin1String("numFmt"))
                formats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                    a.value(QLatin1String("formatCode")).toString());
            else if (name == QLatin1String("fonts"))
                inFonts = true;
            else if (name == QLatin1String("font") && inFonts)
                boldFonts << false;
            else if (name == QLatin1String("b") && inFonts && !boldFonts.isEmpty())
                boldFonts.last() = true;
            else if (name == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (name == QLatin1String("xf") && inCellXfs) {
                Style s;
                const int font = a.value(QLatin1String("fontId")).toInt();
                // The fonts section comes before cellXfs in a styles part, so boldFonts is
                // complete here. An index beyond it leaves the style not bold.
                s.bold = font < boldFonts.size() && boldFonts.at(font);
                const int format = a.value(QLatin1String("numFmtId")).toInt();
                // Format 0 keeps "General". Built-in formats are not declared by a numFmt element,
                // so they show up as their number: id 14 gives "14".
                if (format != 0)
                    s.numberFormat = formats.value(format, QString::number(format));
                result << s;
            }
        } else if (reader.isEndElement()) {
            if (name == QLatin1String("fonts"))
                inFonts = false;
            else if (name == QLatin1String("cellXfs"))
                inCellXfs = false;
        }
    }
    return result;
}

} // namespace

namespace {

std::optional<XlsxSheet> readWorksheet(const QString &path, const QString &member)
{
    XlsxSheet sheet;
    const QByteArray worksheet = unzipMember(path, member);
    // Only the worksheet itself is required. Without shared strings or styles the lists are empty,
    // and cells fall back to empty text and the default style.
    if (worksheet.isEmpty())
        return std::nullopt;
    sheet.sheetXml = QString::fromUtf8(worksheet);
    const QStringList strings
        = sharedStrings(unzipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    const QVector<Style> cellStyles = styles(unzipMember(path, QStringLiteral("xl/styles.xml")));

    QXmlStreamReader reader(worksheet);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("row")) {
            const int row = reader.attributes().value(QLatin1String("r")).toInt() - 1;
            // Rows the file leaves out are filled in as empty ones, so that an index in rows
            // equals the zero-based row of the sheet.
            while (sheet.rows.size() <= row)
                sheet.rows.append(QVector<XlsxCell>());
        } else if (reader.name() == QLatin1String("c")) {
            const QXmlStreamAttributes a = reader.attributes();
            const QString reference = a.value(QLatin1String("r")).toString();
            // The digits of the reference hold the row: "AB12" gives 12, so index 11.
            const int row
                = reference.mid(reference.indexOf(QRegularExpression(QStringLiteral("[0-9]"))))
                      .toInt()
                - 1;
            const int column = columnOf(reference);
            const QString type = a.value(QLatin1String("t")).toString();
            // A cell without the attribute gets 0, the first style.
            const int style = a.value(QLatin1String("s")).toInt();
            XlsxCell cell;
            if (style < cellStyles.size()) {
                cell.bold = cellStyles.at(style).bold;
                cell.numberFormat = cellStyles.at(style).numberFormat;
            }
            QString raw;
            // Reads on to the end of the cell, collecting v and t elements. A formula is passed
            // over, so what remains is its stored result. The test for the end of the input stops
            // the loop on broken XML.
            while (!(reader.isEndElement() && reader.name() == QLatin1String("c"))
                && !reader.atEnd()) {
                reader.readNext();
                if (reader.isStartElement()
                    && (reader.name() == QLatin1String("v") || reader.name() == QLatin1String("t")))
                    raw += reader.readElementText();
            }
            // The type decides what raw means: an index into the shared strings, the text itself,
            // or a plain value. A plain value counts as a number only if the type is absent or
            // "n"; booleans and errors stay text.
            if (type == QLatin1String("s"))
                cell.value = strings.value(raw.toInt());
            else if (type == QLatin1String("inlineStr"))
                cell.value = unescaped(raw);
            else {
                cell.value = raw;
                cell.number = type.isEmpty() || type == QLatin1String("n");
            }
            if (row < 0 || column < 0)
                return std::nullopt;
            while (sheet.rows.size() <= row)
                sheet.rows.append(QVector<XlsxCell>());
            QVector<XlsxCell> &cells = sheet.rows[row];
            // Cells left out before this one become default cells, so a row with only C1 holds
            // three.
            while (cells.size() <= column)
                cells.append(XlsxCell());
            cells[column] = cell;
        }
    }
    // Broken XML also ends the loop, and the rows gathered so far would pass for a whole sheet.
    if (reader.hasError())
        return std::nullopt;
    return sheet;
}

} // namespace

std::optional<XlsxSheet> readXlsx(const QString &path)
{
    // Chooses the part by its file name, which need not be the first tab; readXlsxSheet goes by
    // the name of the sheet.
    return readWorksheet(path, QStringLiteral("xl/worksheets/sheet1.xml"));
}

std::optional<XlsxSheet> readXlsxSheet(const QString &path, const QString &name)
{
    // The workbook names its sheets and the relationships say which part each one is.
    QString id;
    QXmlStreamReader book(unzipMember(path, QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd() && id.isEmpty()) {
        book.readNext();
        // The id is looked up by its qualified name, so the workbook must use the prefix r for
        // relationships.
        if (book.isStartElement() && book.name() == QLatin1String("sheet")
            && book.attributes().value(QLatin1String("name")) == name)
            id = book.attributes().value(QLatin1String("r:id")).toString();
    }
    if (id.isEmpty())
        return std::nullopt;
    QXmlStreamReader rels(unzipMember(path, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QLatin1String("Id")) == id) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // Members of the archive have no leading slash. "/xl/worksheets/sheet2.xml" loses its
            // slash, and "worksheets/sheet2.xml", relative to the workbook, gets "xl/" in front;
            // both lead to the same member.
            if (target.startsWith(QLatin1Char('/')))
                target = target.mid(1);
            else
                target = QStringLiteral("xl/") + target;
            return readWorksheet(path, target);
        }
    }
    return std::nullopt;
}

ClientRun runClient(const QString &program, const QStringList &arguments)
{
    ClientRun run;
    QProcess process;
    process.start(program, arguments);
    // A program that does not start is reported in missing, so a caller can tell it from one that
    // ran and failed.
    if (!process.waitForStarted(10000)) {
        run.missing
            = QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(program);
        return run;
    }
    // After two minutes the process is killed, and the second wait lets it end before its output
    // is read.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    // A crashed or killed process has no meaningful exit code, so it is given -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Checks the package folder first, then Node.js, then the run itself, and fills missing at the
// first of these that fails.
ClientRun runNodeClient(const QString &script, const QStringList &arguments)
{
    const QString modules = QStringLiteral(VORANZEV_NPM_MODULES);
    if (!QFileInfo(modules).isDir()) {
        ClientRun run;
        run.missing = QStringLiteral("the npm packages are not installed in %1 (bash "
                                     "scripts/install-npm-clients installs them; it needs "
                                     "Node.js and npm)")
                          .arg(modules);
        return run;
    }
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        ClientRun run;
        run.missing = QStringLiteral("Node.js is not installed");
        return run;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Node.js also searches the folders in NODE_PATH, so the scripts find the packages although
    // these are installed elsewhere.
    environment.insert(QStringLiteral("NODE_PATH"), modules);
    ClientRun run;
    process.setProcessEnvironment(environment);
    process.start(node,
        QStringList { QStringLiteral(VORANZEV_TEST_CLIENTS) + QLatin1Char('/') + script }
            + arguments);
    // Unlike in runClient, a run that exceeds two minutes is reported in missing too, and its
    // output is dropped.
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.missing = QStringLiteral("Node.js did not run %1").arg(script);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace fixture
