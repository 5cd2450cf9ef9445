// The case table: loading, the date rule, the model's data and headers, load failures, and
// the list rules shared by every subsystem.
#include "data/casetable.h"
#include "data/database.h"
#include "data/diagnostics.h"
#include "data/listrules.h"
#include "data/tablemodel.h"
#include "data/textutil.h"
#include "data/tsv.h"
#include "data/yearspan.h"
#include "support/fixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <exception>
#include <stdexcept>

#include <ctime>

using namespace schema::col;
using fixture::makeRow;

// Runs expected values against the data layer, from a SQLite file on disk up to the text a user
// reads. Tests of loading write a small database into a temporary workspace, open it by its bare
// name and read it with loadCases, some of them handing the rows on to a TableModel; tests of
// searching build a CaseTable in memory instead. A slot ending in _data fills a table of named
// rows, and Qt Test then runs the slot of the same name once for each row, where QFETCH picks the
// values up by column name. Column types must be known to Qt's meta-type system, which is why
// std::exception_ptr is declared here.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestData : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name and runs the tests in the order declared. A _data slot
    // must keep the exact name of its test plus the suffix, or QFETCH finds no columns.
    void dateRule_data();
    void dateRule();
    void dateIgnoresLocalTimeZone();
    void modelAndHeaders();
    void nullAndEmptyTable();
    void loadFailures_data();
    void loadFailures();
    void extraColumnsWarn();
    void periodListRule_data();
    void periodListRule();
    void semicolonListRule_data();
    void semicolonListRule();
    void otherListRules_data();
    void otherListRules();
    void distinctItemsAndHelpers();
    void codePointOrderAndFolding();
    void tsvWriter();
    void validUtf8_data();
    void validUtf8();
    void containsUtf8_data();
    void containsUtf8();
    void foldingWithoutMarks();
    void searchWithoutMarks();
    void readingTimeLimit();
    void accentFreeTextMadeOnceForAllThreads();
    void scanFindsEveryRowAcrossItsRanges();
    void scansNarrowAndRememberAsTheUserTypes();
    void failuresSaidInSpanish_data();
    void failuresSaidInSpanish();
    void textsOfFilesQuotedHarmlessly_data();
    void textsOfFilesQuotedHarmlessly();
};

void TestData::dateRule_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("epoch") << qint64(0) << "01-01-1970";
    QTest::newRow("midnight UTC") << fixture::utcSeconds(1990, 3, 5, 0) << "05-03-1990";
    // A day has 86400 seconds, so midnight plus 86399 is 23:59:59 and must still show the same
    // day.
    QTest::newRow("last second of a day")
        << fixture::utcSeconds(2018, 12, 31, 0) + 86399 << "31-12-2018";
    QTest::newRow("leap day") << fixture::utcSeconds(2016, 2, 29, 23) << "29-02-2016";
    // One second before the epoch is 23:59:59 of the day before. Dividing -1 by 86400 with
    // truncation gives day 0 and would show 01-01-1970, so the day has to be rounded down.
    QTest::newRow("before the epoch") << qint64(-1) << "31-12-1969";
}

void TestData::dateRule()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, shown);
    QCOMPARE(formatDate(seconds), shown);
}

void TestData::dateIgnoresLocalTimeZone()
{
    // A decision stored at midnight UTC keeps its day for a reader west of UTC.
    const QByteArray oldTz = qgetenv("TZ");
    // The zone is west of UTC, so midnight UTC of 5 March is still the evening of 4 March there. A
    // conversion through local time would show 04-03-1990.
    qputenv("TZ", "America/Argentina/Buenos_Aires");
    // The C library keeps the zone it has already read, so tzset is needed after each change of
    // TZ.
    tzset();
    fixture::Workspace ws;
    auto row = makeRow(QStringLiteral("C-1"), 1990);
    row[Fecha] = fixture::utcSeconds(1990, 3, 5, 0);
    ws.writeCases({ row });
    Database db(QStringLiteral("basededatos.db"));
    const LoadedCases loaded = loadCases(db);
    // The zone belongs to the whole process and a failing QCOMPARE returns at once. It is
    // therefore put back before the comparison, or the tests that follow would run in the changed
    // zone.
    qputenv("TZ", oldTz);
    tzset();
    QCOMPARE(loaded.rows.at(0).text(Fecha), QStringLiteral("05-03-1990"));
}

void TestData::modelAndHeaders()
{
    // Declared before the Database, the workspace is destroyed after it, so the connection is
    // closed before the workspace goes.
    fixture::Workspace ws;
    auto a = makeRow(QStringLiteral("C-7"), 1995);
    a[Caratula] = QStringLiteral("Caso Uno");
    auto b = makeRow(QStringLiteral("OC-2"), 1982);
    ws.writeCases({ a, b });
    Database db(QStringLiteral("basededatos.db"));
    LoadedCases loaded = loadCases(db);
    // The rows and the ids are moved into the model, so loaded must not be read for them from here
    // on. Both are in the same order: row 1 of the model has id OC-2 in its cells and in its
    // vertical header.
    TableModel model(std::move(loaded.rows), std::move(loaded.ids));
    // The tester exercises the model as soon as it is built, checking indexes, parents and counts
    // for consistency, and reports a breach as a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 28);
    QCOMPARE(model.data(model.index(0, Caratula)), QVariant(QStringLiteral("Caso Uno")));
    // The type is checked apart from the value because toInt would also turn the string "1995"
    // into 1995.
    QCOMPARE(model.data(model.index(0, Year)).userType(), int(QMetaType::Int));
    QCOMPARE(model.data(model.index(0, Year)).toInt(), 1995);
    // This row was given no date of its own: 15 June of the year passed in comes from makeRow.
    QCOMPARE(model.data(model.index(1, Fecha)).toString(), QStringLiteral("15-06-1982"));
    QCOMPARE(model.row(1).text(ID), QStringLiteral("OC-2"));
    QCOMPARE(model.row(0).year, 1995);
    // Roles the model has nothing for must give an invalid QVariant, on which a view falls back to
    // its own behaviour. An empty but valid value could be taken as an answer, for instance as a
    // check state.
    for (int role : { int(Qt::ToolTipRole), int(Qt::EditRole), int(Qt::CheckStateRole),
             int(Qt::TextAlignmentRole) }) {
        QVERIFY(!model.data(model.index(0, Caratula), role).isValid());
        QVERIFY(!model.headerData(0, Qt::Horizontal, role).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical, role).isValid());
    }
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    QCOMPARE(model.headerData(10, Qt::Horizontal).toString(),
        QStringLiteral("Arts. 5.2, 6.2 u 11.1 CADH invocados"));
    QCOMPARE(
        model.headerData(27, Qt::Horizontal).toString(), QStringLiteral("Fórmulas Abreviadas"));
    // Sections run from 0 to 27, so 28 is the first one past the end and must give nothing instead
    // of reading beyond the names.
    QVERIFY(!model.headerData(28, Qt::Horizontal).isValid());
    // The vertical header shows the id of the case, not a row number. With two rows, section 2 is
    // already out of range.
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("OC-2"));
    QVERIFY(!model.headerData(2, Qt::Vertical).isValid());
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
}

void TestData::nullAndEmptyTable()
{
    fixture::Workspace ws;
    auto row = makeRow(QStringLiteral("C-1"), 2000);
    // An invalid QVariant stands for NULL in the database. The date is tried as well as a text
    // because a NULL taken for 0 would show as 01-01-1970.
    row[Hechos] = QVariant();
    row[Fecha] = QVariant();
    ws.writeCases({ row });
    {
        // The inner block ends this connection before writeCases replaces the file under the same
        // name.
        Database db(QStringLiteral("basededatos.db"));
        const LoadedCases loaded = loadCases(db);
        QCOMPARE(loaded.rows.at(0).text(Hechos), QString());
        QCOMPARE(loaded.rows.at(0).text(Fecha), QString());
    }
    ws.writeCases({});
    Database db(QStringLiteral("basededatos.db"));
    LoadedCases loaded = loadCases(db);
    TableModel model(std::move(loaded.rows), std::move(loaded.ids));
    QCOMPARE(model.rowCount(), 0);
    // A table with no cases reports no columns either, not the 28 of a table with rows.
    QCOMPARE(model.columnCount(), 0);
}

void TestData::loadFailures_data()
{
    // The number picks the branch of the switch in loadFailures that spoils the database; the text
    // is a part of the message expected, not the whole of it.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("missing file") << 0 << "no se encuentra la base de datos";
    QTest::newRow("not a database") << 1 << "el archivo no es una base de datos SQLite";
    QTest::newRow("no table principal") << 2 << "no such table: principal";
    QTest::newRow("fewer than 28 columns") << 3 << "tiene 27 columnas";
    QTest::newRow("year is text") << 4 << "la columna \"Year\"";
    QTest::newRow("date is text") << 5 << "la columna \"Fecha\"";
}

void TestData::loadFailures()
{
    QFETCH(int, kind);
    QFETCH(QString, diagnostic);
    fixture::Workspace ws;
    const QString path = ws.path(QStringLiteral("basededatos.db"));
    auto row = makeRow(QStringLiteral("C-1"), 2000);
    switch (kind) {
    case 1:
        // A SQLite file begins with a fixed signature, which a run of the letter x lacks.
        ws.writeFile(QStringLiteral("basededatos.db"), QByteArray(4096, 'x'));
        break;
    case 2:
        // Written with no columns, the file is a real database but holds no table, so the failure
        // comes from the query and not from the format.
        fixture::writeDatabase(path, {}, 0);
        break;
    case 3:
        fixture::writeDatabase(path, { row }, 27);
        break;
    case 4:
        // SQLite lets a text be stored in a column meant for numbers, so the loader has to check
        // the type of each value itself; the message must name the column.
        row[Year] = QStringLiteral("dos mil");
        ws.writeCases({ row });
        break;
    case 5:
        row[Fecha] = QStringLiteral("ayer");
        ws.writeCases({ row });
        break;
    default:
        break;
    }
    // Opening and loading are both inside the block, so the test holds whichever of the two
    // notices the fault. Only LoadError counts as the right failure; another type of exception
    // would escape and fail the test.
    try {
        Database db(QStringLiteral("basededatos.db"));
        loadCases(db);
        // QFAIL records the failure and returns from the function, so the check after the block is
        // not reached.
        QFAIL("loading should have failed");
    } catch (const LoadError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(diagnostic), e.what());
    }
    // SQLite creates a missing file when it is opened with its default flags, which would turn a
    // mistyped name into an empty database.
    if (kind == 0)
        QVERIFY(!QFile::exists(path)); // a missing database is never created
}

void TestData::extraColumnsWarn()
{
    fixture::Workspace ws;
    fixture::writeDatabase(
        ws.path(QStringLiteral("basededatos.db")), { makeRow(QStringLiteral("C-1"), 2000) }, 30);
    Database db(QStringLiteral("basededatos.db"));
    const LoadedCases loaded = loadCases(db);
    QCOMPARE(loaded.rows.size(), size_t(1));
    // Two columns beyond the 28 give one warning between them, not one each, and the case still
    // loads.
    QCOMPARE(loaded.warnings.size(), 1);
}

void TestData::periodListRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("one item, final period") << "Vida." << QStringList { "Vida" };
    QTest::newRow("no period, trimmed") << "  Vida " << QStringList { "Vida" };
    // An empty text gives one empty item, not an empty list. The semicolon rule below differs:
    // there the list is empty.
    QTest::newRow("empty") << "" << QStringList { "" };
    // Only a period that is the very last character is taken off. Here a space follows it, so the
    // period and the space act as a separator and leave an empty item behind.
    QTest::newRow("ends with period and space") << "Vida. " << QStringList { "Vida", "" };
    // The first space belongs to the separator; the second stays at the head of " Salud" and goes
    // when the item is trimmed.
    QTest::newRow("two spaces after period") << "Vida.  Salud." << QStringList { "Vida", "Salud" };
    // One period is taken off the end and the other stays in the item, since no space follows it
    // to make a separator.
    QTest::newRow("two final periods keep one") << "Vida.." << QStringList { "Vida." };
    QTest::newRow("no-break space trimmed")
        << QString::fromUtf8("Vida\u00a0.") << QStringList { "Vida" };
    QTest::newRow("item led by a no-break space")
        << QString::fromUtf8("Vida. \u00a0Salud.") << QStringList { "Vida", "Salud" };
    QTest::newRow("several") << "Vida. Integridad personal."
                             << QStringList { "Vida", "Integridad personal" };
}

void TestData::periodListRule()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(sanitizeListInfo(text), items);
}

void TestData::semicolonListRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("empty") << "" << QStringList {};
    QTest::newRow("one semicolon") << ";" << QStringList {};
    // Nothing stands between the two semicolons, and such a piece is dropped.
    QTest::newRow("two in a row") << "a;;b" << QStringList { "a", "b" };
    // The piece holds a space, so it is not empty when empty pieces are dropped; trimming empties
    // it afterwards. Trimming first would lose this item.
    QTest::newRow("only spaces") << "a; ;b" << QStringList { "a", "", "b" };
    // The final period is looked for before trimming: "a. " ends with a space and keeps it, while
    // "b." loses it.
    QTest::newRow("period then space keeps period") << "a. ;b." << QStringList { "a.", "b" };
    QTest::newRow("item led by a no-break space")
        << QString::fromUtf8("Fondo;\u00a0Costas") << QStringList { "Fondo", "Costas" };
    QTest::newRow("trailing semicolon")
        << " Fondo;Reparaciones y Costas;" << QStringList { "Fondo", "Reparaciones y Costas" };
}

void TestData::semicolonListRule()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(sanitizeListInfo2(text), items);
}

void TestData::otherListRules_data()
{
    using listrules::Rule;
    // The rule travels as an int, a type QTest can already store in a column, and otherListRules
    // casts it back.
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    const auto spaced = int(Rule::SpacedPeriods);
    QTest::newRow("spaced: final period") << spaced << "A. B." << QStringList { "A", "B" };
    // A space at the end without a period before it leaves no extra item, whereas "A.. " further
    // down does.
    QTest::newRow("spaced: no final period") << spaced << "A. B " << QStringList { "A", "B" };
    QTest::newRow("spaced: empty") << spaced << "" << QStringList { "" };
    // A period alone gives no items, unlike the empty text above, which gives one.
    QTest::newRow("spaced: a period alone") << spaced << "." << QStringList {};
    QTest::newRow("spaced: empty pieces dropped")
        << spaced << "A. . B." << QStringList { "A", "B" };
    QTest::newRow("spaced: blank pieces kept") << spaced << " . " << QStringList { "", "" };
    QTest::newRow("spaced: two periods") << spaced << "A.. " << QStringList { "A.", "" };
    const auto categories = int(Rule::Categories);
    // The text is cut at each period followed by a space, then each piece at its first period, so
    // "Otra.cosa" shrinks to "Otra".
    QTest::newRow("categories: up to the first period")
        << categories << "Valor. Calificación. Otra.cosa"
        << QStringList { "Valor", "Calificación", "Otra" };
    // There is no period followed by a space here, so the text is one piece, cut at its period;
    // the spaces around the letter are kept.
    QTest::newRow("categories: untrimmed") << categories << " a .b" << QStringList { " a " };
    const auto commas = int(Rule::CommaList);
    // The separator is a comma and a space together. "8 ,13" has no space after its comma and
    // stays whole, and the separator at the end leaves an empty item.
    QTest::newRow("commas: exact pieces")
        << commas << "5, 8 ,13, " << QStringList { "5", "8 ,13", "" };
    const auto cleaned = int(Rule::CleanedCommas);
    QTest::newRow("cleaned commas") << cleaned << "5., 8 , 13" << QStringList { "5", "8", "13" };
}

void TestData::otherListRules()
{
    QFETCH(int, rule);
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(listrules::items(text, static_cast<listrules::Rule>(rule)), items);
}

void TestData::distinctItemsAndHelpers()
{
    fixture::Workspace ws;
    auto a = makeRow(QStringLiteral("C-1"), 2000);
    a[TemaSecundario] = QStringLiteral("Vida. Integridad personal.");
    auto b = makeRow(QStringLiteral("C-2"), 2001);
    b[TemaSecundario] = QStringLiteral("Integridad personal");
    ws.writeCases({ a, b });
    Database db(QStringLiteral("basededatos.db"));
    LoadedCases loaded = loadCases(db);
    TableModel model(std::move(loaded.rows), std::move(loaded.ids));
    // "Integridad personal" appears once with a final period and once without, yet counts as one
    // item. The result comes back sorted, not in the order of the cases.
    QCOMPARE(createListofSeparatedFields(model.table().all(), TemaSecundario, u". "),
        (QStringList { "Integridad personal", "Vida" }));

    // The line feed and the tab are removed, not replaced by a space, so "b" and "c" join; the
    // carriage return stays as the line break.
    QCOMPARE(normalizeCopyData(QStringLiteral("a\r\nb\tc")), QStringLiteral("a\rbc"));

    std::map<int, int> full { { 1982, 1 }, { 2018, 2 } };
    // Only years outside the first and last given are added, within 1982 to 2018. This map reaches
    // both ends, so it keeps its two entries and the gap between them is not filled.
    padDict(1982, 2018, full);
    QCOMPARE(full.size(), size_t(2));
    std::map<int, int> single { { 1990, 3 } };
    // Adds 1982 to 1989 and 1991 to 2018, that is 8 and 28 years with a count of 0, which with
    // 1990 makes 37. The count already there is left alone.
    padDict(1990, 1990, single);
    QCOMPARE(single.size(), size_t(37));
    QCOMPARE(single.at(1990), 3);
    QCOMPARE(single.at(1982), 0);
    std::map<int, int> early { { 1975, 1 }, { 1976, 1 } };
    padDict(1975, 1976, early);
    QCOMPARE(early.begin()->first, 1975);
    // The years run on from 1982, not from the year after the last one given, so 1977 to 1981 stay
    // out.
    QVERIFY(!early.count(1977) && early.count(1982) && early.count(2018));
    // The year after the last is never formed at the limit of int (the sanitizer build checks).
    std::map<int, int> last { { INT_MAX, 1 } };
    padDict(INT_MAX, INT_MAX, last);
    // The 37 years from 1982 to 2018 all lie before the one given, which makes 38.
    QCOMPARE(last.size(), size_t(38));
    QCOMPARE(last.rbegin()->first, INT_MAX);
}

void TestData::codePointOrderAndFolding()
{
    // The last two symbols tell code point order from UTF-16 order: U+1F600 is stored as a
    // surrogate pair beginning with D83D, which compares below FB01, although its code point is
    // higher. The second "vida" must disappear.
    QStringList list { QStringLiteral("Úlcera"), QStringLiteral("vida"), QStringLiteral("Vida"),
        QStringLiteral("Ábaco"), QStringLiteral("vida"), QString::fromUtf8("\U0001F600"),
        QString::fromUtf8("\uFB01"), QStringLiteral("Z") };
    text::sortUniqueByCodePoint(list);
    QCOMPARE(list,
        (QStringList { QStringLiteral("Vida"), QStringLiteral("Z"), QStringLiteral("vida"),
            QStringLiteral("Ábaco"), QStringLiteral("Úlcera"), QString::fromUtf8("\uFB01"),
            QString::fromUtf8("\U0001F600") }));
    // Full case folding may lengthen a text: ß becomes two letters, so positions in the folded
    // text do not match those in the source.
    QCOMPARE(text::foldCase(QStringLiteral("Straße")), QStringLiteral("strasse"));
    QCOMPARE(text::foldCase(QStringLiteral("STRASSE")), QStringLiteral("strasse"));
    QCOMPARE(text::foldCase(QStringLiteral("PERÚ")), QStringLiteral("perú"));
    // The direct route to UTF-8 must give the same bytes as folding first and encoding after, for
    // a null string too.
    for (const QString &s : { QStringLiteral("PERÚ Ñandú ÀÖØÞ ×"), QStringLiteral("Straße µ"),
             QStringLiteral("ǅ ﬁ 😀"), QString() })
        QCOMPARE(text::foldCaseUtf8(s), text::foldCase(s).toUtf8());
    // Folding the bytes as they are read gives the same, eight ASCII bytes at a time included.
    for (const QString &s : { QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ@[`{ az09 PERÚ ÁÉÍ"),
             QStringLiteral("Straße µ ǅ ﬁ 😀 CASO"), QString() }) {
        const QByteArray utf8 = s.toUtf8();
        // The buffer starts with a letter to show that the function appends and does not overwrite
        // what is there.
        QByteArray folded("x");
        text::appendFoldedUtf8(folded, utf8.constData(), utf8.size());
        QCOMPARE(folded, "x" + text::foldCaseUtf8(s));
    }
}

void TestData::validUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII, longer than a word") << QByteArray("Los hechos del caso") << true;
    QTest::newRow("two, three and four bytes")
        << QByteArray("Per\xC3\xBA \xE2\x82\xAC \xF0\x9F\x98\x80") << true;
    QTest::newRow("stray continuation byte") << QByteArray("a\x80") << false;
    // C0 AF spells "/" in two bytes where one is enough; UTF-8 allows only the shortest form.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    // These bytes would decode to U+D800, half of a surrogate pair, which is not a character by
    // itself.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    // These bytes would decode to U+110000, one past the last code point.
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("truncated at the end") << QByteArray("Per\xC3") << false;
    // The three-byte lead E2 is followed by one continuation byte and then a letter, so the check
    // has to look at each byte and not just count the ones left.
    QTest::newRow("truncated before ASCII") << QByteArray("\xE2\x82x") << false;
    QTest::newRow("Latin-1 byte") << QByteArray("Per\xFA") << false;
}

// Loading counts a display-only text as malformed by this test, without decoding it.
void TestData::validUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(text::validUtf8(bytes.constData(), bytes.size()), valid);
    const QString decoded = QString::fromUtf8(bytes);
    // Qt puts U+FFFD where it meets malformed bytes, but a text may also hold that character
    // properly, as EF BF BD. The text is valid exactly when decoding added none beyond those
    // already in the bytes.
    QCOMPARE(valid, decoded.count(QChar::ReplacementCharacter) == bytes.count("\xEF\xBF\xBD"));
}

void TestData::tsvWriter()
{
    // A tab, a quote or a carriage return puts the field in quotes, with inner quotes doubled; a
    // plain space does not. The row of one empty field is written as two quotes, so that it
    // differs from the row with no fields, which is a blank line. The last row ends with a line
    // break too.
    const QVector<QStringList> rows { { "a", "b c" }, { "con\ttab", "con \"comillas\"" }, { "" },
        {}, { "x\ry" } };
    QCOMPARE(writeTsv(rows),
        QStringLiteral("a\tb c\r\n\"con\ttab\"\t\"con \"\"comillas\"\"\"\r\n"
                       "\"\"\r\n\r\n\"x\ry\"\r\n"));
}

void TestData::containsUtf8_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("haystack");
    const auto row = [](const char *name, const char *needle, const char *haystack) {
        QTest::newRow(name) << QString::fromUtf8(needle) << QString::fromUtf8(haystack);
    };
    // An empty needle is found in any text, as with QString::contains, which gives the expected
    // answers here.
    row("empty needle", "", "abc");
    row("empty haystack", "a", "");
    row("at start", "caso", "caso vs. perú");
    row("at end", "perú", "caso vs. perú");
    row("absent", "chile", "caso vs. perú");
    row("longer than haystack", "caso vs. perú.", "caso vs. perú");
    // The match starts at the fourth letter. After a failed try the search must move on by one
    // place, not past the letters it has already compared.
    row("repeated prefix", "aab", "aaaaab");
    row("near miss", "abcd", "abcabcabd");
    // "é" is C3 A9 and "©" C2 A9: a byte match must never start inside a character.
    row("shared trailing byte", "©", "é");
    row("partial character", "e", "é");
    row("astral characters", "😀x", "a😀😀x");
    row("one unit", "ú", "perú");
    row("match in the vector part", "vs. per",
        "caso de los pobladores de la sierra vs. perú, fondo");
    // A search that compares the first and last bytes of the needle over many positions at once
    // picks out "pyr", and must still check the middle.
    row("first and last bytes but not the middle", "pxr",
        "aaaaaaaaaaaaaaaaapyraaaaaaaaaaaaaaaaaaaaa");
    // The false start "doX" comes just before the real match in the final bytes, where a full
    // vector may no longer fit.
    row("match straddling the vector tail", "dos", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaadoX dos");
}

void TestData::containsUtf8()
{
    QFETCH(QString, needle);
    QFETCH(QString, haystack);
    // The haystack goes first and the needle second.
    QCOMPARE(text::containsUtf8(haystack.toUtf8(), needle.toUtf8()), haystack.contains(needle));
}

// The reference: Qt's own normalisation tables, not ICU's that the application uses.
static QString withoutMarksByQt(const QString &s)
{
    QString kept;
    // Decomposition parts é into e and U+0301, so the mark can be dropped by itself. The text goes
    // to UCS-4 because a category belongs to a whole code point, not to half of a surrogate pair.
    const QVector<uint> points
        = text::foldCase(s).normalized(QString::NormalizationForm_D).toUcs4();
    for (const uint c : points) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            kept += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    }
    // Recomposing joins again what decomposition split without any mark being involved, such as a
    // Hangul syllable.
    return kept.normalized(QString::NormalizationForm_C);
}

void TestData::foldingWithoutMarks()
{
    QCOMPARE(text::foldWithoutMarks(QStringLiteral("Acción PERÚ Ñandutí Güemes")),
        QStringLiteral("accion peru nanduti guemes"));
    // Letters that are not a base letter and a mark keep their shape; ß folds to two letters.
    QCOMPARE(text::foldWithoutMarks(QStringLiteral("ÆØÐÞ ß ª")), QStringLiteral("æøðþ ss ª"));
    // Marks already apart, and marks on letters beyond Latin-1, go as well.
    QCOMPARE(text::foldWithoutMarks(QString::fromUtf8("Perú Ǵ ŠKODA Ἀθῆναι")),
        QString::fromUtf8("peru g skoda αθηναι"));
    // Every character of Latin-1 and the Latin extensions, alone and in a text of its block (so
    // that the table of the fast path and the slow path both meet it), agrees with the reference;
    // the UTF-8 form is the same text.
    QString block;
    // The range ends at U+024F, the end of Latin Extended-B. U+007F, a control character, is left
    // out.
    for (char16_t u = 0x20; u < 0x250; ++u) {
        if (u == 0x7F)
            continue;
        const QString one(QChar { u });
        QCOMPARE(text::foldWithoutMarks(one), withoutMarksByQt(one));
        block += one;
        // 559 characters make eight blocks of 64 and a last one of 47; without the second
        // condition that last block would never be compared.
        if (block.size() == 64 || u == 0x24F) {
            QCOMPARE(text::foldWithoutMarks(block), withoutMarksByQt(block));
            QByteArray utf8("x");
            text::appendFoldedWithoutMarksUtf8(utf8, block);
            QCOMPARE(utf8, "x" + text::foldWithoutMarks(block).toUtf8());
            block.clear();
        }
    }
    for (const QString &s : { QStringLiteral("Perú"), QStringLiteral("Straße µ"),
             QStringLiteral("ǅ ﬁ 😀"), QString() }) {
        QByteArray utf8;
        text::appendFoldedWithoutMarksUtf8(utf8, s);
        QCOMPARE(utf8, text::foldWithoutMarks(s).toUtf8());
    }
}

void TestData::searchWithoutMarks()
{
    // The rows are built in memory, with only the title filled in, which leaves Hechos empty for
    // the check at the end.
    std::vector<CaseRow> rows(4);
    rows[0].cells[Caratula] = QStringLiteral("Caso Ramírez Vs. Perú");
    rows[1].cells[Caratula] = QStringLiteral("Caso Ramirez Vs. Peru");
    rows[2].cells[Caratula] = QStringLiteral("Acción de Ñandutí");
    rows[3].cells[Caratula] = QStringLiteral("Caso Vs. Per");
    const CaseTable table(std::move(rows));
    // The search takes a needle already folded and in UTF-8, so what is typed passes through the
    // same folding as the cells. The plain search further down needs foldCase instead.
    const auto search = [&](const char *typed) {
        return fixture::flagsOf(table.rowsContainingWithoutMarks(
            Caratula, text::foldWithoutMarks(QString::fromUtf8(typed)).toUtf8()));
    };
    QCOMPARE(search("peru"), (std::vector<bool> { true, true, false, false }));
    QCOMPARE(search("PERÚ"), (std::vector<bool> { true, true, false, false }));
    QCOMPARE(search("accion de nanduti"), (std::vector<bool> { false, false, true, false }));
    // No match runs from one case into the next.
    QCOMPARE(search("peruacc"), (std::vector<bool>(4, false)));
    // Nothing left once the marks are gone (a lone accent typed): every case, as for any text
    // that all cases contain.
    QCOMPARE(search("\u0301"), (std::vector<bool>(4, true)));
    QCOMPARE(fixture::flagsOf(table.rowsContainingWithoutMarks(Caratula, QByteArray())),
        std::vector<bool>(4, true));
    // The accents still count for the other search.
    QCOMPARE(fixture::flagsOf(
                 table.rowsContaining(Caratula, text::foldCase(QStringLiteral("peru")).toUtf8())),
        (std::vector<bool> { false, true, false, false }));
    // The same word is in three of the titles, but a search looks at its own column only.
    QCOMPARE(fixture::flagsOf(table.rowsContainingWithoutMarks(Hechos, "caso")),
        std::vector<bool>(4, false));
}

// No statement of a reading runs for ever, nor is one cut short: 30 seconds, and one more per
// 4 MB of the file.
void TestData::readingTimeLimit()
{
    fixture::Workspace ws;
    fixture::Row big = makeRow(QStringLiteral("C-1"), 2000);
    // 9 << 20 is 9,437,184 characters. Whole steps of 4 MB count, so a file a little over 9 MB
    // adds two seconds and the limit is 32.
    big[Hechos] = QString(9 << 20, QLatin1Char('x'));
    ws.writeCases({ makeRow(QStringLiteral("C-1"), 2000) });
    // The Database is a temporary and is destroyed at the end of the statement, before the file is
    // written again.
    QCOMPARE(Database(QStringLiteral("basededatos.db")).timeLimit(), std::chrono::seconds(30));
    ws.writeCases({ big });
    // Makes sure that the file is large enough to raise the limit by at least two seconds;
    // otherwise the next comparison could pass on the base value alone.
    QVERIFY(QFileInfo(QStringLiteral("basededatos.db")).size() >= (8 << 20));
    QCOMPARE(Database(QStringLiteral("basededatos.db")).timeLimit(),
        std::chrono::seconds(30 + QFileInfo(QStringLiteral("basededatos.db")).size() / (4 << 20)));
}

// The text without accents is made on first use, by whichever thread asks first (the analysis
// panel counts off the window's thread): every thread reads the same, whole text.
void TestData::accentFreeTextMadeOnceForAllThreads()
{
    std::vector<fixture::Row> rows;
    for (int i = 0; i < 40000; ++i) {
        fixture::Row row = makeRow(QStringLiteral("C-%1").arg(i), 2000);
        // Each third row, from row 0 on, has no match: 13334 of the 40000, which leaves the 26666
        // expected below.
        row[Caratula] = i % 3 ? QStringLiteral("Caso Pérez Vs. Perú") : QStringLiteral("Otro");
        rows.push_back(row);
    }
    const std::shared_ptr<const CaseTable> table = fixture::caseTableOf(rows);
    const QByteArray needle = text::foldWithoutMarks(QStringLiteral("peru")).toUtf8();
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    // Each thread writes to its own element and the vector keeps its size, so no lock is needed.
    // The counts are read only after the threads are joined.
    std::vector<size_t> found(4, 0);
    for (size_t t = 0; t < found.size(); ++t) {
        // The index is captured by value because the loop goes on changing t while the thread
        // runs.
        threads.emplace_back([&, t] {
            // The threads wait here so that they begin searching at nearly the same moment, which
            // makes it likely that several ask for the text before it is made.
            while (!go) { }
            found[t] = table->rowsContainingWithoutMarks(Caratula, needle).count();
        });
    }
    go = true;
    // All threads are joined before anything is compared: a failing QCOMPARE returns, and
    // destroying a std::thread not yet joined ends the program.
    for (std::thread &thread : threads)
        thread.join();
    for (size_t count : found)
        QCOMPARE(count, size_t(26666));
}

// A column is scanned in ranges of rows on every core: a match is found in the first and the
// last row of each range and beside its edges, and never runs from one range into the next.
void TestData::scanFindsEveryRowAcrossItsRanges()
{
    constexpr size_t kRows = 140000; // more than two ranges of 65 536 rows
    // With ranges of 65536 rows the edges lie at 65535/65536 and at 131071/131072; the last range
    // is shorter and ends at row 139999.
    const std::vector<size_t> hits { 0, 65535, 65536, 65537, 131071, 131072, kRows - 1 };
    std::vector<CaseRow> rows(kRows);
    for (size_t r = 0; r < kRows; ++r)
        rows[r].cells[Caratula] = QStringLiteral("pe");
    for (const size_t r : hits)
        rows[r].cells[Caratula] = QStringLiteral("Perú");
    rows[65535].cells[Caratula] = QStringLiteral("ru Perú"); // "pe" + "ru" across rows is none
    const CaseTable table(std::move(rows));
    std::vector<size_t> found;
    table.rowsContaining(Caratula, text::foldCase(QStringLiteral("perú")).toUtf8())
        .forEach([&found](size_t r) { found.push_back(r); });
    // The comparison includes the order, so forEach has to visit the rows in ascending order even
    // if the ranges finish in another.
    QCOMPARE(found, hits);
    QCOMPARE(table.rowsContaining(Caratula, "pe").count(), kRows);
    // Row 65534 ends in "pe" and row 65535 begins with "ru", so a scan that joined them would find
    // "er" in row 65534 as well and count eight instead of seven.
    QCOMPARE(table.rowsContaining(Caratula, "er").count(), hits.size());
}

void TestData::scansNarrowAndRememberAsTheUserTypes()
{
    // Typing, taking characters back and typing again, with and without accents: every result
    // is what a scan of every row finds, whatever the scans before it left behind.
    const QStringList captions { "pe", "Perú", "ru Perú", "Pérez", "PERU", "epe" };
    std::vector<CaseRow> rows(140000);
    // The captions repeat every six rows, so each one appears in every range. Neighbours matter
    // too: "pe" followed by "Perú" would hold "epe" if the rows were joined.
    for (size_t r = 0; r < rows.size(); ++r)
        rows[r].cells[Caratula] = captions[int(r * 7 % size_t(captions.size()))];
    const CaseTable table(std::move(rows));
    // The order is the point of the list. A longer text can be looked for among the rows found for
    // its beginning, but going from "pe" to "ru", or back to "per", must not stay confined to the
    // rows of the scan before.
    const QStringList typed { "p", "pe", "per", "perú", "per", "pe", "ru", "rú", "perú", "e", "ep",
        "epe", "pe", "p", "pérez" };
    // Both kinds of search use the same table, so what one remembers must not be taken for the
    // other: "per" finds "Pérez" only without accents.
    for (const bool withoutMarks : { false, true }) {
        for (const QString &text : typed) {
            const QString needle
                = withoutMarks ? text::foldWithoutMarks(text) : text::foldCase(text);
            std::vector<size_t> expected;
            for (const CaseRow &row : table.rows()) {
                const QString cell = row.text(Caratula);
                // The expected rows come from folding and searching each cell afresh, with nothing
                // remembered. row.number has to be the position of the row in the table, since it
                // is compared with the index forEach gives.
                if ((withoutMarks ? text::foldWithoutMarks(cell) : text::foldCase(cell))
                        .contains(needle))
                    expected.push_back(size_t(row.number));
            }
            std::vector<size_t> found;
            (withoutMarks ? table.rowsContainingWithoutMarks(Caratula, needle.toUtf8())
                          : table.rowsContaining(Caratula, needle.toUtf8()))
                .forEach([&found](size_t r) { found.push_back(r); });
            // The message names the typed text at which the two results part.
            QVERIFY2(found == expected, qPrintable(text));
        }
    }
}

void TestData::failuresSaidInSpanish_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("said");
    QTest::newRow("our own") << std::make_exception_ptr(
        Error(QStringLiteral("el disco está lleno")))
                             << "el disco está lleno";
    QTest::newRow("out of memory")
        << std::make_exception_ptr(std::bad_alloc()) << "no hay memoria suficiente";
    // The standard library throws length_error when a container is asked to grow beyond its
    // maximum size, so it is told as a lack of memory and its English text is left out.
    QTest::newRow("a container too large")
        << std::make_exception_ptr(std::length_error("vector::_M_realloc_insert"))
        << "no hay memoria suficiente";
    QTest::newRow("anything else") << std::make_exception_ptr(std::out_of_range("map::at"))
                                   << "fallo interno (detalle técnico: map::at)";
}

// What reaches the user of a failure is Spanish; the library's own English words at most as a
// detail.
void TestData::failuresSaidInSpanish()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, said);
    try {
        // Rethrowing brings back the exception with its real type, and catching it by reference
        // keeps that type, so messageOf can tell the kinds apart.
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        QCOMPARE(messageOf(e), said);
    }
}

void TestData::textsOfFilesQuotedHarmlessly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    const QString ellipsis(QChar(0x2026));
    const QString clef = QStringLiteral("𝄞"); // two UTF-16 units
    // Letters beyond ASCII and a proper surrogate pair pass unchanged; only control characters and
    // broken pairs are escaped.
    QTest::newRow("plain") << "Perú «ñ» 𝄞"
                           << "Perú «ñ» 𝄞";
    QTest::newRow("escape sequence") << "a\x1b[2Jb"
                                     << "a\\u001B[2Jb";
    // The length is given because the text holds a NUL, at which fromUtf16 would otherwise stop.
    // The six units are the letter and five control characters.
    QTest::newRow("NUL, bell, line break, DEL, C1")
        << QString::fromUtf16(u"a\0\a\n\x7f\x9b", 6) << "a\\u0000\\u0007\\u000A\\u007F\\u009B";
    QTest::newRow("half of a surrogate pair") << QString(QChar(0xD800)) << "\\uD800";
    QTest::newRow("as long as allowed") << QString(diagnostics::kQuotedLength, QLatin1Char('x'))
                                        << QString(diagnostics::kQuotedLength, QLatin1Char('x'));
    // The ellipsis comes on top of the allowed length, so a shortened text is one character longer
    // than the limit.
    QTest::newRow("one longer") << QString(diagnostics::kQuotedLength + 1, QLatin1Char('x'))
                                << QString(diagnostics::kQuotedLength, QLatin1Char('x')) + ellipsis;
    QTest::newRow("8 MB") << QString(8 << 20, QLatin1Char('x'))
                          << QString(diagnostics::kQuotedLength, QLatin1Char('x')) + ellipsis;
    // Never cut inside a character or an escape.
    QTest::newRow("a pair at the end") << QString(diagnostics::kQuotedLength - 1, QLatin1Char('x'))
            + clef << QString(diagnostics::kQuotedLength - 1, QLatin1Char('x')) + ellipsis;
    // The limit applies to the text as quoted. The source is shorter than the limit, but its
    // escape takes six characters where three are left, so the whole escape is dropped and the
    // ellipsis marks the cut.
    QTest::newRow("an escape at the end")
        << QString(diagnostics::kQuotedLength - 3, QLatin1Char('x')) + QChar(0x1b)
        << QString(diagnostics::kQuotedLength - 3, QLatin1Char('x')) + ellipsis;
}

// A name or a value of a file, quoted in a message: no control character reaches the terminal,
// and the line stays short.
void TestData::textsOfFilesQuotedHarmlessly()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(diagnostics::quotable(text), quoted);
}

// No window is needed, so the program runs on a QCoreApplication and works without a display. The
// moc output is included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestData)
#include "tst_data.moc"
