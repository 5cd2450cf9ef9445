// The search over the whole text through the real window and the command line: the field with
// the other criteria and the checklists, its marks, the highlights of the case record, the
// concordance window, saved searches and the batch options.
#include "app/actions.h"
#include "app/exportscontroller.h"
#include "app/mainwindow.h"
#include "app/casetablecontroller.h"
#include "filtering/casesession.h"
#include "filtering/checklists.h"
#include "filtering/concordance.h"
#include "filtering/customsortfilterproxymodel.h"
#include "interaction/caserecord.h"
#include "interaction/concordancewindow.h"
#include "interaction/savedsearch.h"
#include "support/appfixture.h"
#include "support/readback.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QAbstractItemModelTester>
#include <QtTest>

#include <functional>
#include <numeric>

using namespace schema::col;

// Drives the application as a user would, by keys, clicks and batch runs, and compares the IDs
// that come out with lists worked out from five small made-up cases. Each test, and each data row
// of the batch test, gets a fresh workspace and a window started on it. The search field stays
// disabled until the text is indexed on another thread, so a test has to wait for it before
// typing. Once it is enabled, a keystroke filters at once and the visible rows can be compared
// without another wait. Dialogs are handled in callbacks that run while they are open.
class TestTextSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fieldSearchesWithTheOtherCriteria();
    void unreadableQueryIsMarked();
    void anotherDatabaseIsIndexedAgain();
    void recordHighlightsTheHits();
    void concordanceWindow();
    void longConcordanceSortsOnAThread();
    void savedSearchKeepsTheQuery();
    void batchOptions_data();
    void batchOptions();

private:
    MainWindow &window() const { return *app.window; }
    QLineEdit *field() const;
    QStringList visibleIds() const;
    void waitIndexed();
    // Runs body on the first modal dialog of type Dialog that open() leads to, however later it
    // appears (the concordance is worked out on a thread first), then closes it.
    template <class Dialog>
    void whenShown(const std::function<void()> &open, const std::function<void(Dialog &)> &body);

    // Declared before app, so it is destroyed after it and the window never outlives the files it
    // was started on.
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
};

namespace {

// The expected results in the tests are worked out by hand from these texts and years, and their
// order is the order of the rows returned here. Changing a word, a year or the order means going
// through the expected lists again.
std::vector<fixture::Row> corpus()
{
    // Captions and countries go through fromUtf8 because they carry accents; the IDs are plain
    // ASCII.
    auto row = [](const char *id, int year, const char *caption, const char *country) {
        fixture::Row r = fixture::makeRow(QString::fromLatin1(id), year);
        r[Caratula] = QString::fromUtf8(caption);
        r[Pais] = QString::fromUtf8(country);
        return r;
    };
    // "Perú" stands in three columns, the caption, the country and the facts, which gives the
    // three hits counted in the record test. "Lima" is here too, so "peru OR -lima" can keep this
    // case only through its first half.
    auto c1 = row("C-1", 1990, "Loayza vs. Perú", "Perú");
    c1[Hechos] = QStringLiteral("El niño fue detenido en Perú.");
    c1[ParrafosDestacados] = QStringLiteral("La dignidad humana es inviolable.");
    c1[OtrosTratados] = QStringLiteral("Informe de Lima");
    // Has "derechos" but falls before 1999, so a minimum year of 1999 tells it apart from C-3. It
    // is also the one case with the exact phrase "vida digna".
    auto c2 = row("C-2", 1995, "Gómez vs. Chile", "Chile");
    c2[Hechos] = QStringLiteral("Desaparición forzada de personas en Lima.");
    c2[Observaciones] = QStringLiteral("Vida digna y derechos humanos.");
    // Shares "derechos humanos" with C-2; "Tortura" is what a query such as "derechos -tortura"
    // drops it by.
    auto c3 = row("C-3", 2000, "Torres vs. Chile", "Chile");
    c3[Hechos] = QStringLiteral("Tortura y desaparición; violación de derechos humanos");
    // Has the singular "derecho" and not the plural, which shows that a word without an asterisk
    // is matched whole. Its country is empty.
    auto oc1 = row("OC-1", 2005, "Opinión consultiva", "");
    oc1[Hechos] = QStringLiteral("Consulta sobre la pena de muerte y el derecho a la vida.");
    oc1[Etiquetas] = QStringLiteral("Dignidad. Vida.");
    // Two hits of "dignidad" in two columns and in different case, so one case gives two
    // concordance lines.
    auto c4 = row("C-4", 2010, "Ñandú vs. Estado", "Paraguay");
    c4[Hechos] = QStringLiteral("NIÑA indígena; DIGNIDAD");
    c4[Observaciones] = QStringLiteral("<b>dignidad</b>"); // shown as written, never as markup
    return { c1, c2, c3, oc1, c4 };
}

// Starts at 1 to leave the header out. With no records, or with a header alone, the list is empty;
// a record without cells gives an empty ID.
QStringList firstColumn(const QVector<QStringList> &records)
{
    QStringList ids;
    for (int r = 1; r < records.size(); ++r)
        ids << records[r].value(0);
    return ids;
}

// The first column of the rows of a CSV or XLSX file that the application wrote, header aside.
QStringList idsIn(const QString &path)
{
    // The extension picks the reader. Failures come back as a one-item list with a message, not as
    // a test failure, so a test can also expect that a file was not written by asking for "(no
    // existe)".
    if (path.endsWith(QLatin1String(".xlsx"))) {
        const std::optional<fixture::XlsxSheet> sheet = fixture::readXlsx(path);
        if (!sheet)
            return { "(no se pudo leer)" };
        // Only the first cell of each row is kept, enough for firstColumn() to treat the sheet as
        // it does a CSV.
        QVector<QStringList> records;
        for (const auto &row : sheet->rows)
            records << QStringList { row.value(0).value };
        return firstColumn(records);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { "(no existe)" };
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QChar(0xFEFF));
    const auto records = fixture::parseDelimited(text, QLatin1Char(','));
    return records ? firstColumn(*records) : QStringList { "(CSV mal formado)" };
}

} // namespace

void TestTextSearch::init()
{
    // The database has to be written before startApp(), since the window starts reading cases from
    // it straight away.
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(corpus());
    app = fixture::startApp();
}

void TestTextSearch::cleanup()
{
    // The reverse order of init(): the window goes first, then the workspace it reads from.
    // Resetting a window that batchOptions() has already released does nothing.
    app.window.reset();
    ws.reset();
}

QLineEdit *TestTextSearch::field() const
{
    // Found by object name, so renaming the widget makes this return null; the first test checks
    // for that before using it.
    return window().findChild<QLineEdit *>(QStringLiteral("busquedaTextoLineEdit"));
}

QStringList TestTextSearch::visibleIds() const
{
    // Read from the session and not from the table view, so it works while the window is not
    // shown. The IDs keep the session's order, which the comparisons depend on.
    QStringList ids;
    for (const CaseRow *row : window().session().visibleRows())
        ids << row->text(ID);
    return ids;
}

void TestTextSearch::waitIndexed()
{
    // Keeps the event loop running until the field is enabled. On a timeout the macro returns from
    // this helper alone, with the failure recorded, and the calling test goes on.
    QTRY_VERIFY(field()->isEnabled());
}

template <class Dialog>
void TestTextSearch::whenShown(
    const std::function<void()> &open, const std::function<void(Dialog &)> &body)
{
    // A failed QVERIFY inside the lambda leaves only the lambda, and one inside body leaves only
    // body. The outer QVERIFY is what reports that no window came up.
    QVERIFY(fixture::inNewWindow(open, [&](QDialog &shown) {
        auto *dialog = qobject_cast<Dialog *>(&shown);
        QVERIFY(dialog);
        body(*dialog);
    }));
}

void TestTextSearch::fieldSearchesWithTheOtherCriteria()
{
    QLineEdit *f = field();
    QVERIFY(f);
    // These checks come before waitIndexed() on purpose: they need the state in which indexing has
    // not yet finished, which holds as long as the event loop has not run.
    QCOMPARE(f->accessibleName(), QStringLiteral("Buscar en todo el texto"));
    // Indexed on a thread of its own once the cases are read, the field waiting meanwhile.
    QVERIFY(!f->isEnabled());
    QCOMPARE(f->placeholderText(), QStringLiteral("Indexando el texto…"));
    QVERIFY(window().statusBar()->findChild<QProgressBar *>(QStringLiteral("progresoTarea")));
    waitIndexed();
    QCOMPARE(f->placeholderText(), QStringLiteral("Buscar en todo el texto"));
    // Waited for separately, as the bar may go a little later than the field is enabled.
    QTRY_VERIFY(!window().statusBar()->findChild<QProgressBar *>(QStringLiteral("progresoTarea")));
    QVERIFY(f->toolTip().contains(QStringLiteral("dign*")));

    // Keystroke by keystroke, with the other criteria and the lists.
    auto *counter = window().statusBar()->findChild<QLabel *>(QStringLiteral("contadorCasos"));
    // "derechos" is in C-2 and C-3. OC-1 has only "derecho" and stays out. The text query counts
    // as one active criterion in the counter.
    QTest::keyClicks(f, QStringLiteral("derechos"));
    QCOMPARE(visibleIds(), (QStringList { "C-2", "C-3" }));
    QCOMPARE(
        counter->text(), QStringLiteral("2 de 5 casos · criterios activos: 1 · listas activas: 0"));
    // A minimum year: C-2 is from 1995 and goes, C-3 is from 2000 and stays.
    QTest::keyClicks(window().form()->yearLineEdit, QStringLiteral("1999"));
    QCOMPARE(visibleIds(), QStringList { "C-3" });
    QTest::keyClick(f, Qt::Key_Backspace); // "derecho": another word
    QCOMPARE(visibleIds(), QStringList { "OC-1" });
    // The field now reads "derecho* OR dignidad". The asterisk brings back C-3 through "derechos",
    // OC-1 matches both halves, and C-4 comes in through "dignidad". C-1 has "dignidad" too but is
    // from 1990, below the minimum year.
    QTest::keyClicks(f, QStringLiteral("* OR dignidad"));
    QCOMPARE(visibleIds(), (QStringList { "C-3", "OC-1", "C-4" }));
    // The click does not return while the modal dialog is open, so the list is changed and
    // accepted from the callback.
    QVERIFY(
        fixture::inModalDialog([&] { window().findChild<QPushButton *>("paisesButton")->click(); },
            [](QDialog &dialog) {
                auto *entries
                    = qobject_cast<QStandardItemModel *>(dialog.findChild<QListView *>()->model());
                // Every entry is set, not just the wanted one, so the result does not depend on
                // what was checked at the start. Of the three cases left, only C-4 is from
                // Paraguay.
                for (int r = 0; r < entries->rowCount(); ++r)
                    entries->item(r)->setCheckState(
                        entries->item(r)->text() == "Paraguay" ? Qt::Checked : Qt::Unchecked);
                dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            }));
    QCOMPARE(visibleIds(), QStringList { "C-4" });
    // Two criteria, the text and the year, and one list, the countries.
    QCOMPARE(
        counter->text(), QStringLiteral("1 de 5 casos · criterios activos: 2 · listas activas: 1"));

    // "Reestablecer" clears it with the rest.
    QTest::mouseClick(window().form()->clearSelections, Qt::LeftButton);
    // All five cases are back, so the year and the country list were cleared as well as the text.
    QCOMPARE(f->text(), QString());
    QCOMPARE(visibleIds().size(), 5);

    // Ctrl+F, from anywhere in the window.
    window().show();
    // Keyboard focus and shortcuts need an active window. The focus is put on the table first, so
    // that finding it in the field afterwards proves the shortcut moved it.
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    window().form()->tablaMuestra->setFocus();
    QTest::keyClick(window().form()->tablaMuestra, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), f);
}

void TestTextSearch::unreadableQueryIsMarked()
{
    waitIndexed();
    QLineEdit *f = field();
    auto *sign = f->findChild<QAction *>(QStringLiteral("consultaNoValidaAction"));
    // The opening quote is never closed. The query cannot be read, and all five cases stay visible
    // instead of none.
    QTest::keyClicks(f, QStringLiteral("\"vida digna"));
    QCOMPARE(visibleIds().size(), 5); // filters nothing
    const QString why
        = QStringLiteral("Consulta no válida: faltan las comillas que cierran una frase");
    // The same reason has to appear in the status bar, the tooltip and the accessible description,
    // so it does not rest on the colour and the icon alone.
    QCOMPARE(window().statusBar()->currentMessage(), why);
    QVERIFY(f->toolTip().startsWith(why));
    QCOMPARE(f->accessibleDescription(), why);
    QVERIFY(sign && sign->isVisible());
    QVERIFY(f->palette().color(QPalette::Base) != window().palette().color(QPalette::Base));

    // The closing quote completes the phrase "vida digna", found only in C-2. The message, the
    // sign and the description must then go without any further action.
    QTest::keyClicks(f, QStringLiteral("\""));
    QCOMPARE(visibleIds(), QStringList { "C-2" });
    QCOMPARE(window().statusBar()->currentMessage(), QString());
    QVERIFY(!sign->isVisible());
    QCOMPARE(f->accessibleDescription(), QString());
}

void TestTextSearch::anotherDatabaseIsIndexedAgain()
{
    waitIndexed();
    QTest::keyClicks(field(), QStringLiteral("tortura"));
    QCOMPARE(visibleIds(), QStringList { "C-3" });
    // The same word, "tortura", is put in another case of the second database. If the old index
    // were still in use, the search could not give C-9.
    auto other = fixture::makeRow(QStringLiteral("C-9"), 2001);
    other[Hechos] = QStringLiteral("Tortura en un cuartel.");
    fixture::writeDatabase(
        ws->path(QStringLiteral("otra.db")), { other, fixture::makeRow("C-8", 2002) });
    QVERIFY(fixture::openDatabase(window(), ws->path(QStringLiteral("otra.db"))));
    QCOMPARE(field()->text(), QString()); // a new database starts from a neutral search
    // Checked right after the database is opened: the field must be closed again before anything
    // can be typed against the old index.
    QVERIFY(!field()->isEnabled());
    waitIndexed();
    QTest::keyClicks(field(), QStringLiteral("tortura"));
    QCOMPARE(visibleIds(), QStringList { "C-9" });
}

void TestTextSearch::recordHighlightsTheHits()
{
    // "peru" is typed without its accent and still has to find "Perú".
    waitIndexed();
    // The words shown, never the excluded ones: C-1 has "Lima" too.
    QTest::keyClicks(field(), QStringLiteral("peru OR -lima"));
    // C-2 is the one left out: it has "Lima" and no "Perú". The other three besides C-1 match
    // because they lack "Lima".
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-3", "OC-1", "C-4" }));
    const QString hit = QStringLiteral("<span style=\"background-color:#ffe680;color:#000000;\">");
    QVERIFY(fixture::inNewWindow(
        [&] { window().caseTable().openRecord(window().proxy()->index(0, 0)); },
        [&](QDialog &dialog) {
            // static_cast does not check the type, so this relies on openRecord() showing a
            // CaseRecordDialog.
            auto &record = static_cast<CaseRecordDialog &>(dialog);
            auto *caption = record.findChild<QLabel *>(QStringLiteral("valor_1"));
            QCOMPARE(caption->textFormat(), Qt::RichText);
            QVERIFY2(caption->text().contains(hit + QStringLiteral("Perú</span>")),
                qPrintable(caption->text()));
            QVERIFY(record.findChild<QLabel *>(QStringLiteral("valor_3"))
                        ->text()
                        .contains(hit + QStringLiteral("Perú</span>")));
            // Holds "Lima", the excluded word. The label stays plain text, since a value without a
            // highlight does not need rich text.
            auto *treaties = record.findChild<QLabel *>(QStringLiteral("valor_22"));
            QCOMPARE(treaties->textFormat(), Qt::PlainText);
            QCOMPARE(treaties->text(), QStringLiteral("Informe de Lima"));
            QCOMPARE(record.hitCount(), 3); // the country, a hidden column, too
            // The caption is the first of the three columns with a hit, so the record starts
            // there.
            QCOMPARE(record.hitColumn(), int(Caratula));
            QVERIFY(record.findChild<QLabel *>(QStringLiteral("posicionLabel"))
                        ->text()
                        .endsWith(QStringLiteral("3 coincidencias")));
        }));

    // Opened at the first occurrence, far down the record; texts are never read as markup.
    QTest::mouseClick(window().form()->clearSelections, Qt::LeftButton);
    QTest::keyClicks(field(), QStringLiteral("dignidad"));
    // Row 1 of this result is OC-1, whose only "dignidad" is in Etiquetas. That is the column
    // expected below, and the scroll bar has to move to reach it.
    QCOMPARE(visibleIds(), (QStringList { "C-1", "OC-1", "C-4" }));
    QVERIFY(fixture::inNewWindow(
        [&] { window().caseTable().openRecord(window().proxy()->index(1, 0)); },
        [&](QDialog &dialog) {
            auto &record = static_cast<CaseRecordDialog &>(dialog);
            QCOMPARE(record.hitColumn(), int(Etiquetas));
            // Waited for, since scrolling to the hit may take place only after the dialog has been
            // laid out.
            QTRY_VERIFY(record.findChild<QScrollArea *>()->verticalScrollBar()->value() > 0);
            // The hits must be worked out again for the new case: one in Hechos and one in
            // Observaciones. In the latter the tags of the text are escaped, and only the word
            // between them gets the highlight.
            record.showRow(2); // "Siguiente": C-4, its own occurrences
            QCOMPARE(record.hitCount(), 2);
            QVERIFY(record.findChild<QLabel *>(QStringLiteral("valor_20"))
                        ->text()
                        .contains(QStringLiteral("&lt;b&gt;") + hit
                            + QStringLiteral("dignidad</span>&lt;/b&gt;")));
        }));
}

void TestTextSearch::concordanceWindow()
{
    waitIndexed();
    QAction *action = window().findChild<QAction *>(QStringLiteral("concordanciaAction"));
    QVERIFY(action && !action->isEnabled()); // nothing to look for yet
    QTest::keyClicks(field(), QStringLiteral("-lima"));
    QVERIFY(!action->isEnabled()); // exclusions show no word
    field()->clear();
    QTest::keyClicks(field(), QStringLiteral("dignidad"));
    QVERIFY(action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    QVERIFY(window().actions().menu(actions::Menu::File)->actions().contains(action));

    // Created outside the callback because the exported CSV is read again after the dialog has
    // closed.
    QTemporaryDir out;
    window().show();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    field()->setFocus();
    whenShown<ConcordanceDialog>([&] { QTest::keyClick(field(), Qt::Key_K, Qt::ControlModifier); },
        [&](ConcordanceDialog &dialog) {
            // Watches the model for as long as the dialog is used, and reports a test failure if a
            // sort or a change breaks the rules of an item model.
            QAbstractItemModelTester tester(
                &dialog.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            const ConcordanceModel &model = dialog.model();
            // Joins the cells of a row with bars, so one comparison covers all columns, including
            // an empty text before or after the hit.
            const auto line = [&](int row) {
                QStringList cells;
                for (int c = 0; c < ConcordanceModel::kColumnCount; ++c)
                    cells << model.index(row, c).data().toString();
                return cells.join(QLatin1String(" | "));
            };
            // One line per hit and not per case: C-1 and OC-1 give one each, C-4 gives two.
            QCOMPARE(model.rowCount(), 4);
            QCOMPARE(line(0),
                QStringLiteral("C-1 | Loayza vs. Perú | Párrafos destacados | La | dignidad | "
                               "humana es inviolable."));
            QCOMPARE(line(1),
                QStringLiteral("OC-1 | Opinión consultiva | Etiquetas |  | Dignidad | . Vida."));
            QCOMPARE(line(2),
                QStringLiteral("C-4 | Ñandú vs. Estado | Hechos | NIÑA indígena; | DIGNIDAD | "));
            QCOMPARE(line(3),
                QStringLiteral("C-4 | Ñandú vs. Estado | Observaciones | <b> | dignidad | </b>"));
            // Four hits in three cases; the total of three is that of the visible cases, not of
            // the five in the database.
            QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("resumenConcordancia"))->text(),
                QStringLiteral("«dignidad»: 4 coincidencias en 3 de 3 casos visibles"));
            // Until a sort, the window holds no line: it finds them again as they are shown.
            QVERIFY(model.pagedLines());
            const auto ids = [&] {
                QStringList found;
                for (int r = 0; r < model.rowCount(); ++r)
                    found << model.index(r, 0).data().toString();
                return found;
            };
            // By the word just before the hit: "indígena" before "La".
            dialog.view().sortByColumn(ConcordanceModel::Before, Qt::AscendingOrder);
            // The words compared are nothing, "b", "indígena" and "La", with case ignored. Sorted
            // by the whole text before the hit, "NIÑA indígena;" would come after "La" and C-4
            // would be last.
            QCOMPARE(ids(), (QStringList { "OC-1", "C-4", "C-4", "C-1" }));
            QCOMPARE(line(2),
                QStringLiteral("C-4 | Ñandú vs. Estado | Hechos | NIÑA indígena; | DIGNIDAD | "));
            // By the word just after it, from the last: "vida", "humana", "b", nothing.
            dialog.view().sortByColumn(ConcordanceModel::After, Qt::DescendingOrder);
            QCOMPARE(ids(), (QStringList { "OC-1", "C-1", "C-4", "C-4" }));

            // The record, opened at the hit of the line: C-4's second, not its first.
            const int row = 2;
            QCOMPARE(line(row),
                QStringLiteral("C-4 | Ñandú vs. Estado | Observaciones | <b> | dignidad | </b>"));
            QVERIFY(fixture::inNewWindow(
                [&] {
                    QTableView &view = dialog.view();
                    // The click needs the position of the cell in the viewport, so it is asked of
                    // the view after the sort.
                    const QRect cell = view.visualRect(model.index(row, ConcordanceModel::Id));
                    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
                    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
                },
                [&](QDialog &record) {
                    QCOMPARE(
                        static_cast<CaseRecordDialog &>(record).hitColumn(), int(Observaciones));
                    // A colour other than that of the ordinary highlights, looked for in the
                    // column of the line that was double-clicked.
                    QVERIFY(record.findChild<QLabel *>(QStringLiteral("valor_20"))
                                ->text()
                                .contains(QStringLiteral("#ffa94d")));
                }));

            // Exported as shown, through the case export's writers.
            for (const char *name : { "concordancia.csv", "concordancia.xlsx" }) {
                dialog.exportTo(out.filePath(QLatin1String(name)));
                // Compared with ids() as it is now, so the file must follow the sort of the window
                // and not the order in which the hits were found.
                QCOMPARE(idsIn(out.filePath(QLatin1String(name))), ids());
            }
        });
    // Opened without text mode, so the line ends are compared exactly as written. OC-1 comes right
    // after the header, as in the last sort, and its empty text before the hit leaves two commas
    // together.
    QFile csv(out.filePath(QStringLiteral("concordancia.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(
        QString::fromUtf8(csv.readAll())
            .contains(QStringLiteral("ID,Carátula,Columna,Antes,Coincidencia,Después\r\n"
                                     "OC-1,Opinión consultiva,Etiquetas,,Dignidad,. Vida.\r\n")));
    QTRY_VERIFY(action->isEnabled());
}

// A concordance too long to sort between two frames is sorted on a thread, with its progress in
// the window; a cancelled sort leaves the lines as they were.
void TestTextSearch::longConcordanceSortsOnAThread()
{
    waitIndexed();
    const CaseSession &session = window().session();
    // The four lines of "dignidad", made directly without the window. Repeated 5250 times they
    // give 21000 lines, enough to have the sort done on a thread.
    const std::vector<concordance::Line> found = concordance::lines(
        session.visibleRows(), textquery::parse(QStringLiteral("dignidad")).shownTerms());
    QCOMPARE(found.size(), size_t(4));
    std::vector<concordance::Line> many;
    for (int i = 0; i < 5250; ++i)
        many.insert(many.end(), found.begin(), found.end());
    std::vector<int> places(many.size());
    std::iota(places.begin(), places.end(), 0);
    // The expected order is worked out here in one go: expected[i] is the index in many of the
    // line that belongs at place i.
    const std::vector<size_t> expected = ConcordanceModel::sortedOrder(
        session.table(), many, places, ConcordanceModel::Before, Qt::AscendingOrder);
    // Unlike the dialog opened from the window, this one is given its lines, so the test decides
    // how many there are.
    ConcordanceDialog dialog(session.sharedTable(), many, QStringLiteral("dignidad"), 3, {});
    QAbstractItemModelTester tester(
        &dialog.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    dialog.show();
    // The bar is looked up anew each time, because it exists only while a task runs; a kept
    // pointer could be left dangling.
    const auto busy
        = [&] { return dialog.findChild<QProgressBar *>(QStringLiteral("progresoTarea")); };

    dialog.view().sortByColumn(ConcordanceModel::Before, Qt::AscendingOrder);
    QVERIFY(busy());
    QCOMPARE(dialog.model().lines(), many); // not yet: the window is not held up
    QTRY_VERIFY(!busy());
    // Lines are compared by value. The many equal copies can therefore change places among
    // themselves without a failure.
    for (size_t i = 0; i < many.size(); ++i)
        QVERIFY(dialog.model().lines()[i] == many[expected[i]]);
    QCOMPARE(
        dialog.model().index(0, ConcordanceModel::Id).data().toString(), QStringLiteral("OC-1"));

    // The result of the finished sort is the state that the cancelled one must leave untouched.
    const std::vector<concordance::Line> sorted = dialog.model().lines();
    dialog.view().sortByColumn(ConcordanceModel::After, Qt::DescendingOrder);
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cancelarTarea"));
    QVERIFY(cancel);
    // The button is there before it is visible, and a click needs it visible. The sort must still
    // be running by then, which the next check makes sure of; far fewer lines could finish first.
    QTRY_VERIFY(cancel->isVisible());
    QVERIFY(busy());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!busy());
    QCOMPARE(dialog.model().lines(), sorted);
}

void TestTextSearch::savedSearchKeepsTheQuery()
{
    waitIndexed();
    // C-2 and C-3 have "derechos", and "-tortura" takes C-3 out. A second criterion is filled in
    // so that the file holds more than the text query.
    QTest::keyClicks(field(), QStringLiteral("derechos -tortura"));
    QTest::keyClicks(window().form()->textInputBuscar, QStringLiteral("vs"));
    const QStringList before = visibleIds();
    QCOMPARE(before, QStringList { "C-2" });
    const QString path = ws->path(QStringLiteral("busqueda.json"));
    window().exports().saveSearchTo(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(saved.value("texto").toString(), QStringLiteral("derechos -tortura"));
    QCOMPARE(saved.value("version").toInt(), 3); // versions that would ignore "texto" refuse it

    // The search is cleared first, so the text and the result compared below can only come from
    // the file.
    QTest::mouseClick(window().form()->clearSelections, Qt::LeftButton);
    QCOMPARE(visibleIds().size(), 5);
    // An empty string means that the search was opened without an error message.
    QCOMPARE(window().exports().openSearchFrom(path), QString());
    QCOMPARE(field()->text(), QStringLiteral("derechos -tortura"));
    QCOMPARE(visibleIds(), before);
}

void TestTextSearch::batchOptions_data()
{
    // The arguments of the run, its exit code, the file to look at, the IDs expected in it and a
    // piece of the error output.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("says");
    QTest::newRow("cases of a query")
        << QStringList { "--texto", "derechos humanos", "--export-cases", "casos.csv" } << 0
        << "casos.csv" << QStringList { "C-2", "C-3" } << "";
    // "humanos" is in C-2 and C-3; the minimum year of 1999 in the saved search leaves only C-3.
    QTest::newRow("with a saved search and its own query") << QStringList {
        "--search", "busqueda.json", "--texto", "humanos", "--export-cases", "casos.xlsx"
    } << 0 << "casos.xlsx" << QStringList { "C-3" } << "";
    // C-4 appears twice, once for each of its hits, where an export of cases would give it one
    // row.
    QTest::newRow("concordance") << QStringList { "--texto", "dignidad", "--concordancia",
        "concordancia.xlsx" } << 0
                                 << "concordancia.xlsx"
                                 << QStringList { "C-1", "OC-1", "C-4", "C-4" } << "";
    // No --texto here: the query "derechos" comes from the saved search, and its minimum year
    // drops C-2.
    QTest::newRow("concordance of the saved search's query")
        << QStringList { "--search", "busqueda.json", "--concordancia", "concordancia.csv" } << 0
        << "concordancia.csv" << QStringList { "C-3" } << "";
    // The rows from here on expect an error: a non-zero exit code, a message and no output file.
    // Arguments that cannot be used give 2, while a concordance with nothing to look for gives 1.
    QTest::newRow("unreadable query")
        << QStringList { "--texto", "\"vida", "--export-cases", "casos.csv" } << 2 << "casos.csv"
        << QStringList { "(no existe)" } << "Consulta no válida: faltan las comillas";
    QTest::newRow("query given twice")
        << QStringList { "--texto", "vida", "--texto", "lima", "--export-cases", "casos.csv" } << 2
        << "casos.csv" << QStringList { "(no existe)" } << "más de una vez";
    QTest::newRow("concordance without a query")
        << QStringList { "--concordancia", "concordancia.csv" } << 1 << "concordancia.csv"
        << QStringList { "(no existe)" } << "no hay una consulta de texto";
    QTest::newRow("concordance to an unknown format")
        << QStringList { "--texto", "vida", "--concordancia", "concordancia.txt" } << 2
        << "concordancia.txt" << QStringList { "(no existe)" } << "archivos .xlsx o .csv";
}

void TestTextSearch::batchOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QStringList, ids);
    QFETCH(QString, says);
    app.window.reset(); // the runs read the workspace's database themselves
    // The saved search that the rows with --search use: from 1999 on, with the query "derechos".
    // It is written for every row, whether or not the row names it.
    SearchState saved;
    saved.set(criteria::YearMin, QStringLiteral("1999"));
    saved.text = QStringLiteral("derechos");
    ws->writeFile(QStringLiteral("busqueda.json"), savedsearch::toJson(saved));
    const fixture::Run run = fixture::runAppWith(*ws, arguments);
    // The error output is shown when the code differs, as it is the quickest way to see why a run
    // failed.
    QVERIFY2(run.exitCode == status, qPrintable(run.err));
    QCOMPARE(idsIn(ws->path(output)), ids);
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
}

QTEST_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
