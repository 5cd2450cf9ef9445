// Every example of the README and of the user's guide, run as a reader runs it, so that an
// example that stops working fails the build. The examples are the documents' fenced blocks:
//
//   ```sh              each line a command, run with bash; it must end with status 0, and every
//                      file or folder that it names as an output (--export-cases, --out, ...)
//                      must then exist and hold what its name says (a PNG, a workbook...). A
//                      command that opens the window is run offscreen and must open its database.
//   ```console         "$ command" lines, each followed by what it writes (standard output and
//                      error together; "…" stands for any text) and "[N]" when its status is N.
//   ```json NAME       a file example, written as NAME for the commands after it, which must
//                      name it (so that every file example is used by a command).
//
// A block that is not run says why in the line before it, <!-- not run: REASON --> (in the
// guide, <!-- no se ejecuta: MOTIVO -->), or in the line after it, <!-- above, not run: REASON
// --> (the README's first block, which must stay its first lines). The commands of a document run
// in its order, in a folder of their own that holds the example database as basededatos.db, with
// that folder as HOME, settings of their own, and voranzev, make-sample-db and render-charts on the
// PATH (also as build/bin/..., as the README names them).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

struct Block {
    int line = 0; // of its opening fence, counted from 1
    QString info; // what follows the opening fence
    QStringList lines;
    bool marked = false; // preceded by a "not run" marker
    QString reason;
};

const QRegularExpression kMarker(
    QStringLiteral("^\\s*<!--\\s*(?:not run|no se ejecuta):\\s*(.*?)\\s*-->\\s*$"));
const QRegularExpression kMarkerAfter(
    QStringLiteral("^\\s*<!--\\s*(?:above, not run|arriba, no se ejecuta):\\s*(.*?)\\s*-->\\s*$"));

// The fenced blocks of a Markdown text, their indentation (inside a list item) taken away.
std::vector<Block> blocksOf(const QString &markdown)
{
    static const QRegularExpression fence(QStringLiteral("^(\\s*)(```+)\\s*(.*)$"));
    std::vector<Block> blocks;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QString previous; // the last line with text before a fence
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch open = fence.match(lines.at(i));
        if (!open.hasMatch()) {
            if (!lines.at(i).trimmed().isEmpty())
                previous = lines.at(i);
            continue;
        }
        Block block;
        block.line = i + 1;
        block.info = open.captured(3).trimmed();
        const QRegularExpressionMatch marker = kMarker.match(previous);
        block.marked = marker.hasMatch();
        block.reason = marker.captured(1);
        const int indent = open.captured(1).size();
        for (++i; i < lines.size(); ++i) {
            const QRegularExpressionMatch close = fence.match(lines.at(i));
            if (close.hasMatch() && close.captured(2).size() >= open.captured(2).size()
                && close.captured(3).isEmpty())
                break;
            block.lines << lines.at(i).mid(
                std::min(indent, int(lines.at(i).size() - lines.at(i).trimmed().size())));
        }
        // A marker right after the block.
        int next = i + 1;
        while (next < lines.size() && lines.at(next).trimmed().isEmpty())
            ++next;
        if (next < lines.size()) {
            const QRegularExpressionMatch after = kMarkerAfter.match(lines.at(next));
            if (after.hasMatch()) {
                block.marked = true;
                block.reason = after.captured(1);
            }
        }
        blocks.push_back(block);
        previous.clear();
    }
    return blocks;
}

// The words of a command line as the shell splits them (quotes, backslashes; no expansion but
// "~/" at the start of a word).
QStringList words(const QString &line, const QString &home)
{
    QStringList out;
    QString word;
    bool inWord = false;
    QChar quote;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (c == QLatin1Char('\\') && quote == QLatin1Char('"') && i + 1 < line.size())
                word += line.at(++i);
            else
                word += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            inWord = true;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            word += line.at(++i);
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                out << word;
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('#') && !inWord) {
            break; // a comment
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        out << word;
    for (QString &w : out) {
        if (w.startsWith(QLatin1String("~/")))
            w = home + w.mid(1);
    }
    return out;
}

// The outputs that a command names: the values of the options that write a file or a folder.
QStringList outputsOf(const QStringList &command)
{
    static const QStringList writers { "--export-cases", "--concordancia", "--out", "--citas",
        "--paquete", "--frecuencias", "--tendencia", "--colocaciones", "--palabras-clave" };
    QStringList out;
    for (int i = 0; i + 1 < command.size(); ++i) {
        if (writers.contains(command.at(i)))
            out << command.at(i + 1);
    }
    return out;
}

// Whether the command opens the window: the application with no option at all.
bool opensWindow(const QStringList &command)
{
    if (command.value(0) != QLatin1String("voranzev"))
        return false;
    return std::none_of(command.begin() + 1, command.end(),
        [](const QString &w) { return w.startsWith(QLatin1Char('-')); });
}

// What is wrong with an output that a command wrote (empty when nothing): missing, empty, or
// not the kind of file its name says.
QString outputProblem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QDir(path).isEmpty() ? QStringLiteral("an empty folder") : QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing");
    const QByteArray head = file.read(8);
    if (head.isEmpty())
        return QStringLiteral("empty");
    const QString suffix = info.suffix().toLower();
    const std::vector<std::pair<QString, QByteArray>> magic { { "png", "\x89PNG" },
        { "xlsx", "PK" }, { "pdf", "%PDF" }, { "jpg", "\xFF\xD8" }, { "bmp", "BM" },
        { "ris", "TY  -" } };
    for (const auto &[kind, start] : magic) {
        if (suffix == kind && !head.startsWith(start))
            return QStringLiteral("not a .%1 file").arg(kind);
    }
    if (suffix == QLatin1String("tif") && !head.startsWith("II*") && !head.startsWith("MM"))
        return QStringLiteral("not a TIFF file");
    return QString();
}

// Whether a line of output is what the document says, where "…" stands for any text.
bool sameLine(const QString &said, const QString &written)
{
    QStringList pieces;
    for (const QString &piece : said.split(QChar(0x2026)))
        pieces << QRegularExpression::escape(piece);
    const QString pattern = QStringLiteral("\\A(?:%1)\\z").arg(pieces.join(QStringLiteral(".*")));
    return QRegularExpression(pattern).match(written).hasMatch();
}

class Examples {
public:
    bool prepare()
    {
        if (!dir_.isValid())
            return false;
        const QDir root(dir_.path());
        root.mkpath(QStringLiteral("build/bin"));
        root.mkpath(QStringLiteral(".config"));
        root.mkpath(QStringLiteral(".runtime"));
        QFile::setPermissions(root.filePath(QStringLiteral(".runtime")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char *tool : { "voranzev", "make-sample-db", "render-charts" }) {
            if (!QFile::link(QStringLiteral(VORANZEV_BIN_DIR "/") + QLatin1String(tool),
                    root.filePath(QStringLiteral("build/bin/") + QLatin1String(tool))))
                return false;
        }
        return QFile::copy(QStringLiteral(VORANZEV_EXAMPLE_DB), root.filePath("basededatos.db"));
    }

    QString home() const { return dir_.path(); }

    // Runs line with bash in the folder; -1 as the status when it did not end within timeout.
    std::pair<int, QString> run(const QString &line, int timeoutMs = 120000)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), { QStringLiteral("-c"), line });
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return { -1, QString::fromUtf8(p.readAll()) };
        }
        return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll()) };
    }

    // Runs a command that opens the window, offscreen, until its cases are shown (then it
    // remembers its database) or it ends; returns what failed, or an empty text.
    QString openWindow(const QString &line)
    {
        const QString settings = dir_.filePath(QStringLiteral(".config/voranzev/voranzev.conf"));
        QFile::remove(settings);
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), { QStringLiteral("-c"), QStringLiteral("exec ") + line });
        QElapsedTimer clock;
        clock.start();
        bool opened = false;
        while (p.state() != QProcess::NotRunning && clock.elapsed() < 60000 && !opened) {
            p.waitForFinished(100);
            opened = QSettings(settings, QSettings::IniFormat).contains("baseDeDatos/ultima");
        }
        const bool ended = p.state() == QProcess::NotRunning;
        p.kill();
        p.waitForFinished();
        if (opened)
            return QString();
        return ended ? QStringLiteral("it ended: ") + QString::fromUtf8(p.readAll())
                     : QStringLiteral("no database opened within a minute");
    }

    void write(const QString &name, const QByteArray &content)
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

    QString path(const QString &name) const
    {
        return QFileInfo(name).isAbsolute() ? name : dir_.filePath(name);
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", dir_.filePath("build/bin") + QLatin1Char(':') + env.value("PATH"));
        env.insert("HOME", dir_.path());
        env.insert("XDG_CONFIG_HOME", dir_.filePath(".config"));
        env.insert("XDG_RUNTIME_DIR", dir_.filePath(".runtime"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LC_ALL", "C.UTF-8");
        return env;
    }

    QTemporaryDir dir_;
};

} // namespace

class TestExamples : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void blocksAreFound();
    void documentExamplesRun_data();
    void documentExamplesRun();
};

void TestExamples::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
        QSKIP("the examples are bash commands, and bash is not installed");
}

// The reading of the blocks themselves: a marker, an indented block, a file and a transcript.
void TestExamples::blocksAreFound()
{
    const QString text = QStringLiteral("Texto.\n\n<!-- not run: it builds everything -->\n"
                                        "```sh\nbash scripts/run\n```\n"
                                        "- en una lista:\n\n  ```json a.json\n  {\"a\": 1}\n  ```\n"
                                        "```console\n$ voranzev --version\nvoranzev …\n[2]\n```\n");
    const std::vector<Block> blocks = blocksOf(text);
    QCOMPARE(blocks.size(), size_t(3));
    QVERIFY(blocks[0].marked);
    QCOMPARE(blocks[0].reason, QStringLiteral("it builds everything"));
    QCOMPARE(blocks[1].info, QStringLiteral("json a.json"));
    QCOMPARE(blocks[1].lines, QStringList { "{\"a\": 1}" });
    QVERIFY(!blocks[1].marked);
    QCOMPARE(blocks[2].lines.size(), 3);
    QCOMPARE(words(QStringLiteral("voranzev --texto '\"vida digna\" -x' --out ~/a.png # c"),
                 QStringLiteral("/h")),
        (QStringList { "voranzev", "--texto", "\"vida digna\" -x", "--out", "/h/a.png" }));
    QVERIFY(sameLine(QStringLiteral("voranzev: …no válida: …"),
        QStringLiteral("voranzev: --texto: Consulta no válida: falta algo")));
    QVERIFY(!sameLine(QStringLiteral("voranzev 1.0c"), QStringLiteral("voranzev 1.0d")));
}

void TestExamples::documentExamplesRun_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("README") << QStringLiteral(VORANZEV_SOURCE_DIR "/README.md");
    QTest::newRow("guía de uso") << QStringLiteral(VORANZEV_SOURCE_DIR "/docs/guia/guia.md");
}

void TestExamples::documentExamplesRun()
{
    QFETCH(QString, document);
    QFile file(document);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString markdown = QString::fromUtf8(file.readAll());
    Examples examples;
    QVERIFY(examples.prepare());
    const QString where = QFileInfo(document).fileName() + QLatin1Char(':');

    int commands = 0;
    std::vector<std::pair<QString, QString>> files; // each file example, and where it is
    QStringList used; // the words of every command run
    for (const Block &block : blocksOf(markdown)) {
        const QString kind = block.info.section(QLatin1Char(' '), 0, 0);
        const QString at = where + QString::number(block.line);
        if (block.marked) {
            QVERIFY2(kind == QLatin1String("sh") || kind == QLatin1String("console"),
                qPrintable(at + QStringLiteral(": a marker on a block that is not an example")));
            QVERIFY2(!block.reason.isEmpty(), qPrintable(at + QStringLiteral(": no reason given")));
            continue;
        }
        if (kind == QLatin1String("json") && !block.info.section(QLatin1Char(' '), 1).isEmpty()) {
            const QString name = block.info.section(QLatin1Char(' '), 1).trimmed();
            const QByteArray content = block.lines.join(QLatin1Char('\n')).toUtf8() + '\n';
            QJsonParseError error;
            const QJsonDocument json = QJsonDocument::fromJson(content, &error);
            QVERIFY2(error.error == QJsonParseError::NoError,
                qPrintable(at + QStringLiteral(": ") + error.errorString()));
            examples.write(name, content);
            files.emplace_back(name, at);
            continue;
        }
        if (kind == QLatin1String("sh")) {
            QString line;
            for (const QString &raw : block.lines) {
                line += raw;
                if (line.endsWith(QLatin1Char('\\'))) { // continued on the next line
                    line.chop(1);
                    continue;
                }
                const QStringList command = words(line, examples.home());
                const QString text = line;
                line.clear();
                if (command.isEmpty())
                    continue;
                ++commands;
                used << command;
                const QString said = at + QStringLiteral(": ") + text + QStringLiteral("\n");
                if (opensWindow(command)) {
                    const QString problem = examples.openWindow(text);
                    QVERIFY2(problem.isEmpty(), qPrintable(said + problem));
                    continue;
                }
                const auto [status, output] = examples.run(text);
                QVERIFY2(status == 0, qPrintable(said + output));
                for (const QString &output : outputsOf(command)) {
                    const QString problem = outputProblem(examples.path(output));
                    QVERIFY2(problem.isEmpty(),
                        qPrintable(said + output + QStringLiteral(": ") + problem));
                }
            }
            continue;
        }
        if (kind == QLatin1String("console")) {
            QString command;
            QStringList expected;
            int status = 0;
            const auto check = [&] {
                if (command.isEmpty())
                    return;
                ++commands;
                used << words(command, examples.home());
                const auto [ended, output] = examples.run(command);
                QStringList written = output.split(QLatin1Char('\n'));
                while (!written.isEmpty() && written.last().trimmed().isEmpty())
                    written.removeLast();
                const QString said = at + QStringLiteral(": $ ") + command + QStringLiteral("\n");
                QVERIFY2(ended == status,
                    qPrintable(said + QStringLiteral("status %1, not %2\n").arg(ended).arg(status)
                        + output));
                QVERIFY2(written.size() == expected.size(), qPrintable(said + output));
                for (int i = 0; i < expected.size(); ++i)
                    QVERIFY2(sameLine(expected.at(i), written.at(i).trimmed()),
                        qPrintable(said + QStringLiteral("expected: ") + expected.at(i)
                            + QStringLiteral("\nwritten:  ") + written.at(i)));
            };
            static const QRegularExpression statusLine(QStringLiteral("^\\[(\\d+)\\]$"));
            for (const QString &line : block.lines) {
                if (line.startsWith(QLatin1String("$ "))) {
                    check();
                    if (QTest::currentTestFailed())
                        return;
                    command = line.mid(2);
                    expected.clear();
                    status = 0;
                } else if (const auto m = statusLine.match(line.trimmed()); m.hasMatch()) {
                    status = m.captured(1).toInt();
                } else if (!line.trimmed().isEmpty()) {
                    expected << line.trimmed();
                }
            }
            check();
        }
        if (QTest::currentTestFailed())
            return;
    }
    for (const auto &[name, at] : files)
        QVERIFY2(used.contains(name),
            qPrintable(at + QStringLiteral(": no command uses the file example ") + name));
    // A document whose examples went unseen (a fence written another way) would pass unseen.
    QVERIFY2(
        commands >= 5, qPrintable(where + QStringLiteral(" has only %1 commands").arg(commands)));
}

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
