// The seven checklists: entries built from the cases, the dialogs driven through their real
// buttons, OK, Cancel, the two lists combined and the reset of the whole search panel.
#include "app/casetablecontroller.h"
#include "app/mainwindow.h"
#include "analysis/chartdata.h"
#include "data/casetable.h"
#include "data/database.h"
#include "filtering/checklistmodels.h"
#include "filtering/checklists.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/searchcriteria.h"
#include "filtering/visiblerows.h"
#include "support/appfixture.h"
#include "support/searchparts.h"
#include "interaction/tablecopy.h"
#include "interaction/contextmenu.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListView>
#include <QStandardItemModel>
#include <QTranslator>
#include <QItemSelectionModel>
#include <QtTest>

#include <algorithm>

#include <functional>

using namespace schema::col;

namespace {

// "+text" for a checked entry, "-text" for an unchecked one, in list order.
QStringList states(const QAbstractItemModel &model)
{
    // Reads column 0 only. A partly checked entry, or one with no check state at all, prints as
    // "-", and an entry with empty text prints as a bare "+" or "-".
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex index = model.index(r, 0);
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        out << (checked ? QStringLiteral("+") : QStringLiteral("-")) + index.data().toString();
    }
    return out;
}

// Every translation is "context|source", to see which context a form asks for.
class ContextTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source);
    }
    // No translation file is loaded, so the base class would report itself empty and installing it
    // would count as a failure.
    bool isEmpty() const override { return false; }
};

// The widgets of an open checklist dialog.
struct OpenDialog {
    // Plain references into a dialog that belongs to the application. They hold only while
    // withDialog runs its callback, so a test must not keep an OpenDialog or its entries for
    // later.
    QDialog &dialog;
    QListView &view;
    QStandardItemModel &entries;
    QDialogButtonBox &box;

    // Flips one entry the way a user does at the keyboard, so the entry's flags and the view's own
    // handling take part. A failed check in here leaves only this method; the steps after it in
    // the callback still run.
    void toggle(const QString &text)
    {
        // The match is exact and case-sensitive, which keeps "Vida" and "vida" apart. Demanding
        // one hit also catches a value that is listed twice or missing.
        const QList<QStandardItem *> found = entries.findItems(text);
        QCOMPARE(found.size(), 1);
        // The space key acts on the view's current entry, so the entry has to be made current
        // before the key is sent.
        view.setCurrentIndex(found.first()->index());
        QTest::keyClick(&view, Qt::Key_Space);
    }
    // The name is the button's object name. The click is made by a direct call, while OK and
    // Cancel below get mouse events at the button itself.
    void press(const char *button) { dialog.findChild<QPushButton *>(button)->click(); }
    void ok() { QTest::mouseClick(box.button(QDialogButtonBox::Ok), Qt::LeftButton); }
    void cancel() { QTest::mouseClick(box.button(QDialogButtonBox::Cancel), Qt::LeftButton); }
};

} // namespace

// Each test gets a fresh application over the five cases that init writes. It opens checklists
// through withDialog, which presses the main window's button and hands the open dialog to a
// callback, then compares the visible case IDs, the stored check states and the session. Expected
// lists depend on the exact cell texts in init, so a change there shifts the results of many tests
// at once.
class TestChecklists : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pieceMatching_data();
    void pieceMatching();
    void checklistModelOperations();
    void savedNamesDistinct();
    void entriesBuiltFromAllCases();
    void dialogForms_data();
    void dialogForms();
    void okKeepsCasesWithCheckedValue();
    void cancelChangesNothing();
    void twoListsTogether();
    void allCheckedHidesCasesWithoutValue();
    void entriesCannotBeRenamed();
    void resetRestoresEverything();
    void countryChartAgreesWithChecklist();
    void selectionKeepsToVisibleCells();
    void cellsOfDifferentColumnsStaySelected();

private:
    // Members are destroyed in reverse order, so with this declaration order the application goes
    // before the workspace that its cases were written to. cleanup keeps to the same order.
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
    QStringList visibleIds() const;
    // Clicks the main-window button opener and drives the modal dialog it opens.
    void withDialog(const char *opener, const std::function<void(OpenDialog &)> &drive);
};

// Qt Test calls this before every test function and again before every data row, so no filter or
// check state carries over from one to the next. The cells differ in small ways on purpose: final
// periods, letter case, accents and stray separators.
void TestChecklists::init()
{
    using fixture::makeRow;
    auto r1 = makeRow("C-1", 1990);
    r1[TemaSecundario] = QStringLiteral("Vida. Integridad personal.");
    // The final period matters: C-1 says "Perú." and C-2 says "Perú", and the two must end up as
    // one entry and one chart bar.
    r1[Pais] = QStringLiteral("Perú.");
    r1[FormulasLiterales] = QStringLiteral("Fórmula A; Fórmula B.");
    auto r2 = makeRow("C-2", 1991);
    r2[TemaSecundario] = QStringLiteral("Integridad personal");
    r2[Pais] = QStringLiteral("Perú");
    auto r3 = makeRow("C-3", 1992);
    // Lower-case "vida" must stay a separate entry from the "Vida" of C-1, and "Úlcera" must sort
    // after all the unaccented entries because its first letter has a higher code point.
    r3[TemaSecundario] = QStringLiteral("Úlcera. vida.");
    r3[Pais] = QStringLiteral("Chile");
    // Only a separator, so the cell is not empty and yet holds no formula.
    r3[FormulasLiterales] = QStringLiteral(";");
    auto r4 = makeRow("OC-1", 1993);
    r4[Pais] = QStringLiteral("Chile");
    r4[FormulasLiterales] = QStringLiteral("Fórmula A");
    auto r5 = makeRow("C-4", 1994);
    r5[TemaSecundario] = QStringLiteral("Zeta");
    r5[Pais] = QStringLiteral("Argentina");
    // The trailing separator must not add an empty entry after "Fórmula C".
    r5[FormulasLiterales] = QStringLiteral("Fórmula C;");
    // The workspace has to exist and hold the cases before the application starts, since the tests
    // expect the window to show them from the first moment.
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases({ r1, r2, r3, r4, r5 });
    app = fixture::startApp();
}

void TestChecklists::cleanup()
{
    // The window goes first, while the workspace still exists. Two tests also call this by hand to
    // replace the five cases with their own; Qt Test then calls it once more at the end.
    app.window.reset();
    ws.reset();
}

QStringList TestChecklists::visibleIds() const
{
    // IDs come in the order in which the proxy shows the rows, so comparing with a list checks the
    // order as well as the set.
    QStringList ids;
    for (const CaseRow *row : visibleRows(*app.window->proxy()))
        ids << row->text(ID);
    return ids;
}

void TestChecklists::withDialog(const char *opener, const std::function<void(OpenDialog &)> &drive)
{
    // Works by queueing the callback before the click. The click does not return while the modal
    // dialog is open, so the code that drives the dialog has to run from inside the dialog's own
    // event loop, where the zero timer fires. Everything captured by reference is still alive
    // then, because this function is waiting in the click.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        // When no dialog has come up, the flag stays false and the check after the click fails
        // with the name of the opener button.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        auto *view = dialog->findChild<QListView *>();
        auto *entries = qobject_cast<QStandardItemModel *>(view->model());
        OpenDialog open { *dialog, *view, *entries, *dialog->findChild<QDialogButtonBox *>() };
        drive(open);
        if (dialog->isVisible()) // a failed check must not leave the dialog running
            dialog->done(QDialog::Rejected);
    });
    // Returns once the dialog has closed, so a caller can check the filtered rows on its next
    // line. A failed check in this helper is recorded but does not stop the calling test.
    app.window->findChild<QPushButton *>(opener)->click();
    QVERIFY2(opened, opener);
}

void TestChecklists::pieceMatching_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("cell");
    // The rule travels through the data table as a plain int, a type that Qt Test can store
    // without registration, and pieceMatching casts it back.
    const int period = int(checklists::PieceRule::PeriodList);
    const int semicolon = int(checklists::PieceRule::SemicolonList);
    QTest::newRow("period: two items") << period << "Vida. Integridad personal.";
    QTest::newRow("period: two final periods") << period << "Vida.. Salud";
    QTest::newRow("period: ends with separator") << period << "Vida. ";
    QTest::newRow("period: empty") << period << "";
    QTest::newRow("period: spaces and no-break space")
        << period << QString::fromUtf8(" Vida\u00a0.  Salud. ");
    // Cutting at ". " gives "a", "" and "b", so this row covers an empty item between two real
    // ones.
    QTest::newRow("period: empty item inside") << period << "a. . b";
    QTest::newRow("semicolon: empty") << semicolon << "";
    QTest::newRow("semicolon: only separators") << semicolon << ";;";
    QTest::newRow("semicolon: blank item") << semicolon << "a; ;b";
    // Holds the other rule's separator too: cut at ". " it would give "a" and ";b.", which are
    // wrong for a semicolon list.
    QTest::newRow("semicolon: period then space") << semicolon << "a. ;b.";
    QTest::newRow("semicolon: trailing") << semicolon << " Fondo;Reparaciones y Costas;";
}

// A checklist predicate meets exactly the values that the list rules cut from the cell.
void TestChecklists::pieceMatching()
{
    QFETCH(int, rule);
    QFETCH(QString, cell);
    // A copy, so that changing the rule does not touch the shared table of checklists. The column
    // stays that of the secondary topics for both rules; only the way of cutting differs.
    checklists::Checklist list = checklists::kChecklists[checklists::TemasSecundarios];
    list.rule = checklists::PieceRule(rule);
    CaseRow one;
    one.cells[static_cast<size_t>(list.column)] = cell;
    // The predicate is built for a table and applied to a row of it, so the single cell is wrapped
    // in a one-row table. The row is a reference into that table, which must outlive it.
    const auto table = std::make_shared<const CaseTable>(std::vector<CaseRow> { one });
    const CaseRow &row = table->row(0);
    const QStringList values = checklists::pieces(cell, list.rule);
    // Starts from the right values and adds near misses, to show that the predicate accepts no
    // more than the list offers.
    QStringList candidates = values;
    // Both separators are tried whatever the rule, and each part is taken raw, trimmed, and with
    // its final period removed or added. "Vida. Integridad personal." gives among others "Vida",
    // "Vida.", "Integridad personal." and "Integridad personal"; only those also returned by
    // pieces may be accepted.
    for (const QString &sep : { QStringLiteral(". "), QStringLiteral(";") }) {
        for (const QString &raw : cell.split(sep)) {
            candidates << raw << raw.trimmed();
            candidates << (raw.endsWith(QLatin1Char('.')) ? raw.chopped(1)
                                                          : raw + QLatin1Char('.'));
        }
    }
    // A null string equals an empty one in these comparisons, so it stands for the empty entry:
    // accepted just when the cell yields an empty value. The whole cell is accepted only if it is
    // itself one of the values.
    candidates << QString() << cell;
    for (const QString &candidate : candidates) {
        // One ticked value at a time, so each candidate is judged alone and the failure message
        // can name it.
        const bool accepted = checklists::test(list, { candidate }, table)(row);
        QVERIFY2(accepted == values.contains(candidate),
            qPrintable(QLatin1Char('"') + candidate + QLatin1Char('"')));
    }
    // With nothing ticked no row passes, not even one whose cell is empty.
    QVERIFY(!checklists::test(list, {}, table)(row));
    // One matching value among strangers is enough, and the ticked values come here out of order,
    // so the predicate may not count on a sorted list.
    if (!values.isEmpty())
        QVERIFY(checklists::test(list, { "zz", values.last(), "aa" }, table)(row));
}

void TestChecklists::checklistModelOperations()
{
    // With an empty second argument the entries start checked and keep the order given, as the
    // comparisons below show.
    std::unique_ptr<QStandardItemModel> model(
        checklists::makeModel({ "Úlcera", "Abc", "vida", "Vida" }, {}, nullptr));
    // Watches the model until the end of the test and turns any breach of the model rules into a
    // test failure. It is declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->item(1)->setCheckState(Qt::Unchecked);
    // Entries are checkable, enabled and selectable, but cannot be renamed.
    QCOMPARE(model->item(0)->flags(),
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled
            | Qt::ItemIsDropEnabled);
    // Two different orders: the checked entries come in list order, while the next call gives the
    // same entries by code point, "V" before "v" before "Ú". The unchecked "Abc" is in neither.
    QCOMPARE(checkedEntries(*model), (QStringList { "Úlcera", "vida", "Vida" }));
    QCOMPARE(getListofDifferentElements(*model), (QStringList { "Vida", "vida", "Úlcera" }));

    QStandardItemModel copy;
    // An entry left from before must be replaced by the copy, not kept in front of it.
    copy.appendRow(new QStandardItem("vieja"));
    QCOMPARE(copyItemModel(model.get(), &copy), &copy);
    QCOMPARE(states(copy), (QStringList { "+Úlcera", "-Abc", "+vida", "+Vida" }));
    QCOMPARE(copy.item(0)->flags(), model->item(0)->flags());
    // From here on only the copy is changed. The last comparison shows that the source keeps "Abc"
    // unchecked, so the two models share no items.
    deSelectAllList(&copy);
    QCOMPARE(states(copy), (QStringList { "-Úlcera", "-Abc", "-vida", "-Vida" }));
    selectAllList(&copy);
    QCOMPARE(states(copy), (QStringList { "+Úlcera", "+Abc", "+vida", "+Vida" }));
    QCOMPARE(states(*model), (QStringList { "+Úlcera", "-Abc", "+vida", "+Vida" }));
}

void TestChecklists::savedNamesDistinct()
{
    // Names of criteria and checklists go into one list, because a clash between the two kinds
    // counts as much as one within a kind.
    QStringList names;
    for (const criteria::Criterion &c : criteria::kCriteria)
        names << c.name;
    for (const checklists::Checklist &list : checklists::kChecklists)
        names << list.name;
    // Counts both tables together, so adding or removing a criterion or a checklist means changing
    // this number in both places. Once duplicates are removed, any clash makes the second count
    // smaller.
    QCOMPARE(names.size(), 22);
    names.removeDuplicates();
    QCOMPARE(names.size(), 22);
}

void TestChecklists::entriesBuiltFromAllCases()
{
    MainWindow &w = *app.window;
    // Built from every case, also those that a criterion hides.
    w.form()->chkOCS->click();
    QCOMPARE(states(*fixture::checklistModel(w, checklists::Paises)),
        (QStringList { "+Argentina", "+Chile", "+Perú" }));
    // Code-point order; an empty period-list cell gives the empty entry.
    QCOMPARE(states(*fixture::checklistModel(w, checklists::TemasSecundarios)),
        (QStringList { "+", "+Integridad personal", "+Vida", "+Zeta", "+vida", "+Úlcera" }));
    // An empty or separator-only semicolon-list cell gives nothing.
    QCOMPARE(states(*fixture::checklistModel(w, checklists::Formulas)),
        (QStringList { "+Fórmula A", "+Fórmula B", "+Fórmula C" }));
    // init does not set this column or the next one, so what is listed here comes from the way
    // makeRow fills a row.
    QCOMPARE(
        states(*fixture::checklistModel(w, checklists::DigRol)), (QStringList { "+No aplica" }));
    // A single entry with empty text, shared by all five cases.
    QCOMPARE(states(*fixture::checklistModel(w, checklists::DigSujeto)), (QStringList { "+" }));
    for (int list = 0; list < checklists::kCount; ++list) {
        const auto model = fixture::checklistModel(w, static_cast<checklists::Id>(list));
        // A temporary is enough, because the tester runs its checks once while it is constructed.
        QAbstractItemModelTester(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
}

void TestChecklists::dialogForms_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    // The button's name doubles as the name of the data row, so a failure points at the dialog
    // concerned. Titles carry accents and are decoded as UTF-8.
    const auto row = [](const char *button, const char *dialog, QSize size, const char *view,
                         const char *box, const char *title) {
        QTest::newRow(button) << button << dialog << size << view << box
                              << QString::fromUtf8(title);
    };
    row("buttonListaTemasSec", "DialogTemasSecundarios", { 897, 639 }, "temasSecundariosView",
        "btnTemasSecundariosBox", "Listado de Temas Secundarios");
    row("paisesButton", "DialogPaises", { 488, 388 }, "PaisesView", "btnPaisesBox",
        "Listado de Paises");
    row("digSujetoButton", "DialogDignidadSuj", { 638, 458 }, "DignidadSujView",
        "btnDignidadSujBox", "Listado de Definiciones de la Dignidad en Función del Sujeto");
    row("formulasButton", "DialogFormulas", { 700, 500 }, "formulasView", "btnFormulasBox",
        "Listado de Fórmulas Utilizadas por la CIDH");
    row("etiquetasButton", "DialogEtiquetas", { 700, 500 }, "etiquetasView", "btnEtiquetasBox",
        "Listado de Etiquetas");
    row("formulasAbrevButton", "DialogFormulasAbrev", { 700, 500 }, "formulasAbrevView",
        "btnFormulasAbrevBox", "Listado de Fórmulas Abreviadas");
    row("digRolButton", "DialogDigRol", { 300, 200 }, "digRolView", "btnDigRolBox",
        "Dignidad según su rol");
}

void TestChecklists::dialogForms()
{
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(QSize, size);
    QFETCH(QString, view);
    QFETCH(QString, box);
    QFETCH(QString, title);
    // Installed before the dialog opens, so that the texts the dialog asks for come back marked
    // with their context.
    ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    withDialog(qPrintable(button), [&](OpenDialog &d) {
        QCOMPARE(d.dialog.objectName(), dialog);
        // The requested size, unless the layout needs more room for the (longer) texts.
        QCOMPARE(d.dialog.size(), size.expandedTo(d.dialog.minimumSizeHint()));
        // For the countries dialog this expects "DialogPaises|Listado de Paises": the context must
        // be the form's own name, or existing translations would not be found.
        QCOMPARE(d.dialog.windowTitle(), dialog + '|' + title);
        QCOMPARE(d.view.objectName(), view);
        QCOMPARE(d.box.objectName(), box);
        QCOMPARE(d.dialog.findChild<QPushButton *>("selectAllBtn")->text(),
            dialog + "|Seleccionar Todo");
        QCOMPARE(d.dialog.findChild<QPushButton *>("deSelectAllBtn")->text(),
            dialog + "|Deseleccionar Todo");
        QVERIFY(d.dialog.isModal());
        QCOMPARE(d.dialog.parentWidget(), app.window.get());
        // Closes the dialog without confirming a filter.
        d.cancel();
    });
    // A failed check in the callback leaves only the callback, so this line is still reached and
    // the next test sees plain texts again.
    QCoreApplication::removeTranslator(&translator);
}

void TestChecklists::okKeepsCasesWithCheckedValue()
{
    const CustomSortFilterProxyModel &proxy = *app.window->proxy();
    const CaseSession &session = app.window->session();
    withDialog("paisesButton", [](OpenDialog &d) {
        d.toggle("Chile");
        QCOMPARE(states(d.entries), (QStringList { "+Argentina", "-Chile", "+Perú" }));
        d.ok();
    });
    // "Perú." and "Perú" are one value.
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "C-4" }));
    // The session holds the ticked texts, not the unticked ones, and "Perú" without the final
    // period of C-1.
    QCOMPARE(session.tickedEntries(checklists::Paises), (QStringList { "Argentina", "Perú" }));
    QCOMPARE(states(*fixture::checklistModel(*app.window, checklists::Paises)),
        (QStringList { "+Argentina", "-Chile", "+Perú" }));
    // The next opening starts from the confirmed states.
    withDialog("paisesButton", [](OpenDialog &d) {
        QCOMPARE(states(d.entries), (QStringList { "+Argentina", "-Chile", "+Perú" }));
        d.press("deSelectAllBtn");
        d.ok();
    });
    // Nothing ticked means no case at all; it does not mean that the filter is off.
    QCOMPARE(visibleIds(), QStringList {});
    withDialog("paisesButton", [](OpenDialog &d) {
        QCOMPARE(states(d.entries), (QStringList { "-Argentina", "-Chile", "-Perú" }));
        d.press("selectAllBtn");
        d.ok();
    });
    // Every case has a country, so ticking all of them shows all five cases. The list still counts
    // as a restriction, which is why the session is asked as well as the row count.
    QCOMPARE(proxy.rowCount(), 5);
    QVERIFY(session.restricts(SearchPart::of(checklists::Paises)));
}

void TestChecklists::cancelChangesNothing()
{
    MainWindow &w = *app.window;
    withDialog("paisesButton", [](OpenDialog &d) {
        d.toggle("Chile");
        d.ok();
    });
    // Cancel after changes, and Escape after changes, leave rows and states as confirmed.
    withDialog("paisesButton", [](OpenDialog &d) {
        d.toggle("Chile");
        d.press("deSelectAllBtn");
        d.cancel();
        // The states are already back when Cancel returns, before the dialog is opened again, so
        // the entries themselves are put back and not just reread at the next opening.
        QCOMPARE(states(d.entries), (QStringList { "+Argentina", "-Chile", "+Perú" }));
    });
    withDialog("paisesButton", [](OpenDialog &d) {
        d.toggle("Perú");
        QTest::keyClick(&d.dialog, Qt::Key_Escape);
        // Checked inside the callback, because withDialog closes a dialog that is still open and
        // would hide an Escape that did nothing.
        QVERIFY(!d.dialog.isVisible());
    });
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "C-4" }));
    QCOMPARE(states(*fixture::checklistModel(w, checklists::Paises)),
        (QStringList { "+Argentina", "-Chile", "+Perú" }));
    // Opens once more to see that neither abandoned change shows up in the dialog.
    withDialog("paisesButton", [](OpenDialog &d) {
        QCOMPARE(states(d.entries), (QStringList { "+Argentina", "-Chile", "+Perú" }));
        d.cancel();
    });
    // A first Cancel installs nothing.
    withDialog("buttonListaTemasSec", [](OpenDialog &d) {
        d.press("deSelectAllBtn");
        d.cancel();
    });
    QVERIFY(!w.session().restricts(SearchPart::of(checklists::TemasSecundarios)));
}

void TestChecklists::twoListsTogether()
{
    withDialog("paisesButton", [](OpenDialog &d) {
        d.toggle("Argentina");
        d.ok();
    });
    // Ticked values of one list are alternatives, while the two lists must both hold. "Zeta"
    // belongs only to C-4, whose country Argentina was just unticked, so C-4 stays hidden;
    // "Integridad personal" leaves C-1 and C-2.
    withDialog("buttonListaTemasSec", [](OpenDialog &d) {
        d.press("deSelectAllBtn");
        d.toggle("Integridad personal");
        d.toggle("Zeta");
        d.ok();
    });
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2" }));
    // The free-text criterion on the same column applies as well.
    QTest::keyClicks(app.window->form()->temasSecundarios, "vida");
    // C-2 drops out because its cell has no "vida". C-3 has it, but is still held back by the
    // checklist. The typed lower-case text finds "Vida" in C-1.
    QCOMPARE(visibleIds(), QStringList { "C-1" });
}

void TestChecklists::allCheckedHidesCasesWithoutValue()
{
    // OK without a single change still installs the filter: a case must then have at least one of
    // the ticked values.
    withDialog("formulasButton", [](OpenDialog &d) { d.ok(); });
    // C-2 (empty) and C-3 (";") have no literal formula to match.
    QCOMPARE(visibleIds(), (QStringList { "C-1", "OC-1", "C-4" }));
}

void TestChecklists::entriesCannotBeRenamed()
{
    withDialog("paisesButton", [](OpenDialog &d) {
        const QModelIndex chile = d.entries.findItems("Chile").first()->index();
        const QRect rect = d.view.visualRect(chile);
        // Double-clicking is a usual way to start editing, so it is tried with the mouse first.
        // visualRect gives viewport coordinates, so the click goes to the viewport and lands at
        // the middle of the entry.
        QTest::mouseDClick(d.view.viewport(), Qt::LeftButton, {}, rect.center());
        QVERIFY(!d.view.findChild<QLineEdit *>());
        // Qt prints this warning when code asks to edit an entry that is not editable. It must be
        // announced before the call, and the test fails if it never comes, so it also proves that
        // the request was refused.
        QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
        d.view.edit(chile);
        QVERIFY(!d.view.findChild<QLineEdit *>());
        d.ok();
    });
    QCOMPARE(states(*fixture::checklistModel(*app.window, checklists::Paises)),
        (QStringList { "+Argentina", "+Chile", "+Perú" }));
}

void TestChecklists::resetRestoresEverything()
{
    MainWindow &w = *app.window;
    Ui::MainWindow &form = *w.form();
    // Sets controls of every kind, text fields, check boxes and combo boxes, plus two checklists,
    // so that one press of the reset button has something to undo in each.
    QTest::keyClicks(form.textInputBuscar, "caso");
    QTest::keyClicks(form.yearLineEdit, "1991");
    QTest::keyClicks(form.artsViolados, "4");
    form.chkOCS->click();
    form.chkSentencias->click();
    form.tipoSentCombo->setCurrentIndex(2);
    form.citaFallosCombo->setCurrentIndex(1);
    withDialog("paisesButton", [](OpenDialog &d) {
        d.press("deSelectAllBtn");
        d.ok();
    });
    withDialog("formulasAbrevButton", [](OpenDialog &d) {
        d.toggle("No aplica");
        d.ok();
    });
    // No country is ticked, so no case can be left. This gives the reset a clear starting point.
    QCOMPARE(w.proxy()->rowCount(), 0);

    form.clearSelections->click();
    // Goes through the table of criteria, so a new criterion is covered without changing the test.
    // The resting state depends on the kind of control: an empty text, the first entry of a combo
    // box, a ticked check box.
    for (const criteria::Criterion &c : criteria::kCriteria) {
        QWidget *control = w.findChild<QWidget *>(c.control);
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            QVERIFY2(edit->text().isEmpty(), c.control);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            QCOMPARE(combo->currentIndex(), 0);
        else
            QVERIFY2(qobject_cast<QCheckBox *>(control)->isChecked(), c.control);
    }
    QVERIFY(fixture::restrictingParts(w.session()).isEmpty());
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "C-3", "OC-1", "C-4" }));
    // The reset must tick the entries again as well as drop the filters; otherwise a list would
    // show unticked entries while restricting nothing.
    for (int list = 0; list < checklists::kCount; ++list) {
        const auto model = fixture::checklistModel(w, static_cast<checklists::Id>(list));
        QCOMPARE(checkedEntries(*model).size(), model->rowCount());
    }
    withDialog("paisesButton", [](OpenDialog &d) {
        QCOMPARE(states(d.entries), (QStringList { "+Argentina", "+Chile", "+Perú" }));
        d.cancel();
    });
}

// The country charts count each State as the countries checklist lists it: one "Perú" for
// "Perú." and "Perú", and for each State exactly the cases that ticking it alone leaves.
void TestChecklists::countryChartAgreesWithChecklist()
{
    // Taken once, before any filter is set, so the counts cover all five cases. std::get throws if
    // this chart delivers another kind of data.
    const auto chart = std::get<LabelCounts>(
        fixture::getDataForGraphics(*app.window, static_cast<int>(ChartOperation::Countries)));
    // Larger counts come first. Chile and Perú tie at 2 and stand in name order, although a case
    // from Perú comes first in the table.
    QCOMPARE(chart.labels, (QStringList { "Chile", "Perú", "Argentina" }));
    QCOMPARE(chart.counts, (std::vector<int> { 2, 2, 1 }));
    for (int i = 0; i < chart.labels.size(); ++i) {
        withDialog("paisesButton", [&](OpenDialog &d) {
            // Clears the country left by the previous round, so that only this one is ticked.
            d.press("deSelectAllBtn");
            d.toggle(chart.labels.at(i));
            d.ok();
        });
        QCOMPARE(app.window->proxy()->rowCount(), chart.counts[static_cast<size_t>(i)]);
    }
}

// Keep only one country, select every row with Ctrl+A, show every case again: the selection
// holds the same cases, not every row between the first and the last of them.
void TestChecklists::selectionKeepsToVisibleCells()
{
    // Drops the five cases that init set up, since this test needs a table of its own.
    cleanup();
    std::vector<fixture::Row> rows;
    const QStringList countries { "Chile", "Perú", "Argentina" };
    for (int i = 0; i < 120; ++i) { // enough cells for the toolkit's select-all shortcut
        fixture::Row r = fixture::makeRow(QStringLiteral("C-%1").arg(i + 1), 1990 + i % 29);
        // Countries rotate, so each has 40 of the 120 cases and no two cases of one country are
        // neighbours. A selection restored as one block from first to last would take in the other
        // countries.
        r[Pais] = countries[i % 3];
        rows.push_back(r);
    }
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(rows);
    app = fixture::startApp();
    MainWindow &w = *app.window;
    QTableView *view = w.form()->tablaMuestra;
    const auto selectedIds = [&] {
        QStringList ids;
        // The ID is the second word of the first copied column. Reading it from the copied rows
        // checks what the user would really get on the clipboard.
        for (const QStringList &row : copyTableRows(*view->model(), shownSelectedIndexes(*view)))
            ids << row.at(0).section(QLatin1Char(' '), 1, 1); // "Caso C-2 Vs. Estado"
        return ids;
    };
    QStringList peru;
    // Perú has index 1 in the list of countries, so its cases are C-2, C-5 and so on up to C-119,
    // 40 in all.
    for (int i = 1; i < 120; i += 3)
        peru << QStringLiteral("C-%1").arg(i + 1);

    withDialog("paisesButton", [](OpenDialog &d) {
        d.press("deSelectAllBtn");
        d.toggle("Perú");
        d.ok();
    });
    QCOMPARE(w.proxy()->rowCount(), 40);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectedIds(), peru);

    w.form()->clearSelections->click();
    QCOMPARE(w.proxy()->rowCount(), 120);
    // selectedRows counts a row only if all of its cells are selected, so whole rows have survived
    // the return of the other 80 cases.
    QCOMPARE(view->selectionModel()->selectedRows().size(), 40);
    QCOMPARE(selectedIds(), peru);
    w.caseTable().copyTable();
    // One line end for each of the 40 selected rows: the copy follows the selection and not the
    // 120 rows on show.
    QCOMPARE(QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n")), 40);

    // A narrower search keeps the selected cases it still shows; the others stay unselected
    // when they come back, and no other case becomes selected.
    QTest::keyClicks(w.form()->textInputBuscar, QStringLiteral("C-1"));
    // Of the cases from Perú these are C-11, C-14, C-17 and C-101 to C-119 in steps of three, ten
    // in all. C-1 itself matches the search but is from Chile and was never selected.
    QStringList kept;
    for (const QString &id : peru) {
        if (id.startsWith(QLatin1String("C-1")))
            kept << id;
    }
    QCOMPARE(selectedIds(), kept);
    // All 120 cases return, yet the 30 that the search had hidden stay unselected.
    w.form()->textInputBuscar->clear();
    QCOMPARE(selectedIds(), kept);
}

// Cells of different columns in adjacent rows are two selections, not one block: a re-filter
// keeps exactly those cells.
void TestChecklists::cellsOfDifferentColumnsStaySelected()
{
    cleanup();
    std::vector<fixture::Row> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(fixture::makeRow(QStringLiteral("C-%1").arg(i + 1), 1990 + i));
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases(rows);
    app = fixture::startApp();
    MainWindow &w = *app.window;
    QItemSelectionModel &selection = *w.form()->tablaMuestra->selectionModel();
    // Sorted, because the selection model promises no order for its indexes. Row numbers can be
    // compared across the searches only because all six cases stay visible throughout.
    const auto selected = [&] {
        QList<QPair<int, int>> cells;
        for (const QModelIndex &index : selection.selectedIndexes())
            cells << qMakePair(index.row(), index.column());
        std::sort(cells.begin(), cells.end());
        return cells;
    };
    // Two separate calls give two ranges of one cell each. The smallest block around both would be
    // two rows by three columns, six cells instead of two.
    selection.select(w.proxy()->index(0, 0), QItemSelectionModel::Select);
    selection.select(w.proxy()->index(1, 2), QItemSelectionModel::Select);
    const QList<QPair<int, int>> expected { { 0, 0 }, { 1, 2 } };
    QCOMPARE(selected(), expected);
    QTest::keyClicks(w.form()->textInputBuscar, QStringLiteral("C-")); // every case stays
    QCOMPARE(w.proxy()->rowCount(), 6);
    QCOMPARE(selected(), expected);
    w.form()->textInputBuscar->clear();
    QCOMPARE(selected(), expected);
}

// The tests need real widgets, so this main function sets up the full widget application.
QTEST_MAIN(TestChecklists)
#include "tst_checklists.moc"
