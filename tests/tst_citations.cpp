// Citations of the cases: each style's text from (ID, caption, date), and the reference
// managers' formats read back by real readers (pandoc's citeproc for CSL JSON and BibLaTeX, the
// npm registry's Citation.js for RIS).

#include "data/citations.h"
#include "support/readback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace citations;

// Compares the citation texts with fixed strings and has the exported files read back by other
// programs, so a format is judged by what its readers understand and not by its bytes. The text
// tests need only the citation functions. The client tests write a file to a temporary folder, run
// the client on it and are skipped when that client is not installed.
class TestCitations : public QObject {
    Q_OBJECT
private slots:
    void styles_data();
    void styles();
    void keysAreStableAndUnique();
    void textIsOneCitationPerLine();
    void formatsAreReadByTheirClients_data();
    void formatsAreReadByTheirClients();
    void citeprocFormatsTheEntries();
    void formatOfTheExtension();
};

void TestCitations::styles_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("corteIdh");
    QTest::addColumn<QString>("apa");

    // The expected APA texts take the court's name from the code, so these rows check where it
    // stands and not how it is spelled.
    const QString court = courtName();
    // The ID gives the series: C-4 becomes "Serie C No. 4". The Corte IDH style keeps the date
    // phrase of the caption, while APA cuts it and shows only the year, at the end.
    QTest::newRow("judgment, caption with its date")
        << "C-4"
        << "Caso Velásquez Rodríguez Vs. Honduras. Fondo. Sentencia de 29 de julio de 1988"
        << QDate(1988, 7, 29)
        << "Corte IDH. Caso Velásquez Rodríguez Vs. Honduras. Fondo. Sentencia de 29 de julio de "
           "1988. Serie C No. 4."
        << "Caso Velásquez Rodríguez Vs. Honduras. Fondo, Serie C No. 4 (" + court + " 1988).";
    // Here the date phrase has to be made from the date field, as "Sentencia de 31 de enero de
    // 2001", and only the Corte IDH style shows it.
    QTest::newRow("judgment, caption without a date")
        << "C-71"
        << "Caso del Tribunal Constitucional Vs. Perú. Fondo, Reparaciones y Costas"
        << QDate(2001, 1, 31)
        << "Corte IDH. Caso del Tribunal Constitucional Vs. Perú. Fondo, Reparaciones y Costas. "
           "Sentencia de 31 de enero de 2001. Serie C No. 71."
        << "Caso del Tribunal Constitucional Vs. Perú. Fondo, Reparaciones y Costas, Serie C No. "
           "71 ("
            + court + " 2001).";
    // An OC number leads to Serie A. APA drops just the words of the date and keeps "Opinión
    // Consultiva OC-5/85", which belongs to the title.
    QTest::newRow("advisory opinion with its title")
        << "OC-5"
        << "La Colegiación Obligatoria de Periodistas (Arts. 13 y 29 Convención Americana sobre "
           "Derechos Humanos). Opinión Consultiva OC-5/85 de 13 de noviembre de 1985"
        << QDate(1985, 11, 13)
        << "Corte IDH. La Colegiación Obligatoria de Periodistas (Arts. 13 y 29 Convención "
           "Americana sobre Derechos Humanos). Opinión Consultiva OC-5/85 de 13 de noviembre de "
           "1985. Serie A No. 5."
        << "La Colegiación Obligatoria de Periodistas (Arts. 13 y 29 Convención Americana sobre "
           "Derechos Humanos). Opinión Consultiva OC-5/85, Serie A No. 5 ("
            + court + " 1985).";
    // The date stands in the middle of the caption, so cutting it for APA must join the text on
    // both sides without a gap.
    QTest::newRow("advisory opinion named by whom asked")
        << "OC-5"
        << "Opinión Consultiva OC-5/85 de 13 de noviembre de 1985 solicitada por el Gobierno de "
           "Costa Rica"
        << QDate(1985, 11, 13)
        << "Corte IDH. Opinión Consultiva OC-5/85 de 13 de noviembre de 1985 solicitada por el "
           "Gobierno de Costa Rica. Serie A No. 5."
        << "Opinión Consultiva OC-5/85 solicitada por el Gobierno de Costa Rica, Serie A No. 5 ("
            + court + " 1985).";
    // The Corte IDH style builds the whole phrase from ID and date: OC-18 of 2003 becomes
    // "OC-18/03". APA does not add it to the title.
    QTest::newRow("advisory opinion, a title only")
        << "OC-18"
        << "Condición Jurídica y Derechos de los Migrantes Indocumentados" << QDate(2003, 9, 17)
        << "Corte IDH. Condición Jurídica y Derechos de los Migrantes Indocumentados. Opinión "
           "Consultiva OC-18/03 de 17 de septiembre de 2003. Serie A No. 18."
        << "Condición Jurídica y Derechos de los Migrantes Indocumentados, Serie A No. 18 (" + court
            + " 2003).";
    // The number is already there, so only the date is put in, right after "OC-1/82" and before
    // the words that follow.
    QTest::newRow("advisory opinion named without its date")
        << "OC-1"
        << "Opinión Consultiva OC-1/82 solicitada por el Perú" << QDate(1982, 9, 24)
        << "Corte IDH. Opinión Consultiva OC-1/82 de 24 de septiembre de 1982 solicitada por el "
           "Perú. Serie A No. 1."
        << "Opinión Consultiva OC-1/82 solicitada por el Perú, Serie A No. 1 (" + court + " 1982).";
    // Court and series are in the caption already and must not appear twice. The double space and
    // the line break each shrink to one space.
    QTest::newRow("caption already citing: court, series, stray spaces and periods")
        << "C-4"
        << "Corte IDH.  Caso Velásquez Rodríguez Vs. Honduras.\nFondo. Sentencia de 29 de julio de "
           "1988. Serie C No. 4."
        << QDate(1988, 7, 29)
        << "Corte IDH. Caso Velásquez Rodríguez Vs. Honduras. Fondo. Sentencia de 29 de julio de "
           "1988. Serie C No. 4."
        << "Caso Velásquez Rodríguez Vs. Honduras. Fondo, Serie C No. 4 (" + court + " 1988).";
    // The date field is null, so the year 1988 has to be read from the caption, even though the
    // day is written as "1º".
    QTest::newRow("date only in the caption")
        << "C-4"
        << "Caso Ejemplo Vs. Estado. Sentencia de 1º de julio de 1988" << QDate()
        << "Corte IDH. Caso Ejemplo Vs. Estado. Sentencia de 1º de "
           "julio de 1988. Serie C No. 4."
        << "Caso Ejemplo Vs. Estado, Serie C No. 4 (" + court + " 1988).";
    // Without a caption the Corte IDH style starts at the date phrase, while APA uses the ID as
    // its title.
    QTest::newRow("no caption") << "C-12"
                                << "" << QDate(1994, 12, 8)
                                << "Corte IDH. Sentencia de 8 de diciembre de 1994. Serie C No. 12."
                                << "C-12, Serie C No. 12 (" + court + " 1994).";
    // T-7 belongs to neither series, so no series is printed. With no date the year becomes "s.
    // f." and no date phrase is made up; the final semicolon gives way to the period.
    QTest::newRow("unknown series, no date, trailing semicolon")
        << "T-7"
        << "Caso Ejemplo;" << QDate() << "Corte IDH. Caso Ejemplo."
        << "Caso Ejemplo (" + court + " s. f.).";
    // The question mark already ends the sentence, so no period follows it, but APA still puts its
    // comma after it.
    QTest::newRow("caption ending in a question mark")
        << "C-9"
        << "¿Caso Ejemplo?" << QDate(2000, 3, 1)
        << "Corte IDH. ¿Caso Ejemplo? Sentencia de 1 de marzo de 2000. Serie C No. 9."
        << "¿Caso Ejemplo?, Serie C No. 9 (" + court + " 2000).";
    // A caption of spaces counts as none. With no date and no series either, the ID is all that is
    // left to print.
    QTest::newRow("nothing but an ID") << "X-1"
                                       << "  " << QDate() << "Corte IDH. X-1."
                                       << "X-1 (" + court + " s. f.).";
    // Without even an ID, APA falls back on a fixed title and the Corte IDH style on the name of
    // the court alone.
    QTest::newRow("nothing at all") << ""
                                    << "" << QDate() << "Corte IDH."
                                    << "Caso sin carátula (" + court + " s. f.).";
}

void TestCitations::styles()
{
    QFETCH(QString, id);
    QFETCH(QString, caption);
    QFETCH(QDate, date);
    QFETCH(QString, corteIdh);
    QFETCH(QString, apa);
    // Both styles are checked on the same reference, so each data row shows side by side what they
    // keep and what they drop.
    const CaseReference reference { id, caption, date };
    QCOMPARE(cite(Style::CorteIdh, reference), corteIdh);
    QCOMPARE(cite(Style::Apa, reference), apa);
}

void TestCitations::keysAreStableAndUnique()
{
    // Keys are lower-case, without accents, and with "-" in place of spaces and slashes: "Año 2/3"
    // gives "corteidh-ano-2-3". "C-4" comes three times, once with spaces around it, and the
    // repeats get "-2" and "-3" in the order of the list. An empty ID still gets a key.
    const std::vector<CaseReference> references { { "C-4", "", {} }, { "OC-5", "", {} },
        { " C-4 ", "", {} }, { "Año 2/3", "", {} }, { "", "", {} }, { "C-4", "", {} } };
    QCOMPARE(keysOf(references),
        (QStringList { "corteidh-c-4", "corteidh-oc-5", "corteidh-c-4-2", "corteidh-ano-2-3",
            "corteidh-sin-id", "corteidh-c-4-3" }));
    // Calling twice shows that the numbering of repeats starts afresh each time and does not
    // depend on earlier calls.
    QCOMPARE(keysOf(references), keysOf(references));
}

void TestCitations::textIsOneCitationPerLine()
{
    // The first caption contains a line break, which would split its citation over two lines if it
    // were written as it stands.
    const std::vector<CaseReference> references { { "C-4", "Caso A\nVs. B", QDate(1990, 1, 2) },
        { "OC-2", "", QDate(1982, 9, 24) } };
    const QStringList lines
        = QString::fromUtf8(file(Format::Text, Style::CorteIdh, references)).split('\n');
    // The third, empty string comes from the line break after the last citation.
    QCOMPARE(lines,
        (QStringList { cite(Style::CorteIdh, references[0]), cite(Style::CorteIdh, references[1]),
            QString() }));
    QVERIFY(!lines[0].contains('\n'));
    QCOMPARE(QString::fromUtf8(file(Format::Text, Style::Apa, references)).split('\n').first(),
        cite(Style::Apa, references[0]));
}

namespace {

// Cases whose texts are hard for a format: accents, TeX's special characters, a line break, a
// missing date, an ID of no series.
std::vector<CaseReference> hardReferences()
{
    return { { "C-4",
                 "Caso Velásquez Rodríguez Vs. Honduras. Fondo. Sentencia de 29 de julio de 1988",
                 QDate(1988, 7, 29) },
        { "OC-5",
            "Opinión Consultiva OC-5/85 de 13 de noviembre de 1985 solicitada por el Gobierno de "
            "Costa Rica",
            QDate(1985, 11, 13) },
        { "C-300", "Caso 50% & {Hermanos} Vs. Estado_X #1 ~ ^ \\ -- $ «ñ»\nFondo",
            QDate(2015, 2, 3) },
        { "T-1", "Caso sin fecha", QDate() } };
}

// Bytes that are not valid JSON give an empty array, so a broken answer shows up as a wrong number
// of items.
QJsonArray jsonArray(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).array();
}

// CSL JSON nests a date as a list of lists, such as [[1988,7,29]], which becomes "1988-7-29" with
// no padding zeros. Without a date each lookup yields an empty value, and the result is an empty
// string. Parts are read as numbers whether the client wrote numbers or strings.
QString dateParts(const QJsonObject &item)
{
    QStringList parts;
    for (const QJsonValue &part :
        item.value("issued").toObject().value("date-parts").toArray().at(0).toArray())
        parts << QString::number(part.toVariant().toInt());
    return parts.join('-');
}

} // namespace

void TestCitations::formatsAreReadByTheirClients_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("CSL JSON, through pandoc") << int(Format::CslJson);
    QTest::newRow("BibLaTeX, through pandoc") << int(Format::BibLatex);
    QTest::newRow("RIS, through Citation.js") << int(Format::Ris);
}

// Each format read by its client gives back, for every case, a legal case with its key, title,
// court, date, number and ID.
void TestCitations::formatsAreReadByTheirClients()
{
    QFETCH(int, format);
    const auto f = static_cast<Format>(format);
    const std::vector<CaseReference> references = hardReferences();
    QTemporaryDir dir;
    // pandoc is told the input format by name in its arguments, so the extension does not decide
    // how it reads the file.
    const QString path = dir.filePath(f == Format::Ris ? "citas.ris"
            : f == Format::CslJson                     ? "citas.json"
                                                       : "citas.bib");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file(f, Style::CorteIdh, references));
    // Closed before the client starts, so that everything written has reached the file.
    out.close();

    fixture::ClientRun run;
    // Both ways end in CSL JSON, which lets one set of checks serve the three formats.
    if (f == Format::Ris)
        run = fixture::runNodeClient("ris-to-csl.js", { path });
    else
        run = fixture::runClient("pandoc",
            { "-f", f == Format::CslJson ? "csljson" : "biblatex", "-t", "csljson", path });
    if (!run.missing.isEmpty())
        QSKIP(qPrintable(run.missing));
    // On failure the client's own error output becomes the message.
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonArray items = jsonArray(run.out);
    QCOMPARE(items.size(), int(references.size()));
    const QStringList keys = keysOf(references);
    // Items are matched to references by position, so the client must also return them in the
    // order in which they were written.
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        const CaseReference &reference = references[size_t(i)];
        QCOMPARE(item.value("id").toString(), keys.at(i));
        QCOMPARE(item.value("type").toString(), QStringLiteral("legal_case"));
        // The title is compared with its spaces folded, because the caption of C-300 contains a
        // line break.
        QCOMPARE(item.value("title").toString(), titleOf(reference).simplified());
        // BibLaTeX has no field for the court: its institution is read as the publisher.
        QCOMPARE(
            item.value(f == Format::BibLatex ? "publisher" : "authority").toString(), courtName());
        // dateOf also finds a date that stands only in the caption. T-1 has neither, so the client
        // must report no date at all for it.
        const QDate date = dateOf(reference);
        QCOMPARE(dateParts(item),
            date.isValid()
                ? QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day())
                : QString());
        QCOMPARE(item.value("call-number").toString(), reference.id);
        // Empty for T-1, which belongs to no series. The RIS branch then skips the series check,
        // while the other formats are expected to carry the ID as the number.
        const QString series = seriesOf(reference.id);
        if (f == Format::Ris) { // the series as reporter and volume
            if (!series.isEmpty())
                QCOMPARE(
                    item.value("reporter").toString() + " No. " + item.value("volume").toString(),
                    series);
            QCOMPARE(item.value("note").toString(), cite(Style::CorteIdh, reference));
        } else {
            // The whole series text goes into one field here, so C-4 reads back as "Serie C No.
            // 4".
            QCOMPARE(item.value("number").toString(), series.isEmpty() ? reference.id : series);
            QCOMPARE(item.value("note").toString(), cite(Style::CorteIdh, reference));
        }
    }
}

// pandoc's citeproc formats a bibliography of each file with the titles and years in it.
void TestCitations::citeprocFormatsTheEntries()
{
    const std::vector<CaseReference> references = hardReferences();
    QTemporaryDir dir;
    QFile doc(dir.filePath("doc.md"));
    QVERIFY(doc.open(QIODevice::WriteOnly));
    // The document has no text of its own. The wildcard asks for every entry without citing it, so
    // the output is just the bibliography.
    doc.write("---\nnocite: '@*'\n---\n");
    doc.close();
    for (const auto &[format, name] : { std::pair { Format::CslJson, "citas.json" },
             std::pair { Format::BibLatex, "citas.bib" } }) {
        QFile out(dir.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file(format, Style::CorteIdh, references));
        out.close();
        // Line wrapping is switched off because a break inside a long title would defeat the plain
        // text search below.
        const fixture::ClientRun run = fixture::runClient("pandoc",
            { "--citeproc", "--bibliography", out.fileName(), "-t", "plain", "--wrap=none",
                doc.fileName() });
        if (!run.missing.isEmpty())
            QSKIP(qPrintable(run.missing));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QString text = QString::fromUtf8(run.out);
        // The output as a whole is searched, so neither the order nor the layout of the entries
        // matters, only that each title and year got through the citation processor.
        for (const CaseReference &reference : references) {
            QVERIFY2(text.contains(titleOf(reference).simplified()), qPrintable(text));
            // T-1 has no date, so no year is looked for.
            if (dateOf(reference).isValid())
                QVERIFY(text.contains(QString::number(dateOf(reference).year())));
        }
    }
}

void TestCitations::formatOfTheExtension()
{
    // Only the extension counts, in either letter case and with a folder in front.
    QCOMPARE(formatOf("a/citas.RIS"), std::optional<Format>(Format::Ris));
    QCOMPARE(formatOf("citas.json"), std::optional<Format>(Format::CslJson));
    QCOMPARE(formatOf("citas.bib"), std::optional<Format>(Format::BibLatex));
    QCOMPARE(formatOf("citas.txt"), std::optional<Format>(Format::Text));
    // An unknown extension gives no format instead of falling back on a default, so the caller has
    // to deal with that case.
    QCOMPARE(formatOf("citas.csv"), std::nullopt);
    QCOMPARE(styleFromKey("apa"), std::optional<Style>(Style::Apa));
    QCOMPARE(styleFromKey("corteidh"), std::optional<Style>(Style::CorteIdh));
    // A key must match as a whole: one that merely starts like a known style is refused.
    QCOMPARE(styleFromKey("APA7"), std::nullopt);
}

// Nothing here shows a window, so the tests run without a graphical application or a display.
QTEST_GUILESS_MAIN(TestCitations)
#include "tst_citations.moc"
