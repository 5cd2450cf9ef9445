// Data files for other programs: CSV quoting and its read-back, XLSX workbooks opened as the zip
// archives they are, and writes that fail without leaving a partial file.
#include "data/datapackage.h"
#include "data/privatefile.h"
#include "data/provenance.h"
#include "data/tabularfile.h"
#include "support/fixture.h"
#include "support/readback.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The names in a folder, sorted.
QStringList entries(const QString &dir)
{
    // Hidden entries are listed too, so a temporary file or folder whose name starts with a dot
    // shows up when a test compares the folder before and after a write.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Drops the first three bytes without looking at them. The caller must already know that the bytes
// begin with the UTF-8 byte order mark, as csvFileReadsBack checks; otherwise real text would be
// cut.
QString bomless(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.mid(3));
}

// While it lives, the process may write files of at most `bytes` bytes, as on a nearly full disk;
// a longer write fails instead of stopping the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write that passes
        // the limit return an error, which is the path under test. It is set before the limit is
        // lowered, so no write meets the limit with the default action in force.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowers the soft limit alone. The hard one stays as it was, so the destructor may raise
        // the soft limit again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal's action: in the other order, a write in between
        // could still stop the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_ {};
    void (*previous_)(int) = nullptr;
};

// Rows enough to take a while, the row `at` running hook first: what happens meanwhile to a file
// being composed.
SheetSource rowsWithHook(qsizetype at, const std::function<void()> &hook)
{
    SheetSource source;
    source.name = QStringLiteral("Casos");
    source.header = QStringList { "ID", "Hechos" };
    // The hook runs a quarter of the way through. With at = 2000 there are 8000 rows, numbered 0
    // to 7999, so 6000 are asked for from the hook's row on. With at = 0 there would be no rows
    // and the hook would not run.
    source.rowCount = 4 * at;
    // Both captures are copies, because the source outlives this call. What the hook itself
    // captures by reference must live until the rows have been written.
    source.row = [at, hook](qsizetype r, QVector<SheetCell> &cells) {
        if (r == at)
            hook();
        cells = { SheetCell(QStringLiteral("C-%1").arg(r)),
            SheetCell(QStringLiteral("hechos del caso %1").arg(r)) };
    };
    return source;
}

// Runs body in a child process; answers how it ended (waitpid's status).
int inChild(const std::function<void()> &body)
{
    // The child works on a copy of the process: the signal handlers that body installs and the
    // signal it raises leave the test program untouched.
    const pid_t child = fork();
    if (child == 0) {
        // An exception that left this function in the child would unwind into a second copy of the
        // test run, so it ends here. The child then exits with 0, which the callers' WIFSIGNALED
        // check reports as a failure.
        try {
            body();
        } catch (...) {
        }
        // Ends the child without running destructors or exit handlers. The child's copy of the
        // caller's QTemporaryDir would otherwise delete the folder that the parent is about to
        // inspect.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Answers a marker text instead of an empty array when the file does not open, so that a lost file
// is not mistaken for an empty one in a comparison.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no se lee)");
}

// A sheet of every kind of cell.
Sheet mixedSheet()
{
    Sheet sheet;
    sheet.name = QStringLiteral("Casos");
    sheet.header = QStringList { "ID", "Carátula, \"nombre\"", "Fecha", "Year", "Porcentaje" };
    // A cell is built from its text, and a typed value may be added below. The CSV test expects
    // the text, the workbook test the value: the third cell is "03-02-2001" in one and day 36925
    // in the other.
    QVector<SheetCell> first { SheetCell("C-1"), SheetCell("Niños \"de la calle\",\r\nGuatemala"),
        SheetCell("03-02-2001"), SheetCell("2001"), SheetCell("12.5") };
    first[2].value = QDate(2001, 2, 3);
    // No number format is given here, and xlsxCells expects "General" for it; a year must not come
    // out as a decimal or with a thousands separator.
    first[3].value = 2001.0;
    first[4].value = 12.5;
    first[4].numberFormat = "0.0#";
    // A day before the workbooks' calendar stays text; an empty text leaves the cell empty.
    QVector<SheetCell> second { SheetCell("OC-2"), SheetCell("Straße 😀\nsegunda línea"),
        SheetCell("01-01-1850"), SheetCell(""), SheetCell("100.0") };
    second[2].value = QDate(1850, 1, 1);
    second[4].value = 100.0;
    second[4].numberFormat = "0.0#";
    sheet.rows << first << second;
    return sheet;
}

} // namespace

// Runs the checks of the tabular writers under Qt Test, which calls the private slots as tests and
// feeds a slot from the one of the same name ending in _data. The tests share no members: those
// that write files make temporary folders of their own, so they can run alone or in any order. The
// usual path is to build a sheet, write it, read the file back with the fixture's readers and
// compare both the contents and what is left in the folder. Tests about signals do the writing in
// a child process.
class TestTabularFile : public QObject {
    Q_OBJECT
private slots:
    void csvQuoting_data();
    void csvQuoting();
    void csvFileReadsBack();
    void xlsxCells();
    void xlsxTextTooLongForACell();
    void xlsxKeepsEveryText_data();
    void xlsxKeepsEveryText();
    void xlsxDatesFrom1901_data();
    void xlsxDatesFrom1901();
    void failedWriteLeavesNoPartialFile_data();
    void failedWriteLeavesNoPartialFile();
    void writeReplacesAnEarlierFile();
    void politeStopLeavesNothing_data();
    void politeStopLeavesNothing();
    void stopRemovesWhatIsRemembered();
    void composingCannotBeRedirected_data();
    void composingCannotBeRedirected();
    void workbookCarriesItsProvenance();
    void dataPackageIsReadByFrictionless();
    void fileDigestIsTheFilesSha256();
};

void TestTabularFile::csvQuoting_data()
{
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList { "a", "b" } << "a,b\r\n";
    QTest::newRow("comma") << QStringList { "5, 25", "x" } << "\"5, 25\",x\r\n";
    // The field is wrapped in quotes and its own quotes are doubled. The three at the end are the
    // doubled quote after caso and the one that closes the field.
    QTest::newRow("quote") << QStringList { "el \"caso\"" } << "\"el \"\"caso\"\"\"\r\n";
    QTest::newRow("line feed") << QStringList { "a\nb" } << "\"a\nb\"\r\n";
    QTest::newRow("carriage return") << QStringList { "a\rb" } << "\"a\rb\"\r\n";
    QTest::newRow("tab and semicolon stay bare") << QStringList { "a\tb;c" } << "a\tb;c\r\n";
    QTest::newRow("non-ASCII") << QStringList { "Perú", "😀" } << "Perú,😀\r\n";
    QTest::newRow("empty fields") << QStringList { "", "x", "" } << ",x,\r\n";
    // Left bare, this record would be a blank line, which a reader may skip or take for no record
    // at all; the pair of quotes keeps it a record of one field.
    QTest::newRow("one empty field") << QStringList { "" } << "\"\"\r\n";
}

void TestTabularFile::csvQuoting()
{
    QFETCH(QStringList, record);
    QFETCH(QString, line);
    QCOMPARE(csvText({ record }), line);
    // Parses the expected line, which equals what csvText gave, as the comparison above ends the
    // test when it fails. Writer and reader are thus checked against the same literal.
    const auto back = fixture::parseDelimited(line, QLatin1Char(','));
    QVERIFY(back);
    QCOMPARE(*back, QVector<QStringList> { record });
}

void TestTabularFile::csvFileReadsBack()
{
    const Sheet sheet = mixedSheet();
    const QByteArray bytes = fixture::fileOf(sheet, TabularFormat::Csv);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const auto back = fixture::parseDelimited(bomless(bytes), QLatin1Char(','));
    QVERIFY(back);
    // The header and two records. The line breaks inside the quoted cells, CR LF in one and LF in
    // the other, must not start new records.
    QCOMPARE(back->size(), 3);
    QCOMPARE(back->at(0), sheet.header);
    // Every cell as its text: the date as shown, the numbers as written.
    for (int r = 0; r < sheet.rows.size(); ++r) {
        for (int c = 0; c < sheet.header.size(); ++c)
            QCOMPARE(back->at(r + 1).at(c), sheet.rows.at(r).at(c).text);
    }
}

void TestTabularFile::xlsxCells()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hoja.xlsx");
    writeSheet(path, TabularFormat::Xlsx, mixedSheet());
    const auto sheet = fixture::readXlsx(path);
    QVERIFY(sheet);
    QCOMPARE(sheet->rows.size(), 3);
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(sheet->rows[0][c].value, mixedSheet().header.at(c));
        QVERIFY(sheet->rows[0][c].bold);
    }
    // One row is split off and frozen, and the scrolling part starts at A2, so the header stays in
    // view.
    QVERIFY(
        sheet->sheetXml.contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
                                 "state=\"frozen\"/>"));
    const auto &first = sheet->rows[1];
    QCOMPARE(first[1].value, QStringLiteral("Niños \"de la calle\",\r\nGuatemala"));
    QVERIFY(!first[1].number);
    // 3 February 2001 is day 36925 of the workbooks' calendar.
    QVERIFY(first[2].number);
    // The serial follows from 1 January 1901 being 367: a century later, with 25 leap days, is 367
    // + 36525 = 36892 for 1 January 2001, and 33 days more give 36925.
    QCOMPARE(first[2].value, QStringLiteral("36925"));
    QCOMPARE(first[2].numberFormat, QStringLiteral("dd-mm-yyyy"));
    QVERIFY(first[3].number);
    QCOMPARE(first[3].value, QStringLiteral("2001"));
    QCOMPARE(first[3].numberFormat, QStringLiteral("General"));
    QVERIFY(first[4].number);
    // Compared as a number, since the file may spell 12.5 in more than one way.
    QCOMPARE(first[4].value.toDouble(), 12.5);
    QCOMPARE(first[4].numberFormat, QStringLiteral("0.0#"));
    const auto &second = sheet->rows[2];
    QCOMPARE(second[1].value, QStringLiteral("Straße 😀\nsegunda línea"));
    QVERIFY(!second[2].number);
    QCOMPARE(second[2].value, QStringLiteral("01-01-1850"));
    QVERIFY(second[3].value.isEmpty());
    // Each column has a width of its own.
    QCOMPARE(sheet->sheetXml.count("customWidth=\"1\""), 5);
}

void TestTabularFile::xlsxTextTooLongForACell()
{
    Sheet sheet;
    sheet.header = QStringList { "Hechos" };
    // 40000 characters against the 32 767 that a workbook's cell can hold.
    sheet.rows << QVector<SheetCell> { SheetCell(QString(40000, QLatin1Char('x'))) };
    QTemporaryDir dir;
    try {
        writeSheet(dir.filePath("largo.xlsx"), TabularFormat::Xlsx, sheet);
        // QFAIL returns from the test, so the checks after the handler run only when the write was
        // refused.
        QFAIL("a text longer than a cell holds was written");
    } catch (const FileWriteError &e) {
        const QString reason = QString::fromUtf8(e.what());
        // The message counts from 1 and includes the header, so the first data row is "fila 2".
        QVERIFY2(
            reason.contains("fila 2, columna 1") && reason.contains("32 767"), qPrintable(reason));
    }
    QCOMPARE(entries(dir.path()), QStringList());
    // CSV keeps it whole.
    writeSheet(dir.filePath("largo.csv"), TabularFormat::Csv, sheet);
    // The byte order mark takes 3 bytes, "Hechos" with its CR LF takes 8, and the 40000 letters
    // with their CR LF take 40002; nothing is quoted or cut.
    QCOMPARE(QFileInfo(dir.filePath("largo.csv")).size(), qint64(3 + 8 + 40002));
}

void TestTabularFile::xlsxKeepsEveryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // empty: the workbook reads back the text exactly
    const QString face = QStringLiteral("😀"); // two UTF-16 units
    // In a workbook's text, _xHHHH_ stands for the character with that code, so a raw "_x0041_"
    // would be read back as "A". The writer has to escape what merely looks like an escape, and
    // leave alone what does not, such as "x0041_" without its first underscore.
    QTest::newRow("text that looks like an escape")
        << QStringLiteral("_x0041_ y _x00E9_, x0041_ y __x0042__") << "";
    QTest::newRow("a lower-case escape look-alike") << QStringLiteral("_x00e9_ y _x00fF_") << "";
    // A reader may swallow this character as a byte order mark when it comes first in a text.
    QTest::newRow("a leading U+FEFF") << QString(QChar(0xFEFF)) + QStringLiteral("Perú") << "";
    QTest::newRow("a control character") << QStringLiteral("a\x01b\tc") << "";
    // Characters that XML 1.0 cannot hold: a sheet with them raw is not well formed.
    QTest::newRow("every C0 control but NUL")
        << QStringLiteral("\x01\x08\x0B\x0C\x0E\x1F\t\n\r") << "";
    QTest::newRow("U+FFFE and U+FFFF")
        << QString(QChar(0xFFFE)) + QStringLiteral("a") + QChar(0xFFFF) << "";
    // The surrogates D800, DC00 and DBFF stand alone, while the emoji between the last two is a
    // proper pair: the writer must tell them apart even when they touch.
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + QStringLiteral("b") + QChar(0xDC00)
            + face + QChar(0xDBFF) << "";
    // The limit counts UTF-16 units, not characters: 16383 pairs and one letter make 32767, which
    // just fits.
    QTest::newRow("astral characters at the limit") << face.repeated(16383) + "x"
                                                    << "";
    // 16384 pairs make 32768 units, one more than fits, though they are far fewer characters than
    // the limit.
    QTest::newRow("astral characters past the limit") << face.repeated(16384) << "32 767";
    QTest::newRow("a NUL") << QStringLiteral("antes") + QChar(0) + QStringLiteral("después")
                           << "carácter nulo";
}

// A workbook keeps every text of a cell exactly, as a spreadsheet reads it back, or the export is
// refused naming the cell; CSV keeps every text.
void TestTabularFile::xlsxKeepsEveryText()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    Sheet sheet;
    sheet.header = QStringList { "ID", "Hechos" };
    // The text sits in the second cell of the first data row, which is why a refusal must name
    // "fila 2, columna 2".
    sheet.rows << QVector<SheetCell> { SheetCell("C-1"), SheetCell(text) };
    QTemporaryDir dir;
    const QString path = dir.filePath("hoja.xlsx");
    try {
        writeSheet(path, TabularFormat::Xlsx, sheet);
        QVERIFY2(refusal.isEmpty(), "the workbook was written");
        const auto back = fixture::readXlsx(path);
        QVERIFY(back);
        QCOMPARE(back->rows.at(1).at(1).value, text);
    } catch (const FileWriteError &e) {
        const QString reason = QString::fromUtf8(e.what());
        // Fails also when a text that should have been kept is refused, because refusal is then
        // empty.
        QVERIFY2(
            !refusal.isEmpty() && reason.contains(refusal) && reason.contains("fila 2, columna 2"),
            qPrintable(reason));
        QCOMPARE(entries(dir.path()), QStringList());
    }
    for (int i = 0; i < text.size(); ++i) {
        // A high surrogate needs a low one right after it, a low one needs a high one right before
        // it, and any other unit passes. For the emoji alone, unit 0 passes by looking ahead and
        // unit 1 by looking back; the row "lone surrogates" stops at unit 0, since "b" follows
        // D800.
        const bool paired = text.at(i).isHighSurrogate()
            ? i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            : !text.at(i).isLowSurrogate() || (i > 0 && text.at(i - 1).isHighSurrogate());
        if (!paired)
            return; // UTF-8 has no form for a lone surrogate: CSV cannot keep it
    }
    // Reached by the texts that the workbook refused as well: the one of 32768 units and the one
    // with a NUL must both come back whole from CSV.
    const QByteArray bytes = fixture::fileOf(sheet, TabularFormat::Csv);
    // Decoded with its length: the toolkit's QByteArray overload stops at a NUL.
    const auto csv = fixture::parseDelimited(
        QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3), QLatin1Char(','));
    QVERIFY(csv);
    QCOMPARE(csv->at(1).at(1), text);
}

void TestTabularFile::xlsxDatesFrom1901_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("stored"); // the serial number of a date, or the text kept
    QTest::newRow("1900-01-15 stays text") << QDate(1900, 1, 15) << "15-01-1900";
    QTest::newRow("1900-12-31 stays text") << QDate(1900, 12, 31) << "31-12-1900";
    // The calendar starts with 1 January 1900 as day 1 and gives that year 366 days, so 31
    // December 1900 would be 366 and the next day is 367.
    QTest::newRow("1901-01-01 is a date") << QDate(1901, 1, 1) << "367";
}

// A workbook counts 1900 wrongly (it has a 29 February): its days are dates from 1901 on only.
void TestTabularFile::xlsxDatesFrom1901()
{
    QFETCH(QDate, day);
    QFETCH(QString, stored);
    Sheet sheet;
    sheet.header = QStringList { "Fecha" };
    SheetCell cell(day.toString(QStringLiteral("dd-MM-yyyy")));
    cell.value = day;
    sheet.rows << QVector<SheetCell> { cell };
    QTemporaryDir dir;
    writeSheet(dir.filePath("fechas.xlsx"), TabularFormat::Xlsx, sheet);
    const auto back = fixture::readXlsx(dir.filePath("fechas.xlsx"));
    QVERIFY(back);
    QCOMPARE(back->rows.at(1).at(0).value, stored);
    // A kept text such as "31-12-1900" has hyphens and a serial number has none, so the expected
    // value also tells which type the cell must have.
    QCOMPARE(back->rows.at(1).at(0).number, !stored.contains('-'));
}

void TestTabularFile::failedWriteLeavesNoPartialFile_data()
{
    QTest::addColumn<QString>("target"); // inside the temporary folder
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "falta/casos.csv" << int(TabularFormat::Csv) << "la carpeta";
    // The test makes a folder called "anterior" in each run; here it is the target itself.
    QTest::newRow("a folder of that name")
        << "anterior" << int(TabularFormat::Xlsx) << "es una carpeta";
    QTest::newRow("disk full, csv")
        << "casos.csv" << int(TabularFormat::Csv) << "puede que el disco esté lleno";
    QTest::newRow("disk full, xlsx")
        << "casos.xlsx" << int(TabularFormat::Xlsx) << "puede que el disco esté lleno";
}

void TestTabularFile::failedWriteLeavesNoPartialFile()
{
    QFETCH(QString, target);
    QFETCH(int, format);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("anterior"));
    const QString path = dir.filePath(target);
    // An earlier file of the same name, which a failed write must leave as it was.
    const QByteArray earlier = "datos anteriores\r\n";
    // Only the rows for a full disk get an earlier file: in the others the target's folder is
    // missing or the target is a folder, so none could be created.
    if (!target.contains('/') && target != "anterior") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    const QStringList before = entries(dir.path());

    Sheet sheet = mixedSheet();
    // Enough rows that the file outgrows the limit, whatever its format compresses.
    for (int i = 0; i < 3000; ++i)
        sheet.rows << QVector<SheetCell> { SheetCell(QStringLiteral("C-%1").arg(i)),
            SheetCell(QUuid::createUuid().toString() + QUuid::createUuid().toString()) };
    // The bytes are composed before the limit is set, so the failure comes from
    // writeFileAtomically and not from composing them.
    const QByteArray bytes = TabularFormat(format) == TabularFormat::Csv
        ? fixture::fileOf(sheet, TabularFormat::Csv)
        : fixture::fileOf(sheet, TabularFormat::Xlsx);
    // Well above the 20000 bytes allowed below. Random identifiers compress poorly, which keeps
    // the workbook large too.
    QVERIFY(bytes.size() > 50000);
    try {
        const bool full = reason.contains("lleno");
        // Declared inside the try block, so unwinding restores the old limit before the handler
        // runs; the checks that follow work without it.
        std::optional<FileSizeLimit> limit;
        if (full)
            limit.emplace(20000);
        writeFileAtomically(path, bytes);
        QFAIL("the write did not fail");
    } catch (const FileWriteError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
    }
    QCOMPARE(entries(dir.path()), before);
    // True only for the rows with an earlier file: "anterior" is listed but is no file, and the
    // missing folder's casos.csv is not listed.
    if (before.contains(QFileInfo(path).fileName()) && QFileInfo(path).isFile()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
    }
}

void TestTabularFile::writeReplacesAnEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("casos.csv");
    writeFileAtomically(path, "primero");
    writeFileAtomically(path, "segundo");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("segundo"));
    // The list includes hidden names, so this also shows that neither write left a temporary file
    // behind.
    QCOMPARE(entries(dir.path()), QStringList { "casos.csv" });
}

void TestTabularFile::politeStopLeavesNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("signal");
    // Two formats by three signals make six rows. The format travels as an int, the type of its
    // column, and is cast back in the test.
    for (const auto &[name, format] :
        { std::pair { "xlsx", TabularFormat::Xlsx }, std::pair { "csv", TabularFormat::Csv } }) {
        QTest::addRow("%s, SIGTERM", name) << int(format) << SIGTERM;
        QTest::addRow("%s, SIGINT", name) << int(format) << SIGINT;
        QTest::addRow("%s, SIGHUP", name) << int(format) << SIGHUP;
    }
}

// A polite stop in the middle of an export leaves the folder as it was (the earlier file kept,
// nothing of the new one) and ends the application as the signal asks.
void TestTabularFile::politeStopLeavesNothing()
{
    QFETCH(int, format);
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString path
        = dir.filePath(format == int(TabularFormat::Xlsx) ? "casos.xlsx" : "casos.csv");
    writeFileAtomically(path, "anterior");
    const QStringList before = entries(dir.path());
    // The cleanup is installed in the child alone. The signal is raised from row 2000 of 8000,
    // while the export is still asking for rows.
    const int status = inChild([&] {
        installStopCleanup();
        writeRows(path, TabularFormat(format), rowsWithHook(2000, [signal] { raise(signal); }));
    });
    QVERIFY2(WIFSIGNALED(status), "the stop did not end the process");
    // The process must die of the signal itself, not exit with a code after cleaning up, so that
    // whoever started it can see why it ended.
    QCOMPARE(WTERMSIG(status), signal);
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(contentOf(path), QByteArray("anterior"));
}

// Where a file being composed has a name (a system without files without names), a stop removes
// it and the folder that holds it.
void TestTabularFile::stopRemovesWhatIsRemembered()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(".voranzev-prueba");
    QVERIFY(QDir().mkdir(folder));
    const QString file = folder + "/libro.xlsx";
    writeFileAtomically(file, "a medias");
    const QString kept = dir.filePath("ajeno.txt");
    writeFileAtomically(kept, "no es nuestro");
    const int status = inChild([&] {
        installStopCleanup();
        // The second argument marks a folder. It is remembered before the file inside it, and the
        // final check wants both gone.
        rememberTemporary(folder, true);
        const int place = rememberTemporary(file);
        // Remembered and then forgotten: this file must outlive the stop, as a finished export
        // must.
        const int forgotten = rememberTemporary(kept);
        forgetTemporary(forgotten);
        // A negative place means that the file was not remembered. The child then ends normally
        // and the WIFSIGNALED check fails, instead of the test passing without having tried the
        // cleanup.
        if (place >= 0)
            raise(SIGTERM);
    });
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGTERM);
    QCOMPARE(entries(dir.path()), QStringList { "ajeno.txt" });
}

void TestTabularFile::composingCannotBeRedirected_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("xlsx") << int(TabularFormat::Xlsx);
    QTest::newRow("csv") << int(TabularFormat::Csv);
}

// While an export is composed, whatever another user of a shared folder does there (here: any
// new file replaced by a link to a file of theirs) neither redirects the writing nor spoils the
// export; a folder of the export's own is closed to everyone else.
void TestTabularFile::composingCannotBeRedirected()
{
    QFETCH(int, format);
    QTemporaryDir shared;
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("ajeno.txt");
    writeFileAtomically(victim, "no es nuestro");
    const QString path
        = shared.filePath(format == int(TabularFormat::Xlsx) ? "casos.xlsx" : "casos.csv");
    const QStringList before = entries(shared.path());
    QStringList seen;
    // The hook captures by reference, which holds because writeRows uses it while these locals are
    // alive. If the file being composed has no name in the folder, the loop finds nothing and seen
    // stays empty.
    writeRows(path, TabularFormat(format), rowsWithHook(2000, [&] {
        for (const QString &name : entries(shared.path())) {
            if (before.contains(name))
                continue;
            seen << name;
            const QFileInfo info(shared.filePath(name));
            if (info.isDir()) {
                // Qt reports the current user's rights beside the owner's, so the user bits are
                // masked off first. What is left must be exactly the owner's three: any group or
                // other bit fails. QCOMPARE returns from the hook alone here, but the failure
                // still counts for the test.
                QCOMPARE(
                    info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            } else {
                // From here on the name leads to the other file. A writer that opened its file
                // again by name would overwrite it, which the comparison after the export would
                // show.
                QFile::remove(info.filePath());
                QFile::link(victim, info.filePath());
            }
        }
    }));
    QCOMPARE(contentOf(victim), QByteArray("no es nuestro"));
    // The export itself must be whole: the workbook opens, or the CSV holds the last of the 8000
    // rows, number 7999.
    if (format == int(TabularFormat::Xlsx))
        QVERIFY(fixture::readXlsx(path));
    else
        QVERIFY(contentOf(path).contains("hechos del caso 7999"));
    QVERIFY2(entries(shared.path()) == QStringList { QFileInfo(path).fileName() },
        qPrintable(entries(shared.path()).join(", ") + " (seen: " + seen.join(", ") + ")"));
}

namespace {

// The provenance of a small result, its database a file of the given bytes.
Provenance someProvenance(const QString &database)
{
    Provenance p;
    p.content = QStringLiteral("Casos");
    p.application = QStringLiteral("voranzev 1.0c");
    p.databaseName = QFileInfo(database).fileName();
    p.databaseSize = QFileInfo(database).size();
    // A fixed time, not the file's own, so that the text expected in the workbook does not change
    // from run to run.
    p.databaseModified = QDateTime(QDate(2024, 5, 1), QTime(10, 30, 0), Qt::UTC);
    // The digest is computed from the file at this path, so callers write the file before they ask
    // for a provenance.
    p.databaseDigest = std::make_shared<const FileDigest>(database);
    // The counts are free values, not derived from the sheets in the tests; finding 397 in the
    // output shows that it was carried over, not recounted.
    p.totalCases = 397;
    p.resultCases = 2;
    p.searchWords = QStringLiteral("País: Perú · Texto: «dignidad»");
    p.searchJson
        = QStringLiteral(R"({"formato":"voranzev-busqueda","version":3,"texto":"dignidad"})");
    p.order = QStringLiteral("el de la tabla «principal» de la base de datos");
    p.written = QDateTime(QDate(2024, 6, 2), QTime(8, 0, 5), Qt::UTC);
    return p;
}

} // namespace

// A workbook's second sheet says where its rows came from; a CSV file stays the rows alone.
void TestTabularFile::workbookCarriesItsProvenance()
{
    QTemporaryDir dir;
    // The length is given because the literal holds a NUL: 15 characters, the NUL and 11 more are
    // 27. Without it the array would end at the NUL.
    const QByteArray databaseBytes = QByteArray("SQLite format 3\0 not really", 27);
    fixture::Workspace ws;
    ws.writeFile("base.db", databaseBytes);
    const Provenance p = someProvenance(ws.path("base.db"));
    Sheet sheet;
    sheet.name = QStringLiteral("Casos");
    sheet.header = QStringList { "ID", "Carátula" };
    sheet.rows
        = { { SheetCell("C-1"), SheetCell("Caso A") }, { SheetCell("C-2"), SheetCell("Caso B") } };
    SheetSource source = sourceOf(sheet);
    // The second sheet comes from a function, which holds its own copy of the provenance.
    source.appendix = [p] { return provenance::sheet(p); };

    const QString xlsx = dir.filePath("casos.xlsx");
    writeRows(xlsx, TabularFormat::Xlsx, source);
    const std::optional<fixture::XlsxSheet> cases = fixture::readXlsx(xlsx);
    QVERIFY(cases);
    QCOMPARE(cases->rows.size(), 3);
    const std::optional<fixture::XlsxSheet> origin = fixture::readXlsxSheet(xlsx, "Procedencia");
    QVERIFY(origin);
    QStringList lines;
    for (const QVector<fixture::XlsxCell> &row : origin->rows)
        lines << row.value(0).value + " = " + row.value(1).value;
    // The order of the lines is checked as well as their content, with the header "Dato = Valor"
    // first.
    QCOMPARE(lines,
        (QStringList { "Dato = Valor", "Contenido = Casos", "Aplicación = voranzev 1.0c",
            "Base de datos = base.db",
            "Tamaño de la base de datos (bytes) = " + QString::number(databaseBytes.size()),
            "Modificación de la base de datos (UTC) = 2024-05-01T10:30:00Z",
            "SHA-256 de la base de datos = " + fixture::sha256Of(databaseBytes),
            "Casos en la base de datos = 397", "Casos en el resultado = 2",
            "Búsqueda = País: Perú · Texto: «dignidad»",
            "Búsqueda guardada (JSON) = " + p.searchJson,
            "Orden = el de la tabla «principal» de la base de datos",
            "Fecha y hora de la exportación (UTC) = 2024-06-02T08:00:05Z" }));
    // Row 0 is the header, so row 7 is the number of cases in the database, 397.
    QVERIFY(origin->rows.at(7).at(1).number); // counts are numbers

    const QString csv = dir.filePath("casos.csv");
    writeRows(csv, TabularFormat::Csv, source);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The source still has its appendix, yet the bytes equal those of the bare sheet.
    QCOMPARE(file.readAll(), fixture::fileOf(sheet, TabularFormat::Csv));
}

// The package's descriptor passes the Data Package profile, and the Frictionless library reads
// the table typed as the descriptor says: dates as dates, years as integers.
void TestTabularFile::dataPackageIsReadByFrictionless()
{
    fixture::Workspace ws;
    ws.writeFile("base.db", "bytes of a database");
    const Provenance p = someProvenance(ws.path("base.db"));
    Sheet sheet;
    sheet.name = QStringLiteral("Casos");
    sheet.header = QStringList { "ID", "Carátula", "Fecha", "Year" };
    sheet.rows = { { SheetCell("C-4"), SheetCell("Caso \"A\", Perú\nFondo"),
                       SheetCell("29-07-1988"), SheetCell("1988") },
        { SheetCell("OC-5"), SheetCell(""), SheetCell(""), SheetCell("") } };
    // One field per column, in the header's order: name, type and format. The date's format
    // matches the cells as written, day first, as in 29-07-1988.
    const QVector<datapackage::Field> fields { { "ID", "string", "" }, { "Carátula", "string", "" },
        { "Fecha", "date", "%d-%m-%Y" }, { "Year", "integer", "" } };
    QTemporaryDir dir;
    datapackage::write(dir.path(), sourceOf(sheet), fields, p);
    QCOMPARE(entries(dir.path()), (QStringList { "casos.csv", "datapackage.json" }));

    QFile data(dir.filePath("casos.csv"));
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QByteArray csv = data.readAll();
    QVERIFY(!csv.startsWith("\xEF\xBB\xBF")); // the descriptor says the encoding
    QFile described(dir.filePath("datapackage.json"));
    QVERIFY(described.open(QIODevice::ReadOnly));
    const QJsonObject descriptor = QJsonDocument::fromJson(described.readAll()).object();
    const QJsonObject resource = descriptor.value("resources").toArray().at(0).toObject();
    // Size and digest describe the file as it lies on disk, so a change to the CSV after the
    // descriptor is written would break both checks.
    QCOMPARE(resource.value("bytes").toInt(), csv.size());
    QCOMPARE(resource.value("hash").toString(), "sha256:" + fixture::sha256Of(csv));
    const QJsonObject origin = descriptor.value("procedencia").toObject();
    QCOMPARE(origin.value("baseDeDatos").toObject().value("sha256").toString(),
        fixture::sha256Of("bytes of a database"));
    QCOMPARE(origin.value("busquedaGuardada").toObject().value("texto").toString(), "dignidad");
    QCOMPARE(origin.value("casosEnElResultado").toInt(), 2);

    const fixture::ClientRun run
        = fixture::runNodeClient("check-datapackage.js", { dir.filePath("datapackage.json") });
    // Without the outside tools the rest is skipped, not failed; the checks of the files and the
    // descriptor above have already run.
    if (!run.missing.isEmpty())
        QSKIP(qPrintable(run.missing));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject read = QJsonDocument::fromJson(run.out).object();
    QVERIFY2(read.value("valid").toBool(), run.out.constData());
    QCOMPARE(read.value("profile").toString(), "tabular-data package");
    const QJsonObject casos = read.value("resources").toArray().at(0).toObject();
    QVERIFY2(!casos.contains("readError"), run.out.constData());
    const QJsonArray rows = casos.value("rows").toArray();
    QCOMPARE(rows.size(), 2);
    const QJsonArray first = rows.at(0).toArray();
    QCOMPARE(first.at(1).toString(), QStringLiteral("Caso \"A\", Perú\nFondo"));
    // The cell 29-07-1988 comes back as a date in ISO order, which shows that the format in the
    // descriptor was applied.
    QCOMPARE(first.at(2).toObject().value("date").toString(), "1988-07-29");
    QCOMPARE(first.at(3).toInt(), 1988);
    QVERIFY(rows.at(1).toArray().at(2).isNull()); // an empty cell is a missing value

    // A text where the schema says date is caught by the reader: the check is real.
    Sheet wrong = sheet;
    // Fills the empty date of the second row with a day 32 of month 13, which no calendar has. The
    // package is then written over the first one, in the same folder.
    wrong.rows[1][2] = SheetCell("32-13-1988");
    datapackage::write(dir.path(), sourceOf(wrong), fields, p);
    const fixture::ClientRun refused
        = fixture::runNodeClient("check-datapackage.js", { dir.filePath("datapackage.json") });
    QVERIFY(QJsonDocument::fromJson(refused.out)
                .object()
                .value("resources")
                .toArray()
                .at(0)
                .toObject()
                .contains("readError"));
}

void TestTabularFile::fileDigestIsTheFilesSha256()
{
    fixture::Workspace ws;
    QByteArray bytes;
    // The numbers 0 to 299999 written one after another come to 1 688 890 bytes.
    for (int i = 0; i < 300000; ++i) // more than one block of the computation
        bytes += QByteArray::number(i);
    ws.writeFile("grande.db", bytes);
    const FileDigest digest(ws.path("grande.db"));
    // Waiting comes first: ready is checked once the result has been handed over, so the test does
    // not depend on how fast the digest is computed.
    QCOMPARE(digest.wait(), fixture::sha256Of(bytes));
    QVERIFY(digest.ready());
    // A file that cannot be read gives an empty digest, and waiting for it must still return.
    QCOMPARE(FileDigest(ws.path("no-existe.db")).wait(), QString());
}

QTEST_MAIN(TestTabularFile)
#include "tst_tabularfile.moc"
