// The case table's context menu (copy as lines, copy as a table, citation) through the real
// table view and clipboard, and the three information dialogs opened through their slots.
#include "app/actions.h"
#include "app/mainwindow.h"
#include "filtering/casesession.h"
#include "app/casetablecontroller.h"
#include "data/database.h"
#include "data/citations.h"
#include "filtering/customsortfilterproxymodel.h"
#include "interaction/tablecopy.h"
#include "support/appfixture.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace schema::col;

using Cells = QList<QPair<int, int>>; // (view row, column)

namespace {

// A left-button drag across a widget, as a user selects text with the mouse.
void dragAcross(QWidget *w, QPoint from, QPoint to)
{
    // Mouse events carry both a position local to the widget and one on the screen, so each point
    // is mapped to global coordinates as well. The widget must already be laid out and placed for
    // that mapping to be right.
    const auto at = [w](QPoint p) { return QPointF(w->mapToGlobal(p)); };
    QMouseEvent press(QEvent::MouseButtonPress, from, at(from), Qt::LeftButton, Qt::LeftButton, {});
    // A move names no button as the one that changed, yet lists the left one as still held; that
    // held state is what makes it a drag. The release is the reverse: left is the button that
    // changed and none is held after it.
    QMouseEvent move(QEvent::MouseMove, to, at(to), Qt::NoButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, to, at(to), Qt::LeftButton, Qt::NoButton, {});
    // sendEvent delivers at once and takes no ownership, so the events can live on the stack and
    // the drag is complete when the function returns.
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &move);
    QApplication::sendEvent(w, &release);
}

// True when the text edit paints no background of its own, so the dialog's shows through.
bool showsDialogBackground(QDialog &d, QTextEdit *edit)
{
    // The whole dialog is rendered, children included, so the pixel read is what a user would see
    // at that place. It is compared with the dialog's own Window colour, which a text edit filling
    // its base colour would have painted over.
    const QImage image = d.grab().toImage();
    const QPoint margin = edit->viewport()->mapTo(&d, QPoint(1, 1)); // inside the document margin
    return image.pixelColor(margin) == d.palette().color(QPalette::Window);
}

// Names come in layout order, so a comparison with a fixed list checks the sequence as well as the
// members. An item that holds no widget, such as a spacer or a nested layout, gives "?" and makes
// such a comparison fail instead of being skipped.
QStringList widgetNames(QLayout *layout)
{
    QStringList names;
    for (int i = 0; i < layout->count(); ++i)
        names << (layout->itemAt(i)->widget() ? layout->itemAt(i)->widget()->objectName() : "?");
    return names;
}

} // namespace

// Qt Test runs init and cleanup around every test function and around every row of a _data
// function, so each check starts on fresh files, a fresh window and the same four cases. A slot
// ending in _data only fills the table which the slot of the same name reads with QFETCH.
class TestInteraction : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyTextOfWholeRow();
    void copySelectedCells_data();
    void copySelectedCells();
    void nothingToCopyKeepsClipboard();
    void citation_data();
    void citation();
    void contextMenuBindsPointerRow();
    void copyKeyCopiesAsTable();
    void emptyResultSaysSo();
    void aboutDialog_data();
    void aboutDialog();
    void metodologiaDialog();
    void citaDialog();

private:
    // The window reads files kept in the workspace, so the workspace has to outlive it. Declaring
    // it first gives that order on destruction too, since members are destroyed last to first.
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
    QTableView *view() const { return app.window->form()->tablaMuestra; }
    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    // Centre of the row's Caratula cell in viewport coordinates, the form in which copyCitation
    // and showContextMenu are given the pointer. It depends on the current scroll position and
    // filter, so take it after changing either.
    QPoint cellPos(int row) const
    {
        return view()->visualRect(view()->model()->index(row, Caratula)).center();
    }
    void startApp();
};

// The view shows these cases in the order written: row 0 is C-101, row 1 OC-5, row 2 C-7 and row 3
// oc-9. The row numbers in the other tests rest on this order, so a new case belongs at the end,
// and the count of 4 in emptyResultSaysSo changes with it.
void TestInteraction::init()
{
    ws = std::make_unique<fixture::Workspace>();
    fixture::Row judgment = fixture::makeRow("C-101", 1995);
    judgment[Caratula] = QStringLiteral("Caso Ramírez Vs. Estado");
    // This case carries the awkward characters, one kind to a column: a line break here, double
    // quotes in TemaPrincipal and a tab in TemaSecundario. The clipboard tests read them back as
    // columns 3, 4 and 7 of row 0.
    judgment[Hechos] = QStringLiteral("Primera línea\r\nsegunda línea");
    judgment[TemaPrincipal] = QStringLiteral("El \"debido\" proceso");
    judgment[TemaSecundario] = QStringLiteral("Tortura.\tDebido proceso.");
    judgment[Observaciones] = QStringLiteral("columna oculta");
    fixture::Row opinion = fixture::makeRow("OC-5", 1985);
    opinion[Hechos] = QStringLiteral("Consulta sobre periodistas");
    opinion[TemaPrincipal] = QStringLiteral("Libertad de expresión");
    fixture::Row second = fixture::makeRow("C-7", 1990);
    second[Hechos] = QStringLiteral("Desaparición forzada");
    second[TemaPrincipal] = QStringLiteral("Vida");
    ws->writeCases({ judgment, opinion, second, fixture::makeRow("oc-9", 2001) });
    startApp();
}

// Returns void because QVERIFY leaves the function with a bare return when it fails. A failure
// here is recorded during init, and Qt Test then skips the test function.
void TestInteraction::startApp()
{
    app = fixture::startApp();
    app.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
    // A known text which no copy produces. A test that finds it afterwards knows that nothing was
    // written, and nothing left by an earlier test can be taken for a result. It is set last so
    // that starting the application cannot replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
}

void TestInteraction::cleanup()
{
    app.window.reset(); // before the database it reads
    ws.reset();
}

void TestInteraction::copyTextOfWholeRow()
{
    // While it is in scope, the tester watches the view's model and reports a breach of the item
    // model contract as a failure of this test.
    QAbstractItemModelTester tester(
        view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Select row 0 as a user does, by clicking its vertical header.
    QHeaderView *header = view()->verticalHeader();
    // The click goes to the header's viewport, which is the widget that receives mouse input in a
    // scroll area. It lands halfway across and 2 pixels below the top of section 0.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->width() / 2, header->sectionViewportPosition(0) + 2));
    // selectedRows lists only rows selected in every column, so the hidden columns are part of
    // this selection and the copy has to leave them out itself.
    QCOMPARE(view()->selectionModel()->selectedRows().size(), 1);
    app.window->caseTable().copyCells();

    // The expected text is built from the schema, one shown column after another in kColumns
    // order. Each value ends in a line feed, the last one too.
    QString expected;
    int shown = 0;
    for (const schema::ColumnInfo &column : schema::kColumns) {
        if (column.shown) {
            expected += view()->model()->index(0, column.index).data().toString() + "\n";
            ++shown;
        }
    }
    // Pins the number of shown columns. Without it, a schema that showed fewer columns would
    // shorten the expected and the copied text alike and still pass.
    QCOMPARE(shown, 22);
    QCOMPARE(clipboardText(), expected);
    // Literal text backs up the computed one: the date is written day first, and a line break
    // inside a cell stays as it is in the plain text form.
    QVERIFY(clipboardText().startsWith("Caso Ramírez Vs. Estado\n15-06-1995\nPrimera línea\r\n"));
    // init replaced this case's caption, which would otherwise contain the number, so "C-101"
    // could only come from a column that is not shown.
    QVERIFY(!clipboardText().contains("C-101"));
    QVERIFY(!clipboardText().contains("columna oculta"));
}

// Each row lists the cells to select and what the two copies must give for them. The text form
// writes one cell to a line and changes nothing inside it; the table form puts tabs between cells,
// ends each row with a carriage return and line feed, and quotes where needed.
void TestInteraction::copySelectedCells_data()
{
    QTest::addColumn<Cells>("cells"); // in the order the user selects them
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("table");
    // Six cells give six lines as text, but two lines of three tab-separated fields as a table.
    QTest::newRow("2 x 3 rectangle")
        << Cells { { 1, 3 }, { 1, 4 }, { 1, 5 }, { 2, 3 }, { 2, 4 }, { 2, 5 } }
        << "Consulta sobre periodistas\nLibertad de expresión\nOpinión Consultiva\n"
           "Desaparición forzada\nVida\nFondo\n"
        << "Consulta sobre periodistas\tLibertad de expresión\tOpinión Consultiva\r\n"
           "Desaparición forzada\tVida\tFondo\r\n";
    // Unselected cells leave no gap: "Fondo" is in column 5 of its row, yet starts its line with
    // no tabs before it.
    QTest::newRow("different columns of two rows")
        << Cells { { 1, 3 }, { 2, 5 } } << "Consulta sobre periodistas\nFondo\n"
        << "Consulta sobre periodistas\r\nFondo\r\n";
    // Row 2 is selected first, so "Vida" leads the text. The table goes by row and then column:
    // row 1 with columns 3 and 4, then row 2.
    QTest::newRow("text keeps the selection order, table sorts")
        << Cells { { 2, 4 }, { 1, 4 }, { 1, 3 } }
        << "Vida\nLibertad de expresión\nConsulta sobre periodistas\n"
        << "Consulta sobre periodistas\tLibertad de expresión\r\nVida\r\n";
    // In the table form the field is quoted and its inner line break shrinks to a lone carriage
    // return, which leaves the two-character break to mean the end of a row and nothing else.
    QTest::newRow("line feed and carriage return")
        << Cells { { 0, 3 } } << "Primera línea\r\nsegunda línea\n"
        << "\"Primera línea\rsegunda línea\"\r\n";
    // Each inner quote is doubled and the whole field is then wrapped in quotes, so "debido" comes
    // out between pairs of quotes.
    QTest::newRow("double quote") << Cells { { 0, 4 } } << "El \"debido\" proceso\n"
                                  << "\"El \"\"debido\"\" proceso\"\r\n";
    // A tab inside a cell would read as a column break, so the table form drops it. No space takes
    // its place, and the field gets no quotes.
    QTest::newRow("tab") << Cells { { 0, 7 } } << "Tortura.\tDebido proceso.\n"
                         << "Tortura.Debido proceso.\r\n";
    // An empty cell still counts as something to copy. It gives a bare line feed as text and a
    // pair of quotes as a table, unlike an empty selection, which leaves the clipboard untouched.
    QTest::newRow("one empty cell") << Cells { { 1, 13 } } << "\n"
                                    << "\"\"\r\n";
    // Three cells are selected but only the shown one is copied, and the ones left out add neither
    // an empty line nor a tab.
    QTest::newRow("hidden column left out")
        << Cells { { 0, ID }, { 0, 1 }, { 0, Observaciones } } << "Caso Ramírez Vs. Estado\n"
        << "Caso Ramírez Vs. Estado\r\n";
}

void TestInteraction::copySelectedCells()
{
    // Cells is an alias because QFETCH is a macro: the comma in QPair<int, int> would split the
    // type into two macro arguments.
    QFETCH(Cells, cells);
    QFETCH(QString, text);
    QFETCH(QString, table);
    // One call for each cell, in the listed order. Select adds to what is already selected, so the
    // order the text form depends on is built up step by step.
    for (const auto &[row, column] : cells)
        view()->selectionModel()->select(
            view()->model()->index(row, column), QItemSelectionModel::Select);
    // Both copies run on the same selection, so the second comparison also shows that the first
    // copy left the selection in place.
    app.window->caseTable().copyCells();
    QCOMPARE(clipboardText(), text);
    app.window->caseTable().copyTable();
    QCOMPARE(clipboardText(), table);
}

void TestInteraction::nothingToCopyKeepsClipboard()
{
    view()->clearSelection();
    // Both copies run before the one check, since either of them writing anything would replace
    // the text set by startApp.
    app.window->caseTable().copyCells();
    app.window->caseTable().copyTable();
    QCOMPARE(clipboardText(), QStringLiteral("antes"));

    // A right click below the last row: there is no row to cite.
    const int last = view()->model()->rowCount() - 1;
    // Ten pixels under the bottom edge of the last row, in the same viewport coordinates as a real
    // click.
    const QPoint below(
        cellPos(last).x(), view()->rowViewportPosition(last) + view()->rowHeight(last) + 10);
    // The window must be tall enough to leave empty space under the four rows. Otherwise the point
    // would fall outside the viewport, where no right click could happen.
    QVERIFY(below.y() < view()->viewport()->height());
    QCOMPARE(view()->rowAt(below.y()), -1);
    app.window->caseTable().copyCitation(below);
    QCOMPARE(clipboardText(), QStringLiteral("antes"));
}

// pointerRow counts rows of the view as it stands once the filter, if any, is applied. The
// expected line joins the caption, the date, the number and the court's name.
void TestInteraction::citation_data()
{
    QTest::addColumn<bool>("hideFirstCase");
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<int>("pointerRow");
    QTest::addColumn<QString>("citation");
    QTest::newRow("judgment")
        << false << QList<int> {} << 0
        << "Caso Ramírez Vs. Estado 15-06-1995. C-101. Corte Interamericana de Derechos Humanos.";
    // A number starting with "OC" puts "Opinión Consultiva." between the caption and the date; the
    // rest is built as for a judgment.
    QTest::newRow("advisory opinion")
        << false << QList<int> {} << 1
        << "Caso OC-5 Vs. Estado Opinión Consultiva. 15-06-1985. OC-5. Corte Interamericana de "
           "Derechos Humanos.";
    QTest::newRow("\"OC\" is case-sensitive")
        << false << QList<int> {} << 3
        << "Caso oc-9 Vs. Estado 15-06-2001. oc-9. Corte Interamericana de Derechos Humanos.";
    // The row under the pointer is the one left out of the selection, so a citation taken from any
    // selected row would differ.
    QTest::newRow("several rows selected: the row under the pointer")
        << false << QList<int> { 0, 1, 3 } << 2
        << "Caso C-7 Vs. Estado 15-06-1990. C-7. Corte Interamericana de Derechos Humanos.";
    // Row 0 of the filtered view is OC-5, while row 0 of the unfiltered cases is C-101. The test
    // fails if the view row is used on the underlying data without being mapped.
    QTest::newRow("rows of the filtered view")
        << true << QList<int> {} << 0
        << "Caso OC-5 Vs. Estado Opinión Consultiva. 15-06-1985. OC-5. Corte Interamericana de "
           "Derechos Humanos.";
}

void TestInteraction::citation()
{
    QFETCH(bool, hideFirstCase);
    QFETCH(QList<int>, selectedRows);
    QFETCH(int, pointerRow);
    QFETCH(QString, citation);
    if (hideFirstCase) // C-101 of 1995 leaves, and oc-9 after it: OC-5 is the first row
        app.window->session().setCriterion(criteria::YearMax, QStringLiteral("1994"));
    // Naming one cell is enough, because the Rows flag widens it to the full row, and Select keeps
    // the rows added before.
    for (int row : selectedRows)
        view()->selectionModel()->select(view()->model()->index(row, 1),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The position is computed here, after filtering, because the filter moves the cases to other
    // rows.
    app.window->caseTable().copyCitation(cellPos(pointerRow));
    QCOMPARE(clipboardText(), citation);
}

void TestInteraction::contextMenuBindsPointerRow()
{
    // The table's menus: the window's own menus, leaving out those of its menu bar.
    const auto menus = [&] {
        // Only direct children of the window are searched, so a submenu would not be counted. A
        // menu belongs to the menu bar when its own action is among the bar's actions.
        QList<QMenu *> out;
        for (QMenu *m : app.window->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!app.window->menuBar()->actions().contains(m->menuAction()))
                out << m;
        }
        return out;
    };
    view()->selectRow(0);
    // The call returns while the menu is open, which lets the test inspect and trigger its actions
    // without an event loop in between.
    app.window->caseTable().showContextMenu(cellPos(2));
    QCOMPARE(menus().size(), 1);
    QMenu *menu = menus().front();
    QVERIFY(menu->isVisible());
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    // The order is part of the check, since the lines below pick the actions by position: 0 text,
    // 1 citation, 2 table, 3 citations of the selection.
    QCOMPARE(texts,
        (QStringList { "Copiar Texto", "Copiar Cita", "Copiar Texto como Tabla",
            "Copiar citas de los casos seleccionados" }));
    QCOMPARE(view()->selectionModel()->selectedRows().size(), 1); // the menu keeps the selection

    // The pointer row is bound when the menu opens: the citation is of row 2, not of the
    // selected row 0, and the copies of the selection are of row 0.
    menu->actions().at(1)->trigger();
    QCOMPARE(clipboardText(),
        QStringLiteral("Caso C-7 Vs. Estado 15-06-1990. C-7. Corte "
                       "Interamericana de Derechos Humanos."));
    menu->actions().at(2)->trigger();
    QVERIFY(clipboardText().startsWith("Caso Ramírez Vs. Estado\t15-06-1995\t\"Primera línea\r"));
    QVERIFY(clipboardText().endsWith("\r\n"));
    // Row 0 holds a cell with a line break, yet just one two-character break is found. It is the
    // end of the row; the one inside the cell has become a lone carriage return.
    QCOMPARE(clipboardText().count("\r\n"), 1);
    menu->actions().at(0)->trigger();
    QVERIFY(clipboardText().startsWith("Caso Ramírez Vs. Estado\n15-06-1995\n"));
    // The selected cases' citations, in the Court's form unless another style was chosen.
    menu->actions().at(3)->trigger();
    // The expected value comes from the citation code itself, for view row 0 and with a line feed
    // after it. The literal start checked next keeps the test from agreeing with a wrong style.
    QCOMPARE(clipboardText(),
        citations::cite(citations::Style::CorteIdh, referenceAt(*view()->model(), 0)) + '\n');
    QVERIFY(clipboardText().startsWith("Corte IDH. Caso Ramírez Vs. Estado"));
    menu->hide();

    // Each request builds a new menu; the earlier one and its actions are released.
    QPointer<QMenu> first = menu;
    // A QPointer turns null when its object is destroyed, so both can be tested after the old menu
    // is gone without touching freed memory.
    QPointer<QAction> firstAction = menu->actions().front();
    app.window->caseTable().showContextMenu(cellPos(1));
    // Objects released with deleteLater wait for the event loop, which does not run inside a test
    // function. Asking for the DeferredDelete events by type carries out those deletions now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(firstAction.isNull());
    QCOMPARE(menus().size(), 1);
    // Row 0 is still the selected one, so a citation of OC-5 shows that the new menu took its own
    // pointer row and kept nothing from the first menu.
    menus().front()->actions().at(1)->trigger();
    QVERIFY(clipboardText().startsWith("Caso OC-5 Vs. Estado Opinión Consultiva."));
    menus().front()->hide();
}

void TestInteraction::copyKeyCopiesAsTable()
{
    // The 2 x 3 block of the context-menu case, selected with the mouse and the shift key.
    view()->setFocus();
    // visualRect follows the scroll position, so each centre is worked out after the scrollTo call
    // before it. Computed earlier, the click could land on another cell.
    const auto cellCentre = [&](int row, int column) {
        return view()->visualRect(view()->model()->index(row, column)).center();
    };
    view()->scrollTo(view()->model()->index(1, 3));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    view()->scrollTo(view()->model()->index(2, 5));
    // Shift extends the selection from the cell clicked before to this one: rows 1 to 2 by columns
    // 3 to 5, which makes the 6 indexes checked next.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(2, 5));
    QCOMPARE(view()->selectionModel()->selectedIndexes().size(), 6);
    app.window->caseTable().copyTable();
    const QString asTable = clipboardText();
    QCOMPARE(asTable,
        QStringLiteral("Consulta sobre periodistas\tLibertad de expresión\tOpinión Consultiva\r\n"
                       "Desaparición forzada\tVida\tFondo\r\n"));

    // The clipboard already holds the table, so it is overwritten first. Otherwise a key press
    // that did nothing would pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), asTable);

    // With nothing selected the key leaves the clipboard alone, as the menu entry does.
    view()->clearSelection();
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), QStringLiteral("antes"));
}

void TestInteraction::emptyResultSaysSo()
{
    QAbstractItemModelTester tester(
        view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Looked up by object name on each use. The test needs the notice to exist from the start,
    // hidden, and not just once a search fails.
    const auto notice = [&] { return view()->findChild<QLabel *>("emptyResultNotice"); };
    QVERIFY(notice());
    QVERIFY(!notice()->isVisible());

    // The row count is read right after typing, with no waiting, so the filter and the notice have
    // to be up to date when the key events return.
    QTest::keyClicks(app.window->form()->textInputBuscar, QStringLiteral("zzz"));
    QCOMPARE(view()->model()->rowCount(), 0);
    QVERIFY(notice()->isVisible());
    QCOMPARE(notice()->text(), QStringLiteral("Ningún caso coincide con la búsqueda"));
    // Over the cell area, below the column headers, which stay.
    QCOMPARE(notice()->geometry(), view()->viewport()->geometry());
    // It is drawn over the white cells.
    const QImage shown = app.window->grab().toImage();
    const QRect area(notice()->mapTo(app.window.get(), QPoint()), notice()->size());
    // A widget can report itself visible and still lie behind another. Counting pixels darker than
    // 200 of 255 in the notice's area shows that its text was really painted on top; more than 100
    // of them rules out a stray line or dot.
    int written = 0;
    for (int y = area.top(); y < area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x)
            written += qGray(shown.pixel(x, y)) < 200;
    }
    QVERIFY(written > 100);
    // Clicks go through it to the cells, where a right click opens the table's own menu.
    QCOMPARE(view()->childAt(notice()->geometry().center()), view()->viewport());

    // Emptying the search box brings back all four cases and hides the notice, again without
    // waiting.
    app.window->form()->textInputBuscar->clear();
    QCOMPARE(view()->model()->rowCount(), 4);
    QVERIFY(!notice()->isVisible());
}

void TestInteraction::aboutDialog_data()
{
    QTest::addColumn<bool>("imagePresent");
    QTest::newRow("with its logo") << true;
    QTest::newRow("logo file missing") << false;
}

void TestInteraction::aboutDialog()
{
    QFETCH(bool, imagePresent);
    // The image goes before the dialog is opened. The workspace is made anew for each data row, so
    // the deletion does not reach the other row, and checking the result makes sure there was a
    // file to delete.
    if (!imagePresent)
        QVERIFY(QFile::remove(ws->path("Tarnelo.png")));
    // The first callable triggers the action that opens the dialog and the second runs the checks
    // on it. A failed check inside the second leaves just that callable, not the test function.
    const bool opened = fixture::inModalDialog(
        [&] { app.window->actions().action(actions::About)->trigger(); },
        [&](QDialog &d) {
            QCOMPARE(d.objectName(), QStringLiteral("AboutDialog"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Sobre esta Aplicación"));
            QCOMPARE(d.parentWidget(), app.window.get());
            QVERIFY(d.isModal());
            // The form's 740 x 817 where the screen holds it; on a smaller screen (the test
            // screen is 800 x 600) the dialog fits the screen and its page scrolls.
            const QRect available = d.screen()->availableGeometry();
            QVERIFY(d.frameGeometry().height() <= available.height());
            QVERIFY(d.frameGeometry().width() <= available.width());
            auto *page = d.findChild<QScrollArea *>("scrollArea");
            // The scroll area exists exactly when the dialog is not at its full size, so either
            // layout is accepted but never a mix of the two.
            QCOMPARE(page == nullptr, d.size() == QSize(740, 817));
            if (page) {
                // The page is the form's, lengthened so that the members' table inside it
                // shows whole instead of scrolling within the scrolled page.
                QCOMPARE(page->widget()->width(), 740);
                QVERIFY(page->widget()->height() >= 817);
                QVERIFY(d.height() < 817);
                QScrollBar *bar = page->verticalScrollBar();
                QVERIFY(bar->isVisible());
                QVERIFY(!page->horizontalScrollBar()->isVisible()); // as wide as the page
                // mapTo below depends on the scroll position, so the page is moved to its end
                // first. The bottom edge of the members' text must then lie within the visible
                // height.
                bar->setValue(bar->maximum());
                auto *members = d.findChild<QTextEdit *>("textEdit");
                const QPoint end = members->mapTo(page->viewport(), QPoint(0, members->height()));
                QVERIFY(end.y() <= page->viewport()->height()); // the last line can be read
            }
            // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
            QCOMPARE(d.minimumSize(), d.maximumSize());
            QVERIFY(d.findChildren<QAbstractButton *>().isEmpty());
            // Without the image the dialog has no icon of its own and shows its parent's.
            QVERIFY(!d.windowIcon().isNull());
            // Copies of one icon share a cache key, so equal keys mean that the dialog is showing
            // the window's icon. With the image present the keys must differ.
            QCOMPARE(
                d.windowIcon().cacheKey() == app.window->windowIcon().cacheKey(), !imagePresent);

            auto *logo = d.findChild<QLabel *>("label");
            QVERIFY(logo);
            QCOMPARE(logo->geometry(), QRect(250, 20, 256, 256));
            // The image is stretched to the 256 by 256 label whatever its own size. When the file
            // is missing the label keeps its place, with neither image nor text.
            QVERIFY(logo->hasScaledContents());
            QVERIFY(logo->text().isEmpty());
            QCOMPARE(!logo->pixmap(Qt::ReturnByValue).isNull(), imagePresent);

            auto *layout = d.findChild<QVBoxLayout *>("verticalLayout");
            QVERIFY(layout);
            QCOMPARE(layout->parentWidget()->objectName(), QStringLiteral("layoutWidget"));
            QCOMPARE(layout->parentWidget()->geometry(), QRect(4, 310, 731, 291));
            QCOMPARE(layout->contentsMargins(), QMargins());
            QCOMPARE(widgetNames(layout),
                (QStringList { "label_2", "label_7", "label_5", "label_6", "label_8", "label_9",
                    "label_10", "label_11", "label_12", "label_13", "label_14", "label_3",
                    "label_4" }));
            const auto text = [&](const char *name) { return d.findChild<QLabel *>(name)->text(); };
            for (const QString &name : widgetNames(layout)) {
                auto *label = d.findChild<QLabel *>(name);
                QCOMPARE(label->alignment(), Qt::AlignCenter);
                // These two labels are empty on purpose and act as blank lines between the others.
                // Every other label must have text.
                const bool blank = name == "label_7" || name == "label_13";
                QCOMPARE(label->text().isEmpty(), blank);
                // The longest line the design gives sets the width every other line keeps to.
                QVERIFY2(label->sizeHint().width()
                        <= d.findChild<QLabel *>("label_5")->sizeHint().width(),
                    qPrintable(name));
            }
            QCOMPARE(text("label_2"),
                QStringLiteral("Utilidad de visualización de la base de datos "
                               "VORAN-ZEV de casos de la CIDH."));
            QCOMPARE(text("label_5"),
                QStringLiteral("Esta base de datos ha sido elaborada gracias a la "
                               "financiación de un subsidio en el marco de la"));
            QCOMPARE(text("label_4"), QStringLiteral("Versión 1.0c."));
            QVERIFY(text("label_3").contains("©"));

            auto *members = d.findChild<QVBoxLayout *>("verticalLayout_2");
            QVERIFY(members);
            // The form's place; on a screen too low for the page, as tall as the whole table.
            const QRect place = members->parentWidget()->geometry();
            QCOMPARE(place.topLeft(), QPoint(10, 610));
            QCOMPARE(place.width(), 721);
            QVERIFY(place.height() >= 201);
            QCOMPARE(widgetNames(members), (QStringList { "label_15", "textEdit" }));
            QVERIFY(text("label_15").startsWith("Miembros del Proyecto"));
            auto *edit = d.findChild<QTextEdit *>("textEdit");
            QCOMPARE(edit->textInteractionFlags(), Qt::NoTextInteraction);
            QCOMPARE(edit->frameShape(), QFrame::NoFrame);
            QVERIFY(showsDialogBackground(d, edit));
            QTextFrame *root = edit->document()->rootFrame();
            // The document's direct child frames are searched and the first table is kept, since
            // once table is set the expression returns it unchanged.
            QTextTable *table = nullptr;
            for (QTextFrame *child : root->childFrames())
                table = table ? table : qobject_cast<QTextTable *>(child);
            QVERIFY(table);
            QCOMPARE(table->columns(), 3);
            QVERIFY(table->rows() >= 5);
            QCOMPARE(table->format().headerRowCount(), 1);
            QCOMPARE(table->format().border(), 0.0);
            // Row 0 is the header, so cell (1, 0) is the first of the body and the one whose
            // letter size is read.
            QCOMPARE(
                table->cellAt(1, 0).firstCursorPosition().charFormat().font().pointSizeF(), 10.0);
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < 3; ++c) {
                    // A table cell has no accessor for its text, so a cursor is stretched from its
                    // first to its last position and the selection is read. A cell with nothing
                    // but spaces counts as empty.
                    QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
                    cell.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
                    QVERIFY(!cell.selectedText().trimmed().isEmpty());
                }
            }
        });
    // Guards against a silent pass: if no dialog had appeared, none of the checks in the callable
    // would have run.
    QVERIFY(opened);
}

void TestInteraction::metodologiaDialog()
{
    const bool opened = fixture::inModalDialog(
        [&] { app.window->actions().action(actions::Methodology)->trigger(); },
        [&](QDialog &d) {
            QCOMPARE(d.objectName(), QStringLiteral("metodologiaDialog"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Metodología y uso")); // as its menu entry
            QCOMPARE(d.size(), QSize(744, 534));
            QCOMPARE(d.minimumSize(), d.maximumSize());
            QVERIFY(!d.windowIcon().isNull());
            auto *title = d.findChild<QLabel *>("labelTitulo");
            QCOMPARE(title->geometry(), QRect(90, 10, 561, 51));
            QCOMPARE(title->text(),
                QStringLiteral("Cuestiones metodológicas y de uso de la base de datos"));
            QCOMPARE(title->font().pointSize(), 12);
            QVERIFY(title->font().bold());
            QCOMPARE(title->alignment(), Qt::AlignCenter);
            QCOMPARE(
                title->sizePolicy(), QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));

            auto *edit = d.findChild<QTextEdit *>("textEditMetodologia");
            QCOMPARE(edit->geometry(), QRect(10, 80, 731, 441));
            QCOMPARE(edit->textInteractionFlags(), Qt::NoTextInteraction);
            QCOMPARE(edit->frameShape(), QFrame::NoFrame);
            QVERIFY(showsDialogBackground(d, edit));

            // Twenty-four justified paragraphs in the 8-point body, a rule a third wide before
            // the two footnotes, and four underlined blue footnote marks.
            int paragraphs = 0, rules = 0, marks = 0;
            // Walks the text block by block. A horizontal rule is a block of its own, marked by
            // the ruler-width property, and the continue keeps it out of the paragraph count and
            // the alignment check.
            for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
                if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
                    ++rules;
                    QCOMPARE(b.blockFormat().lengthProperty(
                                 QTextFormat::BlockTrailingHorizontalRulerWidth),
                        QTextLength(QTextLength::PercentageLength, 33));
                    // Fixes where the rule stands: 22 paragraphs have been counted when it is met,
                    // and the two footnotes after it bring the total to 24.
                    QCOMPARE(paragraphs, 22);
                    continue;
                }
                ++paragraphs;
                QCOMPARE(b.blockFormat().alignment(), Qt::AlignJustify);
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    QCOMPARE(f.font().pointSizeF(), 8.0);
                    // The target of a link can also be an anchor but has no address, so only
                    // anchors with one are counted as marks.
                    if (f.isAnchor() && !f.anchorHref().isEmpty()) {
                        ++marks;
                        QVERIFY(f.fontUnderline());
                        QCOMPARE(f.foreground().color(), QColor(Qt::blue));
                    }
                }
            }
            QCOMPARE(paragraphs, 24);
            QCOMPARE(rules, 1);
            QCOMPARE(marks, 4);
            QCOMPARE(edit->document()->begin().blockFormat().topMargin(), 12.0);
            const QString text = edit->toPlainText();
            // Names each phrase the text must keep, and a failure prints the missing one. The
            // literals are UTF-8 bytes and are decoded before the search, as they hold accents and
            // guillemets.
            for (const char *phrase : { "1982 y 2018", "397 documentos",
                     "372 corresponden a casos contenciosos", "25 a opiniones consultivas", "«C»",
                     "«OC»", "«digno/a»", "«indigno/s»", "«dignificar»", "«Párrafos destacados»",
                     "«Dignidad en torno a la concepción del individuo»",
                     "«dignidad como igualdad formal en libertad (autonomía)»",
                     "«dignidad como valor sustantivo»", "«no se puede clasificar»",
                     "«Dignidad según su rol»", "«Calificación de un derecho»",
                     "«Derecho a la dignidad»", "«Dignidad como principio»",
                     "«No aplica/No se puede clasificar»", "«Dignidad en relación al sujeto»",
                     "«Dignidad como estatus institucional»",
                     "«Dignidad como nota de las personas humanas»",
                     "«Dignidad como calificativo de otros elementos»", "«etiquetas»", "C++17",
                     "Qt 5", "QCustomPlot", "SQLite", "ICU", "nlohmann json" })
                QVERIFY2(text.contains(QString::fromUtf8(phrase)), phrase);

            // Longer than its box: read by scrolling, with the bar or the wheel; nothing selects.
            QScrollBar *bar = edit->verticalScrollBar();
            QVERIFY(bar->maximum() > 0);
            QCOMPARE(bar->value(), 0);
            const QPoint middle = edit->viewport()->rect().center();
            // An angle of -120 is one notch of a common wheel turned towards the user, which
            // scrolls down. The bar was just found at 0, so any higher value comes from this
            // event.
            QWheelEvent wheel(middle, edit->viewport()->mapToGlobal(middle), QPoint(),
                QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(edit->viewport(), &wheel);
            QVERIFY(bar->value() > 0);
            // The same kind of drag selects text in citaDialog, so an empty selection here comes
            // from the edit's settings and not from the way the drag is made.
            dragAcross(edit->viewport(), QPoint(5, 5), QPoint(400, 200));
            QVERIFY(!edit->textCursor().hasSelection());
        });
    QVERIFY(opened);
}

void TestInteraction::citaDialog()
{
    QStringList shown;
    // The dialog is opened twice and its text is kept each time, to show that the second opening
    // gives the same content as the first.
    for (int opening = 0; opening < 2; ++opening) {
        const bool opened = fixture::inModalDialog(
            [&] { app.window->actions().action(actions::HowToCite)->trigger(); },
            [&](QDialog &d) {
                QCOMPARE(d.objectName(), QStringLiteral("DialogCitaBase"));
                QCOMPARE(d.windowTitle(), QStringLiteral("¿Cómo citar la base de datos?"));
                QCOMPARE(d.size(), QSize(633, 419));
                QCOMPARE(d.minimumSize(), d.maximumSize());
                QVERIFY(!d.windowIcon().isNull());
                auto *title = d.findChild<QLabel *>("labelTitulo");
                QCOMPARE(title->geometry(), QRect(130, 20, 371, 51));
                QCOMPARE(title->text(), QStringLiteral("¿Cómo citar la base de datos?"));
                QVERIFY(title->font().bold());

                auto *content = d.findChild<QLabel *>("labelContenido");
                QCOMPARE(content->geometry(), QRect(20, 110, 591, 261));
                QCOMPARE(content->textFormat(), Qt::RichText);
                QCOMPARE(content->alignment(), Qt::AlignJustify | Qt::AlignVCenter);
                QVERIFY(content->wordWrap());
                QCOMPARE(content->textInteractionFlags(), Qt::TextSelectableByMouse);
                // The height the wrapped text needs at the label's width must fit the label's
                // fixed height, or the last lines would be cut off.
                QVERIFY(content->heightForWidth(content->width()) <= content->height()); // not cut
                // The label only gives back its HTML, so it is parsed into a document of its own
                // to count the paragraphs and read their alignment and plain text.
                QTextDocument doc;
                doc.setHtml(content->text());
                QCOMPARE(doc.blockCount(), 4);
                for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
                    QCOMPARE(b.blockFormat().alignment(), Qt::AlignJustify);
                QCOMPARE(doc.begin().text(),
                    QStringLiteral("A los fines de citar la base de datos se sugiere el siguiente "
                                   "formato, siguiendo las reglas APA (7ma Edición):"));
                QCOMPARE(doc.begin().next().next().text(),
                    QStringLiteral("Asimismo, si lo que se desea citar es la presente aplicación o "
                                   "a elementos que hayan sido producidos por medio la misma, se "
                                   "sugiere hacerlo con el siguiente formato, siguiendo también "
                                   "las reglas APA (7ma Edición):"));
                const QString html = content->text();
                // These pieces are matched with their tags, since the citation style calls for the
                // title in italics and plain text would not show that.
                QVERIFY(html.contains(". (2021). <i>"));
                QVERIFY(html.contains("</i> (Versión 1.0) [Base de datos]. "));
                QVERIFY(
                    html.contains("<i>Utilidad de visualización de la base de datos VORAN-ZEV de "
                                  "casos de la CIDH</i> (Versión 1.0c). "));
                QCOMPARE(html.count("https://repositorio.example.edu/voranzev"), 2);

                // A citation can be selected with the mouse and copied.
                dragAcross(
                    content, QPoint(1, 1), QPoint(content->width() - 1, content->height() - 1));
                QVERIFY(content->hasSelectedText());
                QVERIFY(content->selectedText().contains("(2021)"));
                shown << html;
            });
        QVERIFY(opened);
    }
    // A check that failed inside the callable would leave a shorter list. Comparing the size first
    // ends the test before at(1) reads past the end.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0), shown.at(1));
}

// Supplies main with a QApplication, which the widgets need, and runs the slots. The class is
// declared in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestInteraction)
#include "tst_interaction.moc"
