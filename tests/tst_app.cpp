// Start-up: the main window's form, menu bar and case table, and the start-up failures of
// the real executable.
#include "app/casecelldelegate.h"
#include "app/commandline.h"
#include "app/databasefile.h"
#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "app/checklistscontroller.h"
#include "app/generatorscontroller.h"
#include "data/resourcepath.h"
#include "data/settings.h"
#include "ui/windowfit.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "support/appfixture.h"
#include "support/searchparts.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTranslator>
#include <QMenuBar>
#include <QProcess>
#include <QStyledItemDelegate>
#include <QtTest>

using namespace schema::col;

class TestApp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formControls_data();
    void formControls();
    void windowAtFirstDisplay();
    void caseTableColumns();
    void verticalHeaderFollowsFilter();
    void longCellsDrawnAsByTheStandardDelegate();
    void resourcePathFallsBackToWorkingDirectory();
    void startupFailures_data();
    void startupFailures();
    void commandLine_data();
    void commandLine();
    void remembersLastDatabase();
    void withoutAnyDisplay();
    void mainWindowFitsTheScreen();
    void rememberedGeometryFitsTheScreen();
    void standardTextsInSpanish();
};

void TestApp::initTestCase()
{
    setApplicationIdentity(); // the names under which the executable keeps its settings
}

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
    // The form's width is the control's share of a wider window, in which it grows.
    QCOMPARE(w->property("anchoDeFormulario").toInt(), maxWidth);
    QCOMPARE(w->maximumHeight(), 34);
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
    expected.setHorizontalPolicy(QSizePolicy::Expanding);
    QCOMPARE(w->sizePolicy(), expected);
}

void TestApp::windowAtFirstDisplay()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000), fixture::makeRow("OC-1", 1982) });
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    // The open file and its folder, then the application's title.
    QCOMPARE(w.windowTitle(),
        QStringLiteral("basededatos.db (%1) — Utilidad de visualización de la base de datos "
                       "VORAN-ZEV de casos de la CIDH")
            .arg(QDir::toNativeSeparators(QDir::currentPath())));
    QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(w.size(), QSize(1003, 770));
    QCOMPARE(w.contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(w.form()->chkSentencias->isChecked());
    QVERIFY(w.form()->chkOCS->isChecked());
    QVERIFY(fixture::restrictingParts(w.session()).isEmpty());
    QCOMPARE(w.proxy()->rowCount(), 2);
    QCOMPARE(w.form()->tablaMuestra->contextMenuPolicy(), Qt::CustomContextMenu);
    // The panel's rows fill the window's width.
    QCOMPARE(w.form()->horizontalLayout_3->sizeConstraint(), QLayout::SetDefaultConstraint);
    QCOMPARE(w.form()->gridLayout->alignment(), Qt::Alignment());
    // The "Archivo", "Editar", "Ver" and "Ayuda" menus, then the three information entries as
    // plain actions.
    QStringList entries;
    for (QAction *a : w.menuBar()->actions()) {
        // The menus' mnemonics: Alt+A, Alt+E, Alt+V, Alt+U.
        entries << a->text().remove(QLatin1Char('&'));
        QCOMPARE(bool(a->menu()), entries.size() <= 4);
    }
    QCOMPARE(entries,
        (QStringList { "Archivo", "Editar", "Ver", "Ayuda", "Sobre esta aplicación...",
            "Metodología y uso", "Cómo citar" }));
    QCOMPARE(w.generators().chartNames().size(), 14);
    QCOMPARE(w.generators().tableNames().size(), 13);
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
    app.window->session().setCriterion(criteria::YearMin, QStringLiteral("2000"));
    QTableView *view = app.window->form()->tablaMuestra;
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(view->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("C-1"));
    QCOMPARE(view->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("C-9"));
}

// The case table hands the style only the start of a long text; the cells must look exactly as
// the standard delegate draws them, wrapped and elided alike.
void TestApp::longCellsDrawnAsByTheStandardDelegate()
{
    fixture::Workspace ws;
    QString words;
    for (int i = 0; words.size() < 3000; ++i)
        words += QStringLiteral("palabra%1 ").arg(i % 7 == 0 ? QStringLiteral("larguísima") : "");
    auto a = fixture::makeRow("C-1", 2000);
    a[Caratula] = words;
    a[Hechos] = QString(2000, QLatin1Char('i'));
    a[TemaPrincipal] = words.left(300) + QLatin1Char('\n') + words;
    auto b = fixture::makeRow("C-2", 2001);
    b[Caratula] = QStringLiteral("Caso breve");
    b[Hechos] = QString::fromUtf8("\U0001F600").repeated(600);
    ws.writeCases({ a, b });
    fixture::App app = fixture::startApp();
    app.window->resize(1003, 770);
    app.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
    QTableView *view = app.window->form()->tablaMuestra;
    QVERIFY(CaseCellDelegate::shownText(words, QSize(250, 30), 15).size() < words.size());
    for (int height : { 30, 90 }) {
        view->verticalHeader()->setDefaultSectionSize(height);
        QAbstractItemDelegate *shortening = view->itemDelegate();
        const QImage shortened = view->viewport()->grab().toImage();
        QStyledItemDelegate standard;
        view->setItemDelegate(&standard);
        const QImage whole = view->viewport()->grab().toImage();
        view->setItemDelegate(shortening);
        QCOMPARE(shortened, whole);
    }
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

// The executable's own command line; a database named there is opened from any folder.
void TestApp::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("diagnostic");
    const QString version = QStringLiteral("voranzev " VORANZEV_VERSION "\n");
    QTest::newRow("--version") << QStringList { "--version" } << 0 << version << "";
    QTest::newRow("-v, before the toolkit's own options")
        << QStringList { "-v", "-platform", "offscreen" } << 0 << version << "";
    QTest::newRow("--help") << QStringList { "--help" } << 0 << "[ARCHIVO]"
                            << "";
    // Every mistake of the command line is a usage error: status 2, one line.
    QTest::newRow("unknown option") << QStringList { "--nada" } << 2 << ""
                                    << "voranzev: opción desconocida: \"nada\"";
    QTest::newRow("two files") << QStringList { "a.db", "b.db" } << 2 << ""
                               << "voranzev: se indicó más de un archivo";
    QTest::newRow("options after --, which are files")
        << QStringList { "--", "--export-cases", "c.csv" } << 2 << ""
        << "voranzev: se indicó más de un archivo (--export-cases, c.csv)";
    QTest::newRow("--version with a file")
        << QStringList { "--version", "@/corpus.db" } << 2 << ""
        << "voranzev: --version no se combina con otras opciones ni archivos";
    QTest::newRow("--version with an unknown option")
        << QStringList { "--nada", "-v" } << 2 << ""
        << "voranzev: --version no se combina con otras opciones ni archivos: no se hizo nada "
           "más y se ignoró --nada";
    // The help is printed all the same, and what was not done is said.
    QTest::newRow("--help with options of a run without a window")
        << QStringList { "--export-cases", "c.csv", "--help" } << 2 << "[ARCHIVO]"
        << "voranzev: --help no se combina con otras opciones ni archivos: no se hizo nada más "
           "y se ignoró --export-cases";
    QTest::newRow("missing file") << QStringList { "@/falta.db" } << 1 << ""
                                  << "voranzev: no se encuentra la base de datos \"@/falta.db\"";
    // -2: still running, its cases loaded, once the toolkit has taken its options.
    QTest::newRow("a database elsewhere")
        << QStringList { "-platform", "offscreen", "@/corpus.db" } << -2 << ""
        << "";
    QTest::newRow("a database after --")
        << QStringList { "-platform", "offscreen", "--", "@/corpus.db" } << -2 << ""
        << "";
}

void TestApp::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, diagnostic);
    fixture::Workspace ws; // no basededatos.db here
    QTemporaryDir elsewhere;
    fixture::writeDatabase(elsewhere.filePath(QStringLiteral("corpus.db")),
        { fixture::makeRow("C-1", 2000), fixture::makeRow("C-2", 2001) });
    arguments.replaceInStrings(QStringLiteral("@"), elsewhere.path());
    diagnostic.replace(QLatin1Char('@'), elsewhere.path());

    const fixture::Run run = fixture::runApp(ws, QString(), arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out), qPrintable(run.out));
    if (out == QLatin1String("[ARCHIVO]")) {
        for (const char *option : { "-h, --help", "-v, --version" })
            QVERIFY2(run.out.contains(QLatin1String(option)), option);
    }
    const QStringList lines = fixture::ownLines(run.err);
    QCOMPARE(lines.size(), diagnostic.isEmpty() ? 0 : 1);
    if (!diagnostic.isEmpty())
        QVERIFY2(lines.first().startsWith(diagnostic), qPrintable(lines.first()));
    // Only a database opened successfully is remembered.
    QCOMPARE(lastDatabase(),
        exitCode == -2 ? elsewhere.filePath(QStringLiteral("corpus.db")) : QString());
}

void TestApp::remembersLastDatabase()
{
    fixture::Workspace ws;
    QTemporaryDir elsewhere;
    const QString corpus = elsewhere.filePath(QStringLiteral("corpus.db"));
    fixture::writeDatabase(corpus, { fixture::makeRow("C-1", 2000) });
    QCOMPARE(fixture::runApp(ws, QString(), { corpus }).exitCode, -2);
    QCOMPARE(lastDatabase(), corpus);

    // Without an argument or basededatos.db, the database opened last.
    fixture::Run run = fixture::runApp(ws);
    QVERIFY2(run.exitCode == -2, qPrintable(run.err));

    // basededatos.db in the working directory comes before it (this one is not a database).
    ws.writeFile(QStringLiteral("basededatos.db"), "esto no es una base de datos");
    run = fixture::runApp(ws);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("file is not a database")), qPrintable(run.err));

    // A remembered database that is gone is named in the diagnostic.
    QVERIFY(QFile::remove(ws.path(QStringLiteral("basededatos.db"))));
    QVERIFY(QFile::remove(corpus));
    run = fixture::runApp(ws);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(fixture::ownLines(run.err),
        QStringList {
            QStringLiteral("voranzev: no se encuentra la base de datos \"%1\"").arg(corpus) });
}

void TestApp::withoutAnyDisplay()
{
    // No display named and no platform chosen: the toolkit would abort. The real executable
    // says why in Spanish and what to do instead.
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000) });
    const QStringList unset { QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY") };
    fixture::Run run = fixture::runAppWith(ws, {}, unset);
    QCOMPARE(run.exitCode, 1);
    const QStringList said = fixture::ownLines(run.err);
    QCOMPARE(run.err.trimmed().split(QLatin1Char('\n')), said); // nothing of the toolkit's
    QCOMPARE(said.size(), 1);
    for (const char *part : { "no hay ninguna pantalla disponible", "--export-cases", "xvfb-run" })
        QVERIFY2(said.first().contains(QString::fromUtf8(part)), qPrintable(said.first()));

    // Without a window, the options need no display.
    run = fixture::runAppWith(ws, { "--export-cases", "casos.csv" }, unset);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QFileInfo(ws.path(QStringLiteral("casos.csv"))).isFile());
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

void TestApp::rememberedGeometryFitsTheScreen()
{
    fixture::Workspace ws;
    ws.writeCases({ fixture::makeRow("C-1", 2000) });
    const auto saved = [](const QRect &geometry) {
        QWidget probe;
        probe.setGeometry(geometry);
        return probe.saveGeometry();
    };
    QSize fitted; // the form's size fitted to the screen, as at a first start
    QSize available;
    QRect fitting; // a size that the screen holds, other than that one
    {
        fixture::App app = fixture::startApp();
        app.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
        fitted = app.window->size();
        available = app.window->screen()->availableGeometry().size();
        // (The test screen is narrower than the window's minimum width, which always fits.)
        fitting = QRect(QPoint(10, 20),
            QSize(fitted.width(),
                std::max(fitted.height() - 60, app.window->minimumSizeHint().height())));
    }
    QVERIFY(fitting.height() < available.height() && fitting.size() != fitted);

    // A geometry that fits is restored as it was; one larger than the screen is not, and the
    // window takes the size it has on a first start.
    for (const auto &[remembered, expected] : std::vector<std::pair<QRect, QSize>> {
             { fitting, fitting.size() },
             { QRect(0, 0, 30000, 30000), fitted },
             { QRect(0, 0, fitted.width(), available.height() + 1), fitted },
         }) {
        settings::windowGeometry.set(saved(remembered));
        fixture::App app = fixture::startApp();
        MainWindow &w = *app.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), expected);
        // Quitting keeps a geometry that fits, which the next start restores.
        w.close();
        const QByteArray kept = settings::windowGeometry.get();
        QWidget probe;
        QVERIFY(probe.restoreGeometry(kept));
        QCOMPARE(probe.size(), expected);
    }

    // One that does not fit is never kept.
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(30000, 30000);
    w.close();
    QVERIFY(settings::windowGeometry.get().isEmpty());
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
    QVERIFY(fixture::inModalDialog([&] { w.checklists().open(checklists::Paises); },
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
    QVERIFY(w.windowTitle().endsWith(
        QStringLiteral("Utilidad de visualización de la base de datos VORAN-ZEV de casos de "
                       "la CIDH")));
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"
