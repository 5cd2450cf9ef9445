// Start-up: the main window's form, menu bar and case table, and the start-up failures of
// the real executable.
#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "data/resourcepath.h"
#include "data/windowfit.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "support/appfixture.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTranslator>
#include <QMenuBar>
#include <QProcess>
#include <QtTest>

using namespace schema::col;

class TestApp : public QObject {
    Q_OBJECT
private slots:
    void formControls_data();
    void formControls();
    void windowAtFirstDisplay();
    void caseTableColumns();
    void verticalHeaderFollowsFilter();
    void resourcePathFallsBackToWorkingDirectory();
    void startupFailures_data();
    void startupFailures();
    void mainWindowFitsTheScreen();
    void standardTextsInSpanish();
};

void TestApp::formControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<bool>("expandingFixed");
    const auto row = [](const char *name, const char *text, int w, bool ef) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(text) << w << ef;
    };
    row("chkSentencias", "Sentencias", 100, true);
    row("chkOCS", "OC", 50, true);
    row("nroSentLineEdit", "Inserte número de sentencia...", 195, false);
    row("textInputBuscar", "Inserte texto a buscar en carátulas...", 350, false);
    row("yearLineEdit", "Año Mínimo", 150, false);
    row("year2LineEdit", "Año Máximo", 150, false);
    row("temasPrimarios", "Temas Primarios", 350, false);
    row("temasSecundarios", "Temas Secundarios", 257, false);
    row("artsInvocados", "Artículos Invocados", 200, false);
    row("artsViolados", "Artículos Violados", 200, false);
    row("tipoSentCombo", "Todos los tipos de sentencia", 200, true);
    row("menDignidadCombo", "Mención de la Dignidad", 150, true);
    row("digIndividuoCombo", "Dignidad en torno a la concepción del individuo", 200, true);
    row("digRolButton", "Dignidad según su rol", 200, false);
    row("digSujetoButton", "Dignidad en Relación al Sujeto", 252, true);
    row("citaFallosCombo", "¿Cita fallos de la CIDH?", 200, true);
    row("disidenciaRelevanteCombo", "¿Existe/n disidencia/s relevante/s?", 250, true);
    row("buttonListaTemasSec", "Lista de Temas Secundarios", 290, true);
    row("paisesButton", "Lista de Países", 140, true);
    row("graficosButton", "Gráficos", 123, true);
    row("formulasAbrevButton", "Fórmulas Abreviadas", 250, false);
    row("formulasButton", "Fórmulas Utilizadas por la CIDH", 254, true);
    row("etiquetasButton", "Etiquetas", 125, true);
    row("tablasGenButton", "Tablas", 125, false);
    row("clearSelections", "Reestablecer", 250, false);
}

void TestApp::formControls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, maxWidth);
    QFETCH(bool, expandingFixed);
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000) });
    fixture::App app = fixture::startApp();
    auto *w = app.window->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->maximumSize(), QSize(maxWidth, 34));
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        QCOMPARE(edit->placeholderText(), text);
        QVERIFY(edit->text().isEmpty());
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        QCOMPARE(button->text(), text);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->currentText(), text);
        QVERIFY(!combo->isEditable());
    }
    // Controls not marked Expanding/Fixed keep the default policy of their class.
    QSizePolicy expected(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!expandingFixed) {
        if (qobject_cast<QLineEdit *>(w))
            expected = QLineEdit().sizePolicy();
        else if (qobject_cast<QPushButton *>(w))
            expected = QPushButton().sizePolicy();
    }
    QCOMPARE(w->sizePolicy(), expected);
}

void TestApp::windowAtFirstDisplay()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000), fixture::makeRow("OC-1", 1982) });
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    QCOMPARE(w.windowTitle(),
        QStringLiteral("Utilidad de visualización de la base de datos VORAN-ZEV de casos de "
                       "la CIDH"));
    QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(w.size(), QSize(1003, 770));
    QCOMPARE(w.contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(w.form()->chkSentencias->isChecked());
    QVERIFY(w.form()->chkOCS->isChecked());
    QVERIFY(w.proxy()->filterNames().isEmpty());
    QCOMPARE(w.proxy()->rowCount(), 2);
    QCOMPARE(w.form()->tablaMuestra->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(w.form()->horizontalLayout_3->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(w.form()->gridLayout->alignment(), Qt::AlignLeft);
    QStringList entries;
    for (QAction *a : w.menuBar()->actions()) {
        entries << a->text();
        QVERIFY(!a->menu());
    }
    QCOMPARE(
        entries, (QStringList { "Sobre esta aplicación...", "Metodología y uso", "Cómo citar" }));
    QCOMPARE(w.comboArrayGenGraficos.size(), 14);
    QCOMPARE(w.comboArrayGenTablas.size(), 13);
}

void TestApp::caseTableColumns()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000) });
    fixture::App app = fixture::startApp();
    QTableView *view = app.window->form()->tablaMuestra;
    QAbstractItemModelTester tester(
        view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QList<int> hidden { ID, Year, DignidadPonderacion, Observaciones, Pais,
        TipoSentenciaSimplificado };
    for (int c = 0; c < schema::kColumnCount; ++c) {
        QCOMPARE(view->isColumnHidden(c), hidden.contains(c));
        if (!hidden.contains(c) && c != Fecha)
            QCOMPARE(view->columnWidth(c), 250);
    }
    QVERIFY(view->columnWidth(Fecha) < 250); // fitted to "15-06-2000"
    QCOMPARE(view->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    QVERIFY(!view->isSortingEnabled());
}

void TestApp::verticalHeaderFollowsFilter()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000), fixture::makeRow("OC-4", 1990),
        fixture::makeRow("C-9", 2010) });
    fixture::App app = fixture::startApp();
    app.window->proxy()->addFilterFunction(
        "Prueba", [](const CaseRow &r, const FilterArg &) { return r.year >= 2000; }, 0);
    QTableView *view = app.window->form()->tablaMuestra;
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(view->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("C-1"));
    QCOMPARE(view->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("C-9"));
}

void TestApp::resourcePathFallsBackToWorkingDirectory()
{
    fixture::Workspace ws;
    setResourceDirectoryOverride(QString());
    // The test executable has no installed data directory beside it.
    QCOMPARE(resource_path(QStringLiteral("table_data.json")),
        QDir::toNativeSeparators(QDir::currentPath() + QStringLiteral("/table_data.json")));
}

void TestApp::startupFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("missing database") << 0 << "no se encuentra la base de datos";
    QTest::newRow("not a database") << 1 << "file is not a database";
    QTest::newRow("no table principal") << 2 << "no such table: principal";
    QTest::newRow("table_data.json missing") << 3 << "table_data.json";
    QTest::newRow("table_data.json without Nombre") << 4 << "\"Nombre\"";
}

void TestApp::startupFailures()
{
    QFETCH(int, kind);
    QFETCH(QString, diagnostic);
    fixture::Workspace ws;
    const QString dbPath = ws.path(QStringLiteral("basededatos.db"));
    if (kind == 1)
        ws.writeFile(QStringLiteral("basededatos.db"), "esto no es una base de datos");
    if (kind == 2)
        fixture::writeDatabase(dbPath, {}, 0);
    if (kind >= 3)
        ws.writeCases({ fixture::makeRow("C-1", 2000) });
    if (kind == 3)
        QFile::remove(ws.path(QStringLiteral("table_data.json")));
    if (kind == 4)
        ws.writeFile(QStringLiteral("table_data.json"), R"({"0": {"Total": 1}})");

    // A copy of the executable in the workspace takes the workspace as its resource directory.
    const fixture::Run run = fixture::runApp(ws);
    QVERIFY2(run.exitCode > 0, qPrintable(run.err));
    QVERIFY2(run.err.contains(diagnostic), qPrintable(run.err));
    if (kind == 0)
        QVERIFY(!QFile::exists(dbPath));
}

void TestApp::mainWindowFitsTheScreen()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000) });
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    // Every control stays usable on a 1366 x 768 laptop, and even on a 1024 x 600 netbook.
    const QSize minimum = w.minimumSizeHint();
    QVERIFY2(minimum.width() <= 1024 && minimum.height() <= 500,
        qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));

    // The form's size where the screen holds it, otherwise the screen's available area.
    QCOMPARE(sizeWithin(QSize(1003, 770), minimum, QSize(1920, 1010)), QSize(1003, 770));
    QCOMPARE(sizeWithin(QSize(1003, 770), minimum, QSize(1366, 706)), QSize(1003, 706));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect available = w.screen()->availableGeometry();
    QVERIFY(available.width() < 1003 + 10); // the test screen is smaller than the form
    QCOMPARE(w.size(), sizeWithin(QSize(1003, 770), minimum, roomOnScreen(w)));
    QCOMPARE(w.width(), std::max(minimum.width(), roomOnScreen(w).width()));
    QVERIFY(w.frameGeometry().height() <= available.height());
    // The case table keeps most of the height.
    QVERIFY(w.form()->tablaMuestra->height() > w.height() / 3);
}

void TestApp::standardTextsInSpanish()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000) });
    QVERIFY(installTranslations(*qApp));
    struct Uninstall {
        ~Uninstall()
        {
            for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
    } uninstall;
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;

    // The checklists' standard buttons.
    QStringList buttons;
    QVERIFY(fixture::inModalDialog([&] { w.showPaisesWindow(); },
        [&](QDialog &d) {
            auto *box = d.findChild<QDialogButtonBox *>();
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                buttons << b->text().remove(QLatin1Char('&'));
        }));
    buttons.sort();
    QCOMPARE(buttons, (QStringList { "Aceptar", "Cancelar" }));

    // The save dialog of the chart toolbar (the toolkit's own file dialog).
    QFileDialog save(&w, QStringLiteral("Guardar la figura"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    const auto labelText = [&](const char *name) {
        auto *label = save.findChild<QLabel *>(QLatin1String(name));
        return label ? label->text().remove(QLatin1Char('&')) : QString();
    };
    for (const auto &[name, english] :
        { std::pair { "lookInLabel", "Look in:" }, std::pair { "fileNameLabel", "File &name:" } }) {
        const QString spanish
            = QCoreApplication::translate("QFileDialog", english).remove(QLatin1Char('&'));
        QVERIFY2(spanish != QString::fromLatin1(english).remove(QLatin1Char('&')), english);
        QCOMPARE(labelText(name), spanish);
    }
    auto *accept = save.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
    QVERIFY(accept);
    QCOMPARE(accept->text().remove(QLatin1Char('&')), QStringLiteral("Guardar"));

    // The application's own texts are untouched by the toolkit's catalogue.
    QCOMPARE(w.form()->clearSelections->text(), QStringLiteral("Reestablecer"));
    QCOMPARE(w.form()->tipoSentCombo->itemText(0), QStringLiteral("Todos los tipos de sentencia"));
    QCOMPARE(w.windowTitle(),
        QStringLiteral("Utilidad de visualización de la base de datos VORAN-ZEV de casos de "
                       "la CIDH"));
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"
