// Getting results out through the real windows: the visible cases exported from the "Archivo"
// menu and read back, a summary table's data saved from its toolbar, and searches saved and
// opened again, also when the file is damaged or names entries the database lacks.
#include "app/mainwindow.h"
#include "app/exportscontroller.h"
#include "app/generatorscontroller.h"
#include "data/database.h"
#include "data/filesafety.h"
#include "filtering/casesession.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/visiblerows.h"
#include "interaction/savedsearch.h"
#include "interaction/tablecopy.h"
#include "app/citationscontroller.h"
#include "data/citations.h"
#include "plot/navigationtoolbar.h"
#include "support/appfixture.h"
#include "support/searchparts.h"
#include "support/readback.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <functional>

using namespace schema::col;
using json = nlohmann::ordered_json;

namespace {

// Texts that try the formats: commas, quotes, line breaks, accents, characters beyond the basic
// plane, hidden columns with values, a case without a date.
std::vector<fixture::Row> corpus()
{
    // The tests count on these values and on the order of the four cases. C-1 is from Guatemala,
    // C-2 from Perú, OC-3 and C-4 from Chile; a change here alters the expected cases, label
    // counts and percentages further down.
    auto a = fixture::makeRow(QStringLiteral("C-1"), 2000);
    a[Caratula] = QStringLiteral("Niños \"de la calle\" (Villagrán Morales y otros), Guatemala");
    // One cell holds a CRLF, a bare LF and a comma, so whoever reads the CSV back must take line
    // breaks inside quotes as text and not as the end of a record.
    a[Hechos] = QStringLiteral("Primera línea\r\nsegunda, con coma\nTercera");
    a[Observaciones] = QStringLiteral("oculta; ñandú 😀");
    a[Pais] = QStringLiteral("Guatemala.");
    a[MencionesDignidad] = QStringLiteral("Sí");
    // The full stop ends a label, while the comma belongs to it: this text gives two labels,
    // "Niños, niñas y adolescentes" and the one with quotes inside.
    a[Etiquetas] = QStringLiteral("Niños, niñas y adolescentes. Pueblos \"indígenas\".");
    a[DignidadRol] = QStringLiteral("Derecho a la dignidad.");
    a[FormulasLiterales] = QStringLiteral("la dignidad inherente");
    auto b = fixture::makeRow(QStringLiteral("C-2"), 2001);
    b[Caratula] = QStringLiteral("Straße Vs. Perú");
    // An invalid QVariant stands for the absent date, so the table shows an empty text here; the
    // workbook check then expects an empty cell and not a day number.
    b[Fecha] = QVariant(); // no date
    b[Pais] = QStringLiteral("Perú.");
    b[MencionesDignidad] = QStringLiteral("Sí");
    b[Etiquetas] = QStringLiteral("Niños, niñas y adolescentes. Salud.");
    b[DignidadRol] = QStringLiteral("Dignidad como principio.");
    // This case gets neither labels nor a role, so the summary tables count it under an empty
    // name, as one case of four. Its kind also makes it the one case that unticking chkOCS hides.
    auto c = fixture::makeRow(QStringLiteral("OC-3"), 1990);
    c[Pais] = QStringLiteral("Chile.");
    auto d = fixture::makeRow(QStringLiteral("C-4"), 2005);
    d[Pais] = QStringLiteral("Chile.");
    d[MencionesDignidad] = QStringLiteral("Sí");
    d[Etiquetas] = QStringLiteral("Salud.");
    // The same role as C-1, which makes it 2 of 4 cases: the 50.0 that tablePercentagesAreNumbers
    // expects in its first row.
    d[DignidadRol] = QStringLiteral("Derecho a la dignidad.");
    d[FormulasLiterales] = QStringLiteral("la dignidad inherente");
    return { a, b, c, d };
}

// The shipped table definitions with the most frequent labels cut to 2 drawn rows.
void writeDefinitions(fixture::Workspace &ws)
{
    QFile shipped(QStringLiteral(VORANZEV_SOURCE_RESOURCES "/table_data.json"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // The ordered json type keeps the keys in the order of the shipped file, so the copy written
    // to the workspace differs from it in one value and not in the order of the tables.
    json doc = json::parse(shipped.readAll().toStdString());
    // Key "8" is the definition that tableDataEqualsClipboard picks as entry 8 of the table list.
    // That test needs more labels in the corpus than are drawn, so this limit must stay below
    // four.
    doc["8"]["PrintSpecificNumberofN"] = 2;
    ws.writeFile(QStringLiteral("table_data.json"), QByteArray::fromStdString(doc.dump(2)));
}

// Returns the text of a file after its UTF-8 byte order mark. A file that cannot be opened or that
// lacks the mark gives an empty text, so a comparison with the expected cells then fails instead
// of passing without the mark.
QString bomless(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // Decoded with its length: the toolkit's QByteArray overload stops at a NUL.
    return bytes.startsWith("\xEF\xBB\xBF")
        ? QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3)
        : QString();
}

// Drives the file chooser that open() shows as a user does: picks the filter at position
// `filter` in its list, goes to the folder of path and accepts the name of path.
void chooseFile(const std::function<void()> &open, const QString &path, int filter = 0)
{
    // The checks inside the callback return from the callback alone, not from chooseFile or the
    // test. The flag covers the other case, in which open() showed no dialog and the callback had
    // nothing to work on.
    const bool seen = fixture::inModalDialog(open, [&](QDialog &d) {
        auto *dialog = qobject_cast<QFileDialog *>(&d);
        QVERIFY(dialog);
        // These object names belong to the widgets of Qt's own file dialog; a chooser drawn by the
        // platform would have no such children to find.
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        // One key press per position, counted from the first filter: 0 leaves the default, 1 takes
        // the second. Keys make the combo emit its activated signals as a user's choice does,
        // which setCurrentIndex would not.
        for (int i = 0; i < filter; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        // The name field gets the bare file name, so it is this folder that decides where the file
        // goes.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QFileInfo(path).fileName());
        // accept() is protected in QFileDialog but public and virtual in QDialog, so the call
        // through the base class compiles and still reaches the chooser's own version.
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept checks the name
    });
    QVERIFY(seen);
}

// The texts of every column of every visible row, as the table holds them.
QVector<QStringList> visibleTexts(const CustomSortFilterProxyModel &proxy)
{
    QVector<QStringList> rows;
    // Reading through the proxy gives the rows as filtered and ordered in the window. The columns
    // run over the whole schema, so those the view hides are compared as well.
    for (int r = 0; r < proxy.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < schema::kColumnCount; ++c)
            row << proxy.index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

// The IDs of the visible cases in table order, taken from the rows behind the proxy. Comparisons
// with it check both which cases pass the filters and their order.
QStringList visibleIds(const MainWindow &w)
{
    QStringList ids;
    for (const CaseRow *row : visibleRows(*w.proxy()))
        ids << row->text(ID);
    return ids;
}

// The column titles in schema order, which is the first row expected in an exported CSV, workbook
// or data package.
QStringList headers()
{
    QStringList titles;
    for (const schema::ColumnInfo &column : schema::kColumns)
        titles << QString::fromUtf8(column.header);
    return titles;
}

// Finds an action by its object name, not by its text. The name must exist in the window:
// findChild gives null otherwise, and the callers use the result directly.
QAction *action(const MainWindow &w, const char *name)
{
    return w.findChild<QAction *>(QLatin1String(name));
}

// What a user sees of the search panel and the checklists.
QStringList panel(const MainWindow &w)
{
    // The result is one flat list of "name=value" texts, compared whole before and after an
    // operation. The widgets come in the order findChildren gives, so two windows compare equal
    // only if they create their children in the same order.
    QStringList out;
    for (const auto *edit : w.findChildren<QLineEdit *>())
        out << edit->objectName() + "=" + edit->text();
    for (const auto *box : w.findChildren<QCheckBox *>())
        out << box->objectName() + (box->isChecked() ? "=sí" : "=no");
    for (const auto *combo : w.findChildren<QComboBox *>())
        out << combo->objectName() + "=" + combo->currentText();
    // Checklist entries are read from their models, so ticks are compared even though no checklist
    // dialog is open.
    for (int list = 0; list < checklists::kCount; ++list) {
        const auto model = fixture::checklistModel(w, static_cast<checklists::Id>(list));
        for (int r = 0; r < model->rowCount(); ++r)
            out << (model->item(r)->checkState() == Qt::Checked ? "+" : "-")
                    + model->item(r)->text();
    }
    // Sorted, because what matters is which parts restrict the search and not the order in which
    // they are listed. They catch a filter that is still active although the widgets look
    // untouched.
    QStringList filters = fixture::restrictingParts(w.session());
    filters.sort();
    return out << filters;
}

// Opens a checklist through its button, unticks entries, confirms with OK.
void confirmChecklist(MainWindow &w, const char *button, const QStringList &untick)
{
    // With an empty list of entries the dialog is still opened and confirmed. That is not the same
    // as leaving the checklist alone: a list confirmed with everything ticked hides the cases that
    // have no value in that column.
    const bool seen = fixture::inModalDialog(
        [&] { w.findChild<QPushButton *>(QLatin1String(button))->click(); },
        [&](QDialog &dialog) {
            auto *view = dialog.findChild<QListView *>();
            auto *entries = qobject_cast<QStandardItemModel *>(view->model());
            for (const QString &text : untick) {
                const QList<QStandardItem *> found = entries->findItems(text);
                // The entry must be found exactly once; a misspelt text or a change in the corpus
                // stops here, instead of leaving a filter that restricts less than the test
                // believes.
                QCOMPARE(found.size(), 1);
                found.first()->setCheckState(Qt::Unchecked);
            }
            QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                Qt::LeftButton);
        });
    QVERIFY(seen);
}

// Builds a saved search in the first format, whose "controles" are keyed by widget names. Tests
// that need a later version or a broken file edit the resulting text or write their own.
QByteArray searchJson(const QJsonObject &controls, const QJsonObject &unticked = QJsonObject())
{
    QJsonObject root { { "formato", "voranzev-busqueda" }, { "version", 1 },
        { "controles", controls }, { "desmarcadas", unticked } };
    return QJsonDocument(root).toJson();
}

} // namespace

// Runs the export and saved search commands of a real window over a small database of its own.
// Every test and data row starts from a new workspace and a new window, made by init() and dropped
// by cleanup(), while the settings folder lasts for the whole run. A value that one test leaves in
// QSettings is therefore still there for the next, so a test that depends on a setting has to set
// it itself.
class TestExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls init() and cleanup() around each data row too, so the rows of a data-driven
    // test do not see each other's window or files.
    void init();
    void cleanup();
    void fileMenuEntries();
    void ctrlEExportsFromASearchField();
    void exportedCasesReadBack_data();
    void exportedCasesReadBack();
    void exportToAnUnknownFormatWritesNothing();
    void cellTextIsKeptExactly();
    void tableDataEqualsClipboard();
    void tablePercentagesAreNumbers();
    void savedSearchReopens();
    void unusableSearchFileChangesNothing_data();
    void unusableSearchFileChangesNothing();
    void entriesTheDatabaseLacksAreIgnored();
    void eitherFormatVersionSetsTheControls_data();
    void eitherFormatVersionSetsTheControls();
    void dataPackageFromTheMenu();
    void citationsFromTheMenu();

private:
    // Held by pointer so that a test can drop the workspace and make another: a workspace takes
    // the working directory, and two must not hold it at once.
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
    // Removed from disk when the test object is destroyed. It has to outlive every window, since
    // the application reads and writes its settings here.
    QTemporaryDir settings;
};

void TestExports::initTestCase()
{
    // Never the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // Each settings format keeps its own path, so both are redirected. This has to come before any
    // QSettings is made, because setPath does not affect objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // QSettings() without arguments takes its location from this name, so the tests and the
    // application read the same entries.
    QCoreApplication::setOrganizationName(QStringLiteral("voranzev-pruebas"));
}

// The database and the table definitions must be in the workspace before the application starts,
// since it starts on the files it finds there.
void TestExports::init()
{
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(corpus());
    writeDefinitions(*ws);
    app = fixture::startApp();
}

// The window goes first because it works on the files of the workspace, which ws.reset() takes
// away.
void TestExports::cleanup()
{
    app.window.reset();
    ws.reset();
}

void TestExports::fileMenuEntries()
{
    QMenu *menu = app.window->findChild<QMenu *>(QStringLiteral("menuArchivo"));
    QVERIFY(menu);
    // The menu must be the first of the menu bar, not merely exist.
    QCOMPARE(app.window->menuBar()->actions().first(), menu->menuAction());
    QStringList entries;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            entries << a->text();
    }
    // The whole list is compared, in order and without separators, so a new, renamed or moved menu
    // entry needs a change here as well.
    QCOMPARE(entries,
        (QStringList { "Abrir base de datos…", "Abrir reciente", "Exportar casos…",
            "Exportar como paquete de datos…", "Guardar búsqueda…", "Abrir búsqueda…",
            "Exportar citas…", "Estilo de las citas", "Concordancia…", "Salir" }));
    QCOMPARE(action(*app.window, "exportarCasosAction")->shortcut(), QKeySequence("Ctrl+E"));
}

void TestExports::ctrlEExportsFromASearchField()
{
    MainWindow &w = *app.window;
    w.show();
    w.activateWindow();
    // A shortcut is delivered to the active window, so without this wait the key could reach the
    // field and open nothing.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit *field = w.form()->textInputBuscar;
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Caso"));
    // Some platforms bind Ctrl+E in a text field to "end of line". With the cursor at 1 in a text
    // of four characters, a field that took the key would move it to 4; the check below that it is
    // still at 1 tells the two apart.
    field->setCursorPosition(1);
    bool chooser = false;
    fixture::inModalDialog([&] { QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier); },
        [&](QDialog &d) { chooser = qobject_cast<QFileDialog *>(&d) != nullptr; });
    QVERIFY(chooser);
    QCOMPARE(field->text(), QStringLiteral("Caso"));
    QCOMPARE(field->cursorPosition(), 1);
}

// The name typed, the filter chosen and the file expected. The first two rows show the filter
// adding the extension; in the last, ".csv" in the name prevails over the XLSX filter.
void TestExports::exportedCasesReadBack_data()
{
    QTest::addColumn<QString>("name"); // typed in the chooser
    QTest::addColumn<int>("filter"); // 0 XLSX, 1 CSV
    QTest::addColumn<QString>("written");
    QTest::newRow("csv, chosen by filter") << "casos" << 1 << "casos.csv";
    QTest::newRow("xlsx, default filter") << "casos" << 0 << "casos.xlsx";
    QTest::newRow("extension wins") << "otro.csv" << 0 << "otro.csv";
}

void TestExports::exportedCasesReadBack()
{
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, written);
    MainWindow &w = *app.window;
    QTest::mouseClick(w.form()->chkOCS, Qt::LeftButton); // hides OC-3
    // Three of the four cases stay visible, so an export that ignored the filter would give itself
    // away in the row counts below.
    QCOMPARE(visibleIds(w), (QStringList { "C-1", "C-2", "C-4" }));
    QTemporaryDir out;
    chooseFile([&] { action(w, "exportarCasosAction")->trigger(); }, out.filePath(name), filter);
    QVERIFY(fixture::waitForBackgroundWork(w)); // the export runs on a worker thread
    // The listing must hold this one file: no temporary file left over and no second file under
    // the name as typed.
    QCOMPARE(fixture::listing(out.path()), QStringList { written });
    const QString path = out.filePath(written);
    QVERIFY2(w.statusBar()->currentMessage().contains("3 casos exportados"),
        qPrintable(w.statusBar()->currentMessage()));
    // The expectation is what the table shows, not the corpus, so the test covers the path from
    // the model to the file and back without repeating how values are turned into text.
    const QVector<QStringList> expected = visibleTexts(*w.proxy());

    if (written.endsWith(".csv")) {
        // The first record is the header and mid(1) the cases, so each visible row must come back
        // with the same text in every column, hidden ones included.
        const auto back = fixture::parseDelimited(bomless(path), QLatin1Char(','));
        QVERIFY(back);
        QCOMPARE(back->first(), headers());
        QCOMPARE(back->mid(1), expected);
    } else {
        const auto sheet = fixture::readXlsx(path);
        QVERIFY(sheet);
        // One row more than the cases, for the header.
        QCOMPARE(sheet->rows.size(), expected.size() + 1);
        for (int c = 0; c < schema::kColumnCount; ++c) {
            QCOMPARE(sheet->rows[0].value(c).value, headers().at(c));
            QVERIFY(sheet->rows[0].value(c).bold);
        }
        QVERIFY(sheet->sheetXml.contains("state=\"frozen\""));
        // The second sheet says where the rows came from: the database and the search.
        const auto origin = fixture::readXlsxSheet(path, QStringLiteral("Procedencia"));
        QVERIFY(origin);
        QMap<QString, QString> items;
        // Each row of this sheet is a name in the first column and its value in the second, which
        // the map then looks up by name.
        for (const auto &row : origin->rows)
            items.insert(row.value(0).value, row.value(1).value);
        // The two counts differ, 3 visible of 4 in the database, so swapping them would be
        // noticed.
        QCOMPARE(items.value("Casos en el resultado"), QStringLiteral("3"));
        QCOMPARE(items.value("Casos en la base de datos"), QStringLiteral("4"));
        QCOMPARE(items.value("SHA-256 de la base de datos"),
            fixture::sha256OfFile(ws->path(QStringLiteral("basededatos.db"))));
        // The search travels inside the workbook as JSON. Parsing that cell must give back the
        // state of the session, so the exported result can be searched again from the file alone.
        QCOMPARE(savedsearch::fromJson(items.value("Búsqueda guardada (JSON)").toUtf8()).search,
            w.session().state());
        for (int r = 0; r < expected.size(); ++r) {
            // Row 0 of the sheet is the header, so case r stands in row r + 1.
            const QVector<fixture::XlsxCell> &cells = sheet->rows[r + 1];
            for (int c = 0; c < schema::kColumnCount; ++c) {
                const fixture::XlsxCell cell = cells.value(c);
                const QString shown = expected[r][c];
                if (c == Fecha && !shown.isEmpty()) {
                    // The day shown, as the number of days since 30 December 1899.
                    const QDate day = QDate::fromString(shown, "dd-MM-yyyy");
                    QVERIFY(cell.number);
                    QCOMPARE(cell.numberFormat, QStringLiteral("dd-mm-yyyy"));
                    // For example, 1 January 1900 is day 2 and 1 January 2000 is day 36526. The
                    // cell keeps this number, and the number format makes it show as a date.
                    QCOMPARE(cell.value.toLongLong(), QDate(1899, 12, 30).daysTo(day));
                } else if (c == Year) {
                    QVERIFY(cell.number);
                    QCOMPARE(cell.value, shown);
                } else {
                    // Other columns must be stored as text, so that a value made of digits is not
                    // turned into a number. C-2's empty date ends here too, and for an empty text
                    // either kind of cell is accepted.
                    QVERIFY(!cell.number || shown.isEmpty());
                    QCOMPARE(cell.value, shown);
                }
            }
        }
    }

    // The chooser opens next time in the folder used, remembered in the settings.
    QCOMPARE(QSettings().value("carpetas/exportaciones").toString(), out.path());
    QString opened;
    // The chooser is opened a second time just to read its folder. The temporary folder still
    // exists at this point, which the dialog needs to be able to start in it.
    fixture::inModalDialog([&] { action(w, "exportarCasosAction")->trigger(); },
        [&](QDialog &d) { opened = qobject_cast<QFileDialog *>(&d)->directory().absolutePath(); });
    QCOMPARE(opened, out.path());
}

// The typed extension decides here as well: ".txt" is not replaced by that of the default filter
// but refused, and the refusal is told both on standard error and in the status bar.
void TestExports::exportToAnUnknownFormatWritesNothing()
{
    MainWindow &w = *app.window;
    QTemporaryDir out;
    fixture::StderrCapture err;
    chooseFile([&] { action(w, "exportarCasosAction")->trigger(); }, out.filePath("casos.txt"));
    const QStringList said = fixture::ownLines(err.text());
    // A single line is expected, so the same failure is not reported twice.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(out.filePath("casos.txt"))
            && said.first().contains("formato desconocido"),
        qPrintable(said.first()));
    QVERIFY(w.statusBar()->currentMessage().contains("formato desconocido"));
    // The folder stays empty: the format is refused before a file is created under that name.
    QCOMPARE(fixture::listing(out.path()), QStringList());
}

void TestExports::tableDataEqualsClipboard()
{
    QTemporaryDir out;
    const bool seen = fixture::inModalDialog([&] { app.window->generators().showTables(); },
        [&](QDialog &dialog) {
            // "Etiquetas más frecuentes": three labels, two drawn.
            dialog.findChild<QComboBox *>(QStringLiteral("listaTablasCombo"))->setCurrentIndex(8);
            // Generating the table also puts its data on the clipboard as tab-separated text,
            // which is the reference for the saved file.
            dialog.findChild<QPushButton *>(QStringLiteral("generarTablaButton"))->click();
            const QString clipboard = QApplication::clipboard()->text();
            auto *toolbar = dialog.findChild<NavigationToolbar *>();
            QVERIFY(toolbar);
            QVERIFY(toolbar->copyImageAction());
            QAction *save = toolbar->findChild<QAction *>(QStringLiteral("guardarDatosAction"));
            QVERIFY(save);
            // The action must be on the toolbar itself; findChild alone would also accept one that
            // exists but is not shown there.
            QVERIFY(toolbar->actions().contains(save));
            // A chooser opened from inside the table dialog, so one modal dialog runs within
            // another. Filter 1 is CSV, which turns "tabla" into "tabla.csv".
            chooseFile([&] { save->trigger(); }, out.filePath("tabla"), 1);
            QCOMPARE(QApplication::clipboard()->text(), clipboard); // saving copies nothing

            const auto cells = fixture::parseDelimited(clipboard, QLatin1Char('\t'));
            const auto back
                = fixture::parseDelimited(bomless(out.filePath("tabla.csv")), QLatin1Char(','));
            QVERIFY(cells && back);
            // Clipboard and file are compared as parsed cells, since tabs and commas lead to
            // different quoting of the same values.
            QCOMPARE(*back, *cells);
            // The header, four labels (the advisory opinion's empty one too) where two are drawn,
            // and the total.
            QCOMPARE(back->size(), 6);
            // The first label comes without its final full stop and with its inner comma, shared
            // by C-1 and C-2. Row 3 is the empty label, with the single case OC-3.
            QCOMPARE(back->at(1).first(), QStringLiteral("Niños, niñas y adolescentes"));
            QCOMPARE(back->at(3), (QStringList { "", "1" }));
        });
    QVERIFY(seen);
}

void TestExports::tablePercentagesAreNumbers()
{
    QTemporaryDir out;
    const bool seen = fixture::inModalDialog([&] { app.window->generators().showTables(); },
        [&](QDialog &dialog) {
            // "Dignidad según su rol", in percentages: 50.0, 25.0, 25.0, total 100.0.
            dialog.findChild<QComboBox *>(QStringLiteral("listaTablasCombo"))->setCurrentIndex(12);
            dialog.findChild<QPushButton *>(QStringLiteral("generarTablaButton"))->click();
            const auto cells
                = fixture::parseDelimited(QApplication::clipboard()->text(), QLatin1Char('\t'));
            QVERIFY(cells);
            QAction *save = dialog.findChild<QAction *>(QStringLiteral("guardarDatosAction"));
            // The name brings its own extension, so the default filter position is enough.
            chooseFile([&] { save->trigger(); }, out.filePath("roles.xlsx"));
            const auto sheet = fixture::readXlsx(out.filePath("roles.xlsx"));
            QVERIFY(sheet);
            QCOMPARE(sheet->rows.size(), cells->size());
            QCOMPARE(sheet->rows[0][1].value, cells->at(0).at(1));
            // The unit stands in the header, which leaves the cells below as bare numbers.
            QVERIFY(sheet->rows[0][1].value.endsWith(" (%)"));
            for (int r = 1; r < cells->size(); ++r) {
                QCOMPARE(sheet->rows[r][0].value, cells->at(r).at(0));
                QVERIFY(!sheet->rows[r][0].number);
                QVERIFY(sheet->rows[r][1].number);
                // Compared as numbers, because the workbook may store 50 where the clipboard says
                // "50.0".
                QCOMPARE(sheet->rows[r][1].value.toDouble(), cells->at(r).at(1).toDouble());
                // This format shows at least one decimal and at most two, so 50 is displayed as
                // 50.0, like the clipboard text.
                QCOMPARE(sheet->rows[r][1].numberFormat, QStringLiteral("0.0#"));
            }
            QCOMPARE(cells->at(1).at(1), QStringLiteral("50.0"));
        });
    QVERIFY(seen);
}

void TestExports::savedSearchReopens()
{
    MainWindow &w = *app.window;
    QTest::keyClicks(w.form()->textInputBuscar, QStringLiteral("Vs"));
    QTest::mouseClick(w.form()->chkOCS, Qt::LeftButton);
    w.form()->menDignidadCombo->setCurrentIndex(w.form()->menDignidadCombo->findText("Sí"));
    confirmChecklist(w, "paisesButton", { "Guatemala" });
    confirmChecklist(w, "formulasButton", {}); // all ticked: hides C-2, which has no formula
    auto *accents = w.findChild<QCheckBox *>(QStringLiteral("chkIgnorarTildes"));
    QTest::mouseClick(accents, Qt::LeftButton);
    const QStringList ids = visibleIds(w);
    // C-4 alone passes all the conditions: OC-3 is hidden by the check box, C-1 by unticking
    // Guatemala and C-2 by the confirmed list of formulas.
    QCOMPARE(ids, QStringList { "C-4" });
    const QStringList before = panel(w);

    QTemporaryDir out;
    // The name is given without an extension; the chooser must add ".json".
    chooseFile([&] { action(w, "guardarBusquedaAction")->trigger(); }, out.filePath("busqueda"));
    const QString path = out.filePath("busqueda.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(saved.value("version").toInt(), savedsearch::kFormatVersionWithoutText);
    // Keyed by the criteria's and checklists' own names; only what restricts is written.
    const QJsonObject criteria = saved.value("criterios").toObject();
    // Exactly three, so a criterion left at its default is not written.
    QCOMPARE(criteria.size(), 3);
    QCOMPARE(criteria.value("Caratula").toString(), QStringLiteral("Vs"));
    QCOMPARE(criteria.value("MenDignidad").toString(), QStringLiteral("Sí")); // by value
    // The criterion is the reverse of the check box: chkOCS unticked is saved as NoOC true.
    QCOMPARE(criteria.value("NoOC").toBool(), true);
    const QJsonObject unticked = saved.value("desmarcadas").toObject();
    QCOMPARE(unticked.value("PaisesLista").toArray(), QJsonArray { "Guatemala" });
    QCOMPARE(unticked.value("Formulas").toArray(), QJsonArray());
    // An absent key stands for a checklist that does not restrict. Formulas differs: it was
    // confirmed with everything ticked, which still hides cases without a value, and is saved as
    // an empty list.
    QVERIFY(!unticked.contains("Etiquetas"));
    QCOMPARE(saved.value("ignorarTildes").toBool(), true);

    // Other edits, then the search opened again: the same panel, checklists, predicates and
    // cases, nothing of the edits left.
    QTest::keyClicks(w.form()->artsViolados, QStringLiteral("5"));
    // These edits touch things the saved file does not mention, such as this box, the violated
    // articles and the labels, so opening the file has to reset them and not just set what it
    // names.
    QTest::mouseClick(w.form()->chkSentencias, Qt::LeftButton);
    QTest::mouseClick(accents, Qt::LeftButton);
    confirmChecklist(w, "etiquetasButton", { "Salud" });
    // The edits leave no case visible, so the single case found after opening the file can come
    // only from the restored search.
    QCOMPARE(visibleIds(w), QStringList());
    chooseFile([&] { action(w, "abrirBusquedaAction")->trigger(); }, path);
    QCOMPARE(panel(w), before);
    QVERIFY(accents->isChecked());
    QCOMPARE(visibleIds(w), ids);
    QVERIFY(w.statusBar()->currentMessage().contains("Búsqueda abierta"));

    // A colleague's session over the same database gets the same cases, whatever the option
    // that colleague keeps.
    QSettings().setValue(QStringLiteral("busqueda/ignorarTildes"), false);
    fixture::App other = fixture::startApp();
    // openSearchFrom does the work of the menu entry without the chooser and returns an empty text
    // when the file could be used.
    QCOMPARE(other.window->exports().openSearchFrom(path), QString());
    QVERIFY(other.window->findChild<QCheckBox *>(QStringLiteral("chkIgnorarTildes"))->isChecked());
    QCOMPARE(panel(*other.window), before);
    QCOMPARE(visibleIds(*other.window), ids);
}

void TestExports::unusableSearchFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Both controls are valid and differ from what the test sets up. If the file were applied
    // piece by piece until the error, one of them would show in the panel.
    const QJsonObject good { { "textInputBuscar", "Straße" }, { "chkSentencias", false } };
    // Adds one faulty control to the valid ones, so each row fails for that single reason.
    const auto with = [&](const char *key, const QJsonValue &value) {
        QJsonObject controls = good;
        controls.insert(QLatin1String(key), value);
        return searchJson(controls);
    };
    QTest::newRow("not JSON") << QByteArray("{\"formato\": ") << "no es un archivo JSON válido";
    QTest::newRow("not JSON, said in Spanish")
        << QByteArray("[1 2]") << "no es un archivo JSON válido (falta una coma entre dos valores";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "no es una búsqueda guardada";
    QTest::newRow("another format")
        << QByteArray(R"({"formato": "otro", "version": 1})") << "no es una búsqueda guardada";
    QByteArray newer = searchJson(good);
    // Edits the written text, so it relies on toJson() putting one space after the colon. One
    // above the highest known version keeps the row valid when that constant grows.
    newer.replace(
        "\"version\": 1", "\"version\": " + QByteArray::number(savedsearch::kFormatVersion + 1));
    QTest::newRow("newer version") << newer << "versión más nueva";
    QTest::newRow("unknown criterion")
        << QByteArray(R"({"formato": "voranzev-busqueda", "version": 2, "criterios": {"X": ""}})")
        << "criterio desconocido";
    QTest::newRow("criterion of a check box as text") << QByteArray(
        R"({"formato": "voranzev-busqueda", "version": 2, "criterios": {"NoOC": "C"}})")
                                                      << "no es true ni false";
    QByteArray fractional = searchJson(good);
    // 1.5 must be refused and not cut down to version 1, which would read the file as if nothing
    // were wrong.
    fractional.replace("\"version\": 1", "\"version\": 1.5");
    QTest::newRow("fractional version") << fractional << "versión del formato";
    QTest::newRow("unknown control") << with("botonX", "") << "control desconocido";
    QTest::newRow("text for a check box") << with("chkOCS", "no") << "no es true ni false";
    QTest::newRow("number for a field") << with("yearLineEdit", 1990) << "no es un texto";
    QTest::newRow("year that is not a number")
        << with("year2LineEdit", "dos mil") << "el valor de \"YearMax\" no es un año";
    QTest::newRow("combo by index") << with("tipoSentCombo", 1) << "no es un texto";
    QTest::newRow("combo value it does not have")
        << with("tipoSentCombo", "Otra cosa") << "no es una opción";
    QTest::newRow("field too long") << with("temasPrimarios", QString(40000, 'x')) << "supera";
    QTest::newRow("entries not a list")
        << searchJson(good, { { "PaisesLista", "Chile" } }) << "no son una lista";
    QTest::newRow("entry not a text")
        << searchJson(good, { { "PaisesLista", QJsonArray { 1 } } }) << "no es un texto";
    QTest::newRow("unknown checklist")
        << searchJson(good, { { "Otra", QJsonArray() } }) << "lista desconocida";
    QTest::newRow("controls not an object")
        << QByteArray(R"({"formato": "voranzev-busqueda", "version": 1, "controles": []})")
        << "no es un objeto";
    QByteArray huge = searchJson(good);
    // toJson() ends with a closing brace and a line break, so size - 2 is the place just before
    // the brace. Spaces there keep the JSON valid, and the size is the one thing left to object
    // to.
    huge.insert(huge.size() - 2, QByteArray(savedsearch::kMaximumFileSize, ' '));
    QTest::newRow("too large") << huge << "demasiado grande";
    // searchJson has no parameter for this option, which sits at the top level, so the text is
    // parsed, extended and written again.
    QJsonObject accents = QJsonDocument::fromJson(searchJson(good)).object();
    accents.insert(QStringLiteral("ignorarTildes"), QStringLiteral("sí"));
    QTest::newRow("text for the accent option")
        << QJsonDocument(accents).toJson() << "no es true ni false";
}

void TestExports::unusableSearchFileChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    MainWindow &w = *app.window;
    // The search starts out restricted, so a failed opening that cleared the panel would be
    // noticed as much as one that applied part of the file.
    QTest::keyClicks(w.form()->textInputBuscar, QStringLiteral("a"));
    confirmChecklist(w, "paisesButton", { "Perú" });
    const QStringList before = panel(w);
    const QStringList ids = visibleIds(w);
    // Unticking Perú hides C-2; the other three have an "a" in their title.
    QCOMPARE(ids, (QStringList { "C-1", "OC-3", "C-4" }));

    ws->writeFile(QStringLiteral("busqueda.json"), content);
    const QString path = ws->path(QStringLiteral("busqueda.json"));
    fixture::StderrCapture err;
    chooseFile([&] { action(w, "abrirBusquedaAction")->trigger(); }, path);
    const QStringList said = fixture::ownLines(err.text());
    // One message per refused file, which must name both the file and the reason.
    QCOMPARE(said.size(), 1);
    QVERIFY2(
        said.first().contains(path) && said.first().contains(reason), qPrintable(said.first()));
    QVERIFY(w.statusBar()->currentMessage().contains(reason));
    QCOMPARE(panel(w), before);
    QCOMPARE(visibleIds(w), ids);
}

void TestExports::entriesTheDatabaseLacksAreIgnored()
{
    MainWindow &w = *app.window;
    ws->writeFile(QStringLiteral("busqueda.json"),
        searchJson({}, { { "PaisesLista", QJsonArray { "Atlantis", "Chile" } } }));
    fixture::StderrCapture err;
    chooseFile([&] { action(w, "abrirBusquedaAction")->trigger(); }, ws->path("busqueda.json"));
    const QStringList said = fixture::ownLines(err.text());
    QCOMPARE(said.size(), 1);
    // The warning must name the entry that was dropped and not the one that was applied.
    QVERIFY2(said.first().contains("aviso") && said.first().contains("\"Atlantis\"")
            && !said.first().contains("\"Chile\""),
        qPrintable(said.first()));
    QVERIFY(w.statusBar()->currentMessage().contains("Atlantis"));
    // The known entry still takes effect: without Chile, C-1 and C-2 remain. The file is used with
    // a warning, not refused.
    QCOMPARE(visibleIds(w), (QStringList { "C-1", "C-2" }));
    QCOMPARE(fixture::restrictingParts(w.session()), QStringList { "PaisesLista" });
}

void TestExports::eitherFormatVersionSetsTheControls_data()
{
    QTest::addColumn<QByteArray>("content");
    // The same search as this version writes it and as the first version did.
    QTest::newRow("version 2") << QByteArray(R"({"formato": "voranzev-busqueda", "version": 2,
        "criterios": {"Caratula": "a", "NoOC": true, "MenDignidad": "Sí"},
        "desmarcadas": {"PaisesLista": ["Chile"]}, "ignorarTildes": true})");
    // The first format wrote controls at their defaults too: a ticked chkSentencias, an empty
    // combo and a null checklist restrict nothing, so both rows describe the same search.
    QTest::newRow("version 1") << QByteArray(R"({"formato": "voranzev-busqueda", "version": 1,
        "controles": {"textInputBuscar": "a", "chkOCS": false, "chkSentencias": true,
            "menDignidadCombo": "Sí", "tipoSentCombo": ""},
        "desmarcadas": {"PaisesLista": ["Chile"], "Formulas": null}, "ignorarTildes": true})");
}

void TestExports::eitherFormatVersionSetsTheControls()
{
    QFETCH(QByteArray, content);
    MainWindow &w = *app.window;
    QTest::keyClicks(
        w.form()->artsViolados, QStringLiteral("5")); // left over: the file replaces it
    ws->writeFile(QStringLiteral("busqueda.json"), content);
    QCOMPARE(w.exports().openSearchFrom(ws->path(QStringLiteral("busqueda.json"))), QString());
    QCOMPARE(w.form()->textInputBuscar->text(), QStringLiteral("a"));
    QVERIFY(!w.form()->chkOCS->isChecked() && w.form()->chkSentencias->isChecked());
    QCOMPARE(w.form()->menDignidadCombo->currentText(), QStringLiteral("Sí"));
    QVERIFY(w.form()->artsViolados->text().isEmpty());
    QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("chkIgnorarTildes"))->isChecked());
    // The state keeps what is unticked, so entries that the file does not mention stay ticked.
    QCOMPARE(w.session().state().unticked[checklists::Paises], QStringList { "Chile" });
    QStringList names = fixture::restrictingParts(w.session());
    names.sort();
    // Four parts and no more: neither the defaults listed in the first format nor the "5" typed
    // earlier may count as a restriction.
    QCOMPARE(names, (QStringList { "Caratula", "MenDignidad", "NoOC", "PaisesLista" }));
}

// A text that starts with U+FEFF keeps it, in the table and in both formats, whether the loader
// shares it, decodes it as a long text or keeps it as UTF-8 for display; a NUL stays in CSV and
// makes a workbook refuse the export, naming its cell.
void TestExports::cellTextIsKeptExactly()
{
    const QString mark(QChar(0xFEFF));
    auto row = fixture::makeRow("C-1", 1990);
    row[Caratula] = mark + QStringLiteral("Caso Loayza");
    row[TemaSecundario] = mark + QString(200, QLatin1Char('v'));
    row[Hechos] = mark + QStringLiteral("Hechos del caso");
    auto withNul = fixture::makeRow("C-2", 1991);
    // The length is given because the text would otherwise end at the NUL. The 14 bytes are 5 of
    // "antes", the NUL and 8 of "después", whose é takes two bytes in UTF-8.
    withNul[Observaciones] = QByteArray("antes\0después", 14);
    // Destroys the window first, in the same order as cleanup(), since init() has already started
    // one on the usual corpus.
    app = {};
    ws.reset(); // gives the working directory back before the next one takes it
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases({ row, withNul });
    app = fixture::startApp();
    const QAbstractItemModel &model = *app.window->proxy();
    for (int column : { Caratula, TemaSecundario, Hechos })
        QCOMPARE(model.index(0, column).data().toString(), row[column].toString());

    // Called directly, exportCasesTo has finished writing when it returns, so the file is read
    // without waiting for background work. Failures come out as a FileWriteError.
    app.window->exports().exportCasesTo(ws->path("casos.csv"));
    const auto csv = fixture::parseDelimited(bomless(ws->path("casos.csv")), QLatin1Char(','));
    QVERIFY(csv);
    // bomless takes away the mark of the file alone; the U+FEFF that starts each cell must still
    // be there.
    for (int column : { Caratula, TemaSecundario, Hechos })
        QCOMPARE(csv->at(1).at(column), row[column].toString());
    QCOMPARE(csv->at(2).at(Observaciones), QStringLiteral("antes") + QChar(0) + "después");

    try {
        app.window->exports().exportCasesTo(ws->path("casos.xlsx"));
        QFAIL("a NUL was written into a workbook");
    } catch (const FileWriteError &e) {
        // Row 3 because the sheet counts from 1 and the header is row 1, C-1 row 2 and C-2 row 3.
        // The column is also counted from 1, hence the + 1 on the schema index.
        QVERIFY2(QString::fromUtf8(e.what()).contains(
                     QStringLiteral("fila 3, columna %1").arg(Observaciones + 1)),
            e.what());
    }
    // The refused export must not leave a partial workbook behind.
    QVERIFY(!QFile::exists(ws->path("casos.xlsx")));
    // With C-2 filtered out the same export succeeds, because the visible rows alone are written.
    // The search also has to find the title despite the mark at its start.
    app.window->form()->textInputBuscar->setText(QStringLiteral("Loayza"));
    QCOMPARE(app.window->proxy()->rowCount(), 1);
    app.window->exports().exportCasesTo(ws->path("casos.xlsx"));
    const auto sheet = fixture::readXlsx(ws->path("casos.xlsx"));
    QVERIFY(sheet);
    for (int column : { Caratula, TemaSecundario, Hechos })
        QCOMPARE(sheet->rows.at(1).at(column).value, row[column].toString());
}

// "Exportar como paquete de datos…": a folder, the visible cases in it as casos.csv with their
// descriptor; files of a package already there are replaced only when the user says so.
void TestExports::dataPackageFromTheMenu()
{
    MainWindow &w = *app.window;
    QTest::mouseClick(w.form()->chkOCS, Qt::LeftButton); // hides OC-3
    QTemporaryDir out;
    // Opens the folder chooser and accepts the temporary folder. NoButton means that no question
    // is expected; any other button is the answer to the question about replacing files.
    const auto chooseFolder = [&](QMessageBox::StandardButton answer) {
        return fixture::inModalDialog([&] { action(w, "exportarPaqueteAction")->trigger(); },
            [&](QDialog &d) {
                auto *dialog = qobject_cast<QFileDialog *>(&d);
                QVERIFY(dialog);
                QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
                dialog->setDirectory(out.path());
                if (answer != QMessageBox::NoButton) {
                    // The question comes once the folder is chosen.
                    QTimer::singleShot(0, [answer] {
                        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                        if (box)
                            box->button(answer)->click();
                    });
                }
                static_cast<QDialog *>(dialog)->accept();
            });
    };
    QVERIFY(chooseFolder(QMessageBox::NoButton));
    QVERIFY(fixture::waitForBackgroundWork(w));
    QCOMPARE(fixture::listing(out.path()), (QStringList { "casos.csv", "datapackage.json" }));
    const auto records = fixture::parseDelimited(
        QString::fromUtf8(fixture::contents(out.filePath("casos.csv"))), QLatin1Char(','));
    QVERIFY(records);
    QCOMPARE(records->first(), headers());
    QCOMPARE(records->mid(1), visibleTexts(*w.proxy()));
    const QJsonObject descriptor
        = QJsonDocument::fromJson(fixture::contents(out.filePath("datapackage.json"))).object();
    const QJsonArray fields = descriptor.value("resources")
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value("schema")
                                  .toObject()
                                  .value("fields")
                                  .toArray();
    // The fields follow the order of the schema, so the column constants serve as positions in
    // this array.
    QCOMPARE(fields.size(), schema::kColumnCount);
    QCOMPARE(fields.at(Fecha).toObject().value("type").toString(), QStringLiteral("date"));
    QCOMPARE(fields.at(Year).toObject().value("type").toString(), QStringLiteral("integer"));
    QCOMPARE(fields.at(Caratula).toObject().value("type").toString(), QStringLiteral("string"));
    QCOMPARE(descriptor.value("procedencia").toObject().value("casosEnElResultado").toInt(), 3);

    // Once more: the files are there, and "No" leaves them as they were.
    QTest::mouseClick(w.form()->chkOCS, Qt::LeftButton); // OC-3 shown again
    const QByteArray before = fixture::contents(out.filePath("casos.csv"));
    QVERIFY(chooseFolder(QMessageBox::No));
    QVERIFY(fixture::waitForBackgroundWork(w));
    // Compared byte by byte with the copy read before the question.
    QCOMPARE(fixture::contents(out.filePath("casos.csv")), before);
    QVERIFY(chooseFolder(QMessageBox::Yes));
    QVERIFY(fixture::waitForBackgroundWork(w));
    QVERIFY(fixture::contents(out.filePath("casos.csv")).contains("OC-3"));
}

// "Exportar citas…" of the selected cases as text in the style chosen in the dialog, which is
// remembered; the context menu then copies in that style.
void TestExports::citationsFromTheMenu()
{
    MainWindow &w = *app.window;
    QTableView &table = *w.form()->tablaMuestra;
    // One cell in each of two rows, in different columns: a case counts as selected through any of
    // its cells, which the "(2)" in the dialog confirms.
    table.selectionModel()->select(w.proxy()->index(0, Caratula), QItemSelectionModel::Select);
    table.selectionModel()->select(w.proxy()->index(2, Fecha), QItemSelectionModel::Select);
    QTemporaryDir out;
    const bool seen = fixture::inModalDialog([&] { action(w, "exportarCitasAction")->trigger(); },
        [&](QDialog &d) {
            auto *dialog = qobject_cast<QFileDialog *>(&d);
            QVERIFY(dialog);
            auto *selected = dialog->findChild<QCheckBox *>("citasSeleccionadosCheck");
            auto *style = dialog->findChild<QComboBox *>("estiloCitasCombo");
            QVERIFY(selected && style);
            QCOMPARE(selected->text(), QStringLiteral("Solo los casos seleccionados (2)"));
            selected->setChecked(true);
            style->setCurrentIndex(style->findText("APA 7"));
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QCOMPARE(types->count(), 4);
            types->setCurrentIndex(3); // text, one citation per line
            // setCurrentIndex changes the combo but does not emit the activated signal from which
            // the dialog derives filterSelected, so the signal is sent by hand.
            emit dialog->filterSelected(types->currentText());
            dialog->setDirectory(out.path());
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText("citas");
            static_cast<QDialog *>(dialog)->accept();
        });
    QVERIFY(seen);
    QVERIFY(fixture::waitForBackgroundWork(w));
    QCOMPARE(fixture::listing(out.path()), QStringList { "citas.txt" });
    // One citation per line in table order, each ended by a line break: rows 0 and 2, which are
    // C-1 and OC-3.
    const QString expected = citations::cite(citations::Style::Apa, referenceAt(*w.proxy(), 0))
        + '\n' + citations::cite(citations::Style::Apa, referenceAt(*w.proxy(), 2)) + '\n';
    QCOMPARE(QString::fromUtf8(fixture::contents(out.filePath("citas.txt"))), expected);
    // The style picked in the dialog becomes the application's: the menu entry is checked and the
    // setting stored, without a separate step.
    QVERIFY(action(w, "estiloApaAction")->isChecked());
    QCOMPARE(QSettings().value("citas/estilo").toString(), QStringLiteral("apa"));

    // The copy of the selected cases follows the style chosen; "Corte IDH" from the menu.
    w.citations().copySelected();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // A change of style from the menu must reach the next copy at once; the selection is still the
    // same two cases.
    action(w, "estiloCorteIdhAction")->trigger();
    w.citations().copySelected();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("Corte IDH. "));
}

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
