// The reading aids of the main window, through its real widgets: the case counter, the counts
// beside the checklist entries, the record of one case and the search that ignores accents.
#include "app/mainwindow.h"
#include "data/database.h"
#include "data/textutil.h"
#include "data/tablemodel.h"
#include "filtering/checklists.h"
#include "filtering/customsortfilterproxymodel.h"
#include "ui/facetdelegate.h"
#include "filtering/visiblerows.h"
#include "interaction/citationstyle.h"
#include "interaction/tablecopy.h"
#include "support/appfixture.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QtTest>

#include <functional>

using namespace schema::col;

class TestReading : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void counterFollowsEveryChange();
    void facetCountsAreWhatEachEntryAloneLeaves_data();
    void facetCountsAreWhatEachEntryAloneLeaves();
    void missingValueEntryIsNamed();
    void caseRecordShowsTheTableRow();
    void accentsIgnoredOnlyWhenAsked();
    void canonicallyEqualTextMatches_data();
    void canonicallyEqualTextMatches();

private:
    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;

    QStringList visibleIds() const;
    QString counter() const;
    void type(const char *edit, const QString &text);
    // Opens the checklist of id from its main-window button and runs body on its dialog.
    void withChecklist(int id, const std::function<void(QDialog &)> &body);
    // Leaves exactly entry ticked in the list of id and confirms it, as a user does.
    void tickOnly(int id, const QString &entry);
};

void TestReading::init()
{
    using fixture::makeRow;
    auto r1 = makeRow("C-1", 1990);
    r1[Caratula] = QStringLiteral("Acción de Loayza vs. Perú");
    r1[TemaSecundario] = QStringLiteral("Vida. Integridad personal.");
    r1[Pais] = QStringLiteral("Perú.");
    auto r2 = makeRow("C-2", 1991);
    r2[Caratula] = QStringLiteral("Castillo vs. PERÚ");
    r2[TemaSecundario] = QStringLiteral("Integridad personal. Integridad personal");
    r2[Pais] = QStringLiteral("Perú");
    auto r3 = makeRow("C-3", 1992);
    r3[Caratula] = QStringLiteral("Almonacid vs. Chile");
    r3[TemaSecundario] = QStringLiteral("Vida.");
    r3[Pais] = QStringLiteral("Chile");
    auto r4 = makeRow("OC-1", 1993);
    r4[Caratula] = QStringLiteral("Opinión sobre la accion");
    r4[TemaSecundario] = QStringLiteral("Salud.");
    r4[Pais] = QStringLiteral("Chile");
    auto r5 = makeRow("C-4", 1994);
    r5[Caratula] = QStringLiteral("Peruzzi vs. Argentina");
    r5[TemaSecundario] = QStringLiteral("Vida. Salud.");
    r5[Pais] = QStringLiteral("Argentina");
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases({ r1, r2, r3, r4, r5 });
    app = fixture::startApp();
}

void TestReading::cleanup()
{
    app.window.reset();
    ws.reset();
}

QStringList TestReading::visibleIds() const
{
    QStringList ids;
    for (const CaseRow *row : visibleRows(*app.window->proxy()))
        ids << row->text(ID);
    return ids;
}

QString TestReading::counter() const
{
    return app.window->statusBar()->findChild<QLabel *>(QStringLiteral("contadorCasos"))->text();
}

void TestReading::type(const char *edit, const QString &text)
{
    auto *line = app.window->findChild<QLineEdit *>(QLatin1String(edit));
    line->clear();
    QTest::keyClicks(line, text);
}

void TestReading::withChecklist(int id, const std::function<void(QDialog &)> &body)
{
    const char *button = checklists::kChecklists[static_cast<size_t>(id)].button;
    QVERIFY2(
        fixture::inModalDialog(
            [&] { app.window->findChild<QPushButton *>(QLatin1String(button))->click(); }, body),
        button);
}

void TestReading::tickOnly(int id, const QString &entry)
{
    withChecklist(id, [&](QDialog &dialog) {
        auto *view = dialog.findChild<QListView *>();
        auto *entries = qobject_cast<QStandardItemModel *>(view->model());
        for (int r = 0; r < entries->rowCount(); ++r)
            entries->item(r)->setCheckState(
                entries->item(r)->text() == entry ? Qt::Checked : Qt::Unchecked);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
}

// The counter says how many cases each step leaves, and how many criteria and lists act.
void TestReading::counterFollowsEveryChange()
{
    const auto says = [](int visible, int criteria, int lists) {
        return QStringLiteral("%1 de 5 casos · criterios activos: %2 · listas activas: %3")
            .arg(visible)
            .arg(criteria)
            .arg(lists);
    };
    auto *paises = app.window->findChild<QPushButton *>(QStringLiteral("paisesButton"));
    const QString paisesText = paises->text();
    QCOMPARE(counter(), says(5, 0, 0));
    type("textInputBuscar", QStringLiteral("vs"));
    QCOMPARE(counter(), says(4, 1, 0));
    type("yearLineEdit", QStringLiteral("1991"));
    QCOMPARE(counter(), says(3, 2, 0));
    tickOnly(checklists::Paises, QStringLiteral("Perú"));
    QCOMPARE(counter(), says(1, 2, 1));
    QVERIFY2(paises->text().endsWith(QStringLiteral(" (1 de 3)")), qPrintable(paises->text()));
    app.window->form()->chkOCS->click(); // "C" cases only: the one left stays
    QCOMPARE(counter(), says(1, 3, 1));
    app.window->form()->clearSelections->click();
    QCOMPARE(counter(), says(5, 0, 0));
    QCOMPARE(paises->text(), paisesText);
}

void TestReading::facetCountsAreWhatEachEntryAloneLeaves_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("ownEntry"); // ticked alone first: its own ticks count for nothing
    QTest::newRow("Países") << int(checklists::Paises) << "Chile";
    QTest::newRow("Temas Secundarios") << int(checklists::TemasSecundarios) << "Salud";
}

// Under a text criterion and another list's selection, each entry's count is the number of
// cases that ticking it alone leaves; drawing the counts changes neither the entries nor what
// OK filters.
void TestReading::facetCountsAreWhatEachEntryAloneLeaves()
{
    QFETCH(int, list);
    QFETCH(QString, ownEntry);
    type("textInputBuscar", QStringLiteral("vs"));
    const int other
        = list == checklists::Paises ? checklists::TemasSecundarios : checklists::Paises;
    tickOnly(other,
        other == checklists::Paises ? QStringLiteral("Perú")
                                    : QStringLiteral("Integridad personal"));
    tickOnly(list, ownEntry);

    QStringList texts;
    std::vector<int> shown;
    withChecklist(list, [&](QDialog &dialog) {
        auto *view = dialog.findChild<QListView *>();
        auto *delegate = qobject_cast<FacetDelegate *>(view->itemDelegate());
        QVERIFY(delegate);
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            texts << view->model()->index(r, 0).data().toString();
            shown.push_back(delegate->count(r));
            QCOMPARE(delegate->countText(r), QStringLiteral("(%1)").arg(shown.back()));
        }
    });
    QCOMPARE(texts,
        checklists::distinctPieces(
            app.window->caseModel()->table(), checklists::kChecklists[static_cast<size_t>(list)]));
    QVERIFY(std::any_of(shown.begin(), shown.end(), [](int n) { return n > 0; }));
    QVERIFY(std::any_of(shown.begin(), shown.end(), [](int n) { return n == 0; }));

    for (int r = 0; r < texts.size(); ++r) {
        tickOnly(list, texts.at(r));
        QCOMPARE(app.window->proxy()->rowCount(), shown[static_cast<size_t>(r)]);
        // What OK leaves is exactly the cases whose cell holds the entry.
        const checklists::Checklist &l = checklists::kChecklists[static_cast<size_t>(list)];
        for (const CaseRow *row : visibleRows(*app.window->proxy()))
            QVERIFY(checklists::pieces(row->text(l.column), l.rule).contains(texts.at(r)));
    }
}

// Advisory opinions without a respondent State: their entry is drawn "(sin dato)" in italics
// while the model, what OK filters and the copies keep its empty text; the figure on the
// button counts the entries that the list shows.
void TestReading::missingValueEntryIsNamed()
{
    app.window.reset();
    std::vector<fixture::Row> rows;
    for (const char *state :
        { "", "", "Trinidad y Tobago", "Perú.", "Perú", " ", "Comisión Interamericana" }) {
        rows.push_back(fixture::makeRow(QStringLiteral("C-%1").arg(rows.size()), 2000));
        rows.back()[Pais] = QString::fromUtf8(state);
    }
    rows.push_back(fixture::makeRow(QStringLiteral("OC-9"), 2001)); // NULL: no value at all
    rows.back()[Pais] = QVariant();
    ws->writeCases(rows);
    app = fixture::startApp();

    int entries = 0;
    withChecklist(checklists::Paises, [&](QDialog &dialog) {
        auto *view = dialog.findChild<QListView *>();
        auto *delegate = qobject_cast<FacetDelegate *>(view->itemDelegate());
        QVERIFY(delegate);
        entries = view->model()->rowCount();
        for (int r = 0; r < entries; ++r) {
            const QModelIndex index = view->model()->index(r, 0);
            QStyleOptionViewItem option;
            option.initFrom(view);
            QStyleOptionViewItem drawn = option;
            delegate->initStyleOption(&drawn, index);
            QVERIFY2(!drawn.text.trimmed().isEmpty(), "an entry drawn without text");
            const bool missing = index.data().toString().isEmpty();
            QCOMPARE(drawn.font.italic(), missing);
            if (missing)
                QCOMPARE(drawn.text, text::missingText());
            // Wide enough for what is drawn, the count included.
            QVERIFY(delegate->sizeHint(option, index).width()
                > QFontMetrics(drawn.font).horizontalAdvance(drawn.text));
        }
        QCOMPARE(view->model()->index(0, 0).data().toString(), QString()); // the model's text
    });
    QCOMPARE(entries, 4); // "", Comisión Interamericana, Perú, Trinidad y Tobago
    tickOnly(checklists::Paises, QString());
    QCOMPARE(visibleIds(), (QStringList { "C-0", "C-1", "C-5", "OC-9" }));
    auto *button = app.window->findChild<QPushButton *>(QStringLiteral("paisesButton"));
    QVERIFY2(button->text().endsWith(QStringLiteral(" (1 de %1)").arg(entries)),
        qPrintable(button->text()));
}

// The record shows the 28 values of a visible row as the table does, hidden columns included,
// and moves through the visible rows.
void TestReading::caseRecordShowsTheTableRow()
{
    type("textInputBuscar", QStringLiteral("vs"));
    QTableView &table = *app.window->form()->tablaMuestra;
    const QAbstractItemModel &model = *table.model();
    QVERIFY(model.rowCount() >= 2);
    const auto valuesIn = [](QDialog &dialog) {
        QStringList values;
        for (int c = 0; c < schema::kColumnCount; ++c)
            values << dialog.findChild<QLabel *>(QStringLiteral("valor_%1").arg(c))->text();
        return values;
    };
    const auto rowOf = [&](int row) {
        QStringList values;
        for (int c = 0; c < schema::kColumnCount; ++c)
            values << model.index(row, c).data().toString();
        return values;
    };
    app.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
    QVERIFY(table.isColumnHidden(Observaciones)); // shown in the record all the same
    table.setCurrentIndex(model.index(0, Caratula));
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const bool opened = fixture::inNewWindow([&] { QTest::keyClick(&table, Qt::Key_Return); },
        [&](QDialog &dialog) {
            QCOMPARE(dialog.windowTitle(),
                QStringLiteral("%1 · %2 — Ficha del caso")
                    .arg(rowOf(0).at(ID), rowOf(0).at(Caratula)));
            QCOMPARE(valuesIn(dialog), rowOf(0));
            dialog.findChild<QPushButton *>(QStringLiteral("siguienteButton"))->click();
            QCOMPARE(valuesIn(dialog), rowOf(1));
            QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("anteriorButton"))->isEnabled());
            auto *cite = dialog.findChild<QPushButton *>(QStringLiteral("copiarCitaButton"));
            QCOMPARE(cite->text(), QStringLiteral("Copiar cita"));
            cite->click();
            QCOMPARE(clipboard->text(),
                citations::cite(citationstyle::remembered(), referenceAt(model, 1)));
            // Nothing in it can be edited.
            for (QLabel *label : dialog.findChildren<QLabel *>())
                QVERIFY(!(label->textInteractionFlags() & Qt::TextEditable));
        });
    QVERIFY(opened);
    QVERIFY(!clipboard->text().isEmpty());

    // A double-click opens the row under the pointer.
    const QModelIndex last = model.index(model.rowCount() - 1, Caratula);
    QVERIFY(fixture::inNewWindow(
        [&] {
            const QPoint at = table.visualRect(last).center();
            QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        },
        [&](QDialog &dialog) {
            QCOMPARE(valuesIn(dialog), rowOf(last.row()));
            QVERIFY(
                !dialog.findChild<QPushButton *>(QStringLiteral("siguienteButton"))->isEnabled());
        }));
}

// Off by default: "peru" finds only the cases that have it as typed. On: accents and case do not
// matter, on every free-text field, and the choice is remembered.
void TestReading::accentsIgnoredOnlyWhenAsked()
{
    auto *option = app.window->findChild<QCheckBox *>(QStringLiteral("chkIgnorarTildes"));
    QVERIFY(option);
    QVERIFY(!option->isChecked());
    type("textInputBuscar", QStringLiteral("peru"));
    QCOMPARE(visibleIds(), (QStringList { "C-4" })); // "Peruzzi" only
    option->click();
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2", "C-4" }));
    QVERIFY(QSettings().value(QStringLiteral("busqueda/ignorarTildes")).toBool());
    type("textInputBuscar", QStringLiteral("ACCIÓN"));
    QCOMPARE(visibleIds(), (QStringList { "C-1", "OC-1" }));
    type("temasSecundarios", QStringLiteral("integridad"));
    QCOMPARE(visibleIds(), (QStringList { "C-1" }));
    option->click();
    QCOMPARE(visibleIds(), (QStringList { "C-1" })); // "Acción" as typed
    type("textInputBuscar", QStringLiteral("accion"));
    QCOMPARE(visibleIds(), QStringList());

    // A new window starts with the remembered choice.
    option->click();
    app.window.reset();
    app = fixture::startApp();
    QVERIFY(app.window->findChild<QCheckBox *>(QStringLiteral("chkIgnorarTildes"))->isChecked());
}

void TestReading::canonicallyEqualTextMatches_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ignoreAccents");
    const QString composed = QStringLiteral("Perú"); // ú as one character
    const QString decomposed = QStringLiteral("Peru") + QChar(0x0301); // u, combining acute
    for (bool ignore : { false, true }) {
        const char *option = ignore ? ", accents ignored" : "";
        QTest::newRow(qPrintable(QStringLiteral("decomposed cell, composed search%1").arg(option)))
            << QStringLiteral("Loayza vs. ") + decomposed << composed << ignore;
        QTest::newRow(qPrintable(QStringLiteral("composed cell, decomposed search%1").arg(option)))
            << QStringLiteral("Loayza vs. ") + composed << decomposed.toUpper() << ignore;
    }
}

// Text that looks the same matches the same: "Perú" typed with one character finds a cell that
// stores "u" and a combining accent, and the other way round.
void TestReading::canonicallyEqualTextMatches()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, ignoreAccents);
    auto match = fixture::makeRow("C-1", 1990);
    match[Caratula] = stored;
    auto other = fixture::makeRow("C-2", 1991);
    other[Caratula] = QStringLiteral("Castillo vs. Chile");
    app = {};
    ws.reset(); // gives the working directory back before the next one takes it
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases({ match, other });
    app = fixture::startApp();
    auto *option = app.window->findChild<QCheckBox *>(QStringLiteral("chkIgnorarTildes"));
    if (option->isChecked() != ignoreAccents)
        option->click();
    // Set whole: the test's key events know no combining accent.
    app.window->findChild<QLineEdit *>(QStringLiteral("textInputBuscar"))->setText(typed);
    QCOMPARE(visibleIds(), (QStringList { "C-1" }));
}

QTEST_MAIN(TestReading)
#include "tst_reading.moc"
