// The help that comes with the application: the "Ayuda" menu, the user's guide (F1 where the
// user is, its contents, its links and pictures, Ctrl+F), "¿Qué es esto?" (Shift+F1) on the main
// controls, and the welcome of a first start without a database.
#include "app/actions.h"
#include "app/analysispanel.h"
#include "app/databasefile.h"
#include "app/helpcontroller.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/textsearchcontroller.h"
#include "data/database.h"
#include "data/settings.h"
#include "interaction/guidewindow.h"
#include "support/accessibility.h"
#include "support/appfixture.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QWhatsThis>
#include <QWhatsThisClickedEvent>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

// The built guide (its text and pictures) put among the workspace's resources, as it is
// installed among the application's.
void installGuide(const fixture::Workspace &ws)
{
    const QDir built(QStringLiteral(VORANZEV_GUIDE_DIR));
    QVERIFY2(built.exists(QStringLiteral("guia.md")), VORANZEV_GUIDE_DIR);
    QVERIFY(QDir(ws.dir()).mkpath(QStringLiteral("guia")));
    for (const QString &name : built.entryList(QDir::Files))
        QVERIFY(QFile::copy(built.filePath(name), ws.path(QStringLiteral("guia/") + name)));
}

void closeGuide()
{
    if (GuideWindow *open = guide::shown()) {
        open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(!guide::shown());
}

// Waits until the guide is shown, and returns it; its pictures take their size, and its chapter
// the top of the view again, once it is laid out (QTRY_ below).
GuideWindow *shownGuide()
{
    GuideWindow *open = guide::shown();
    if (!open || !QTest::qWaitForWindowExposed(open))
        return nullptr;
    return open;
}

// The top-level window named name that is shown, or null.
QWidget *shownWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// Runs each step on the window it waits for (found by find, when shown), in order.
class Script : public QObject {
public:
    struct Step {
        std::function<QWidget *()> find;
        std::function<void(QWidget &)> act;
    };
    explicit Script(std::vector<Step> steps)
        : steps_(std::move(steps))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (next_ >= steps_.size())
                return;
            if (QWidget *w = steps_[next_].find())
                steps_[next_++].act(*w);
        });
        timer_.start(10);
    }
    size_t ran() const { return next_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    QTimer timer_;
};

Script::Step onWelcome(std::function<void(QWidget &)> act)
{
    return { [] { return shownWindow(QStringLiteral("bienvenidaDialog")); }, std::move(act) };
}

void click(QWidget &window, const char *button)
{
    auto *b = window.findChild<QPushButton *>(QLatin1String(button));
    QVERIFY2(b && b->isVisible(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The anchors that the guide's text links to ("](#…)").
QStringList linkedAnchors(const QString &markdown)
{
    QStringList out;
    static const QRegularExpression link(QStringLiteral("\\]\\(#([^)]+)\\)"));
    for (auto it = link.globalMatch(markdown); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void helpMenu();
    void guideOpensWhereTheUserIs_data();
    void guideOpensWhereTheUserIs();
    void guideIsWhole();
    void findInTheGuide();
    void whatsThisOnTheMainControls();
    void welcomeAtFirstStart_data();
    void welcomeAtFirstStart();
    void nothingToOpen_data();
    void nothingToOpen();

private:
    MainWindow &window() { return *app.window; }
    void activate();

    std::unique_ptr<fixture::Workspace> ws;
    fixture::App app;
};

void TestHelp::init()
{
    ws = std::make_unique<fixture::Workspace>();
    installGuide(*ws);
    auto row = fixture::makeRow(QStringLiteral("C-1"), 1990);
    row[schema::col::Hechos] = QStringLiteral("La dignidad humana y la vida digna.");
    ws->writeCases({ row, fixture::makeRow(QStringLiteral("C-2"), 1991) });
    app = fixture::startApp();
}

void TestHelp::cleanup()
{
    closeGuide();
    app.window.reset();
    ws.reset();
}

void TestHelp::activate()
{
    window().show();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    // The text field takes the focus once its index is built.
    QVERIFY(fixture::waitForBackgroundWork(window()));
}

void TestHelp::helpMenu()
{
    // "Ayuda" comes after the other menus; the three actions of the information dialogs stay on
    // the menu bar after it, and F1 is the guide's.
    QStringList bar;
    for (QAction *a : window().menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar,
        (QStringList { "&Archivo", "&Editar", "&Ver", "Ay&uda", "Sobre esta aplicación...",
            "Metodología y uso", "Cómo citar" }));
    QMenu *help = window().actions().menu(actions::Menu::Help);
    QCOMPARE(help->objectName(), QStringLiteral("menuAyuda"));
    QStringList items;
    for (QAction *a : help->actions()) {
        if (!a->isSeparator())
            items << a->text()
                    + (a->shortcut().isEmpty() ? QString() : " " + a->shortcut().toString());
    }
    QCOMPARE(items,
        (QStringList { "Guía de uso F1", "Lenguaje de búsqueda", "¿Qué es esto? Shift+F1",
            "Atajos de teclado…" }));
    QVERIFY(window().actions().action(actions::Methodology)->shortcut().isEmpty());
    QVERIFY(!window()
                 .actions()
                 .menu(actions::Menu::View)
                 ->actions()
                 .contains(window().actions().action(actions::Shortcuts)));

    // "Atajos de teclado" lists them, from the actions themselves.
    const auto shortcuts = actions::Registry::shortcuts(window());
    for (const auto &[text, keys] :
        std::vector<std::pair<QString, QKeySequence>> { { "Guía de uso", QKeySequence(Qt::Key_F1) },
            { "¿Qué es esto?", QKeySequence(Qt::SHIFT | Qt::Key_F1) } })
        QVERIFY2(std::find(shortcuts.begin(), shortcuts.end(),
                     std::make_pair(text, keys.toString(QKeySequence::NativeText)))
                != shortcuts.end(),
            qPrintable(text));

    // "Lenguaje de búsqueda" opens the guide at that chapter.
    window().actions().action(actions::QueryLanguage)->trigger();
    GuideWindow *guide = shownGuide();
    QVERIFY(guide);
    QTRY_COMPARE(guide->currentSection(), QString::fromUtf8(guide::kQueryLanguage));
    QVERIFY(!guide->isModal());
    QVERIFY(!guide->testAttribute(Qt::WA_QuitOnClose)); // the main window's closing ends it all
}

// F1 opens the guide at the chapter of the control that has the focus, at its start when that
// control has none.
void TestHelp::guideOpensWhereTheUserIs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("section");
    QTest::newRow("text search") << "busquedaTextoLineEdit" << guide::kQueryLanguage;
    QTest::newRow("case table") << "tablaMuestra" << guide::kTable;
    QTest::newRow("caption field") << "textInputBuscar" << guide::kSearchPanel;
    QTest::newRow("a checklist") << "paisesButton" << guide::kChecklists;
    QTest::newRow("reset") << "clearSelections" << guide::kUndo;
    QTest::newRow("no control: the start") << "" << guide::anchorOf("Guía de uso de VORAN-ZEV");
}

void TestHelp::guideOpensWhereTheUserIs()
{
    QFETCH(QString, focus);
    QFETCH(QString, section);
    activate();
    if (focus.isEmpty()) {
        window().setFocus(); // the window itself, no control
    } else {
        QWidget *control = window().findChild<QWidget *>(focus);
        QVERIFY(control);
        control->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
    }
    QTest::keyClick(
        QApplication::focusWidget() ? QApplication::focusWidget() : &window(), Qt::Key_F1);
    GuideWindow *guide = shownGuide();
    QVERIFY(guide);
    QTRY_COMPARE(guide->currentSection(), section);
    QCOMPARE(guide->contents().currentItem()->data(0, Qt::UserRole).toString(), section);
    // The main window stays usable beside it.
    QVERIFY(!QApplication::activeModalWidget());
}

// The guide the application installs holds every chapter the application points to; each of
// its links leads to a heading, each of its pictures is there, and its contents list its
// chapters.
void TestHelp::guideIsWhole()
{
    GuideWindow &guide = guide::show();
    QVERIFY(QTest::qWaitForWindowExposed(&guide));
    const QStringList sections = guide.sections();
    for (const char *pointed : guide::kPointedTo)
        QVERIFY2(sections.contains(QString::fromUtf8(pointed)), pointed);
    QFile file(guide::file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString markdown = QString::fromUtf8(file.readAll());
    for (const QString &anchor : linkedAnchors(markdown))
        QVERIFY2(sections.contains(anchor), qPrintable(anchor));
    QVERIFY(guide.contents().topLevelItemCount() >= 15);

    // Every picture is loaded, shown no wider than the text's room.
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    int pictures = 0;
    for (auto it = picture.globalMatch(markdown); it.hasNext(); ++pictures) {
        const QString name = it.next().captured(1);
        const QImage image = guide::picture(guide.browser(), name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        QVERIFY2(image.width() >= 300, qPrintable(name));
    }
    QCOMPARE(pictures, 6);
    // Nothing of it needs a horizontal scroll bar, even on a small screen.
    QTRY_COMPARE(guide.browser().horizontalScrollBar()->maximum(), 0);

    // A link of the text leads to its heading.
    QVERIFY(guide.showSection(QString::fromUtf8(guide::kFirstSteps)));
    emit guide.browser().anchorClicked(QUrl(QStringLiteral("#la-ficha-del-caso")));
    QTRY_COMPARE(guide.currentSection(), QStringLiteral("la-ficha-del-caso"));
    QVERIFY(!guide.showSection(QStringLiteral("no-existe")));
    QCOMPARE(guide.currentSection(), QStringLiteral("la-ficha-del-caso"));

    // A guide that is not installed is said where the user looks, and shows no window.
    closeGuide();
    QVERIFY(QFile::rename(ws->path("guia/guia.md"), ws->path("guia/otro.md")));
    fixture::StderrCapture err;
    window().actions().action(actions::UserGuide)->trigger();
    QVERIFY(!guide::shown());
    QVERIFY2(window().statusBar()->currentMessage().contains(QStringLiteral("guía de uso")),
        qPrintable(window().statusBar()->currentMessage()));
    QCOMPARE(fixture::ownLines(err.text()).size(), 1);
}

void TestHelp::findInTheGuide()
{
    GuideWindow &guide = guide::show(QString::fromUtf8(guide::kFirstSteps));
    QVERIFY(QTest::qWaitForWindowActive(&guide));
    QTest::keyClick(&guide.browser(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), &guide.findField());
    QTest::keyClicks(&guide.findField(), QStringLiteral("concordancia"));
    QTest::keyClick(&guide.findField(), Qt::Key_Return);
    const QTextCursor first = guide.browser().textCursor();
    QCOMPARE(first.selectedText().toLower(), QStringLiteral("concordancia"));
    QTest::keyClick(&guide.findField(), Qt::Key_F3);
    const QTextCursor second = guide.browser().textCursor();
    QVERIFY(second.selectionStart() > first.selectionStart());
    // Backwards, and round from the start.
    QTest::keyClick(&guide.findField(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(guide.browser().textCursor().selectionStart(), first.selectionStart());
    // What is found is in sight.
    QVERIFY(guide.find(QStringLiteral("Ctrl+Mayúsculas+Z")));
    QVERIFY(guide.browser().viewport()->rect().contains(guide.browser().cursorRect().center()));

    auto *status = guide.findChild<QLabel *>(QStringLiteral("guiaBuscarEstado"));
    QVERIFY(status);
    QVERIFY(!guide.find(QStringLiteral("palabra que la guía no tiene")));
    QCOMPARE(status->text(), QStringLiteral("No se encontró «palabra que la guía no tiene»"));
    QVERIFY(accessibility::unnamedControls(guide).isEmpty());
}

// Shift+F1 on a control says what it does, with a link into the guide, which opens there.
void TestHelp::whatsThisOnTheMainControls()
{
    activate();
    Ui::MainWindow &ui = *window().form();
    const QList<QWidget *> controls { ui.nroSentLineEdit, ui.textInputBuscar, ui.yearLineEdit,
        ui.year2LineEdit, ui.chkSentencias, ui.chkOCS, ui.tipoSentCombo, ui.artsInvocados,
        ui.artsViolados, ui.menDignidadCombo, ui.digIndividuoCombo, ui.temasPrimarios,
        ui.temasSecundarios, ui.citaFallosCombo, ui.disidenciaRelevanteCombo, ui.paisesButton,
        ui.buttonListaTemasSec, ui.digSujetoButton, ui.digRolButton, ui.formulasButton,
        ui.formulasAbrevButton, ui.etiquetasButton, ui.tablaMuestra, ui.graficosButton,
        ui.tablasGenButton, ui.clearSelections, &window().textSearch().field(),
        window().analysis().dock() };
    GuideWindow &guide = guide::show();
    const QStringList sections = guide.sections();
    closeGuide();
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    QVERIFY(!sections.isEmpty());
    for (QWidget *control : controls) {
        const QString text = control->whatsThis();
        const QString anchor = link.match(text).captured(1);
        QVERIFY2(
            text.length() > 80 && sections.contains(anchor), qPrintable(control->objectName()));
    }

    // With the focus on the text field, Shift+F1 shows its text at once.
    QLineEdit &field = window().textSearch().field();
    field.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&field, Qt::Key_F1, Qt::ShiftModifier);
    QWidget *popup = nullptr;
    QTRY_VERIFY((popup = [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && QLatin1String(w->metaObject()->className()) == "QWhatsThat")
                return w;
        }
        return static_cast<QWidget *>(nullptr);
    }()));
    QWhatsThis::hideText();

    // Its link opens the guide at the query language.
    QWhatsThisClickedEvent clicked(QStringLiteral("#") + guide::kQueryLanguage);
    QApplication::sendEvent(&field, &clicked);
    GuideWindow *open = shownGuide();
    QVERIFY(open);
    QTRY_COMPARE(open->currentSection(), QString::fromUtf8(guide::kQueryLanguage));

    // The tool tip of the text field says where to learn more.
    QVERIFY(field.toolTip().contains(QStringLiteral("F1")));
}

// Each step is what the person does: in the welcome, "ejemplo", "guía", "otra", "salir" or
// "escape"; in the file dialog, "cancelar" or "buena" (a good database).
void TestHelp::welcomeAtFirstStart_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("opened"); // "ejemplo", "otra" or "" (abandoned)
    QTest::addColumn<bool>("missing"); // the last database opened is gone
    QTest::newRow("the example") << QStringList { "ejemplo" } << "ejemplo" << false;
    QTest::newRow("the guide beside it, then the example")
        << QStringList { "guía", "ejemplo" } << "ejemplo" << false;
    QTest::newRow("another database") << QStringList { "otra", "buena" } << "otra" << true;
    QTest::newRow("a cancelled file dialog comes back")
        << QStringList { "otra", "cancelar", "ejemplo" } << "ejemplo" << false;
    QTest::newRow("quit") << QStringList { "salir" } << "" << false;
    QTest::newRow("escape quits") << QStringList { "escape" } << "" << true;
    // Without the example database installed, its button is not offered.
    QTest::newRow("no example installed") << QStringList { "otra", "buena" } << "otra" << false;
}

void TestHelp::welcomeAtFirstStart()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, opened);
    QFETCH(bool, missing);
    app.window.reset();
    const QString example = ws->path(QStringLiteral("ejemplo.sqlite"));
    const bool installed = QTest::currentDataTag() != QLatin1String("no example installed");
    if (installed)
        fixture::writeDatabase(example, { fixture::makeRow(QStringLiteral("C-9"), 2000) });
    QDir(ws->dir()).mkdir(QStringLiteral("otra"));
    const QString other = ws->path(QStringLiteral("otra/casos.db"));
    fixture::writeDatabase(other, { fixture::makeRow(QStringLiteral("C-7"), 2001) });
    const QString gone = ws->path(QStringLiteral("otra/borrada.db"));

    std::vector<Script::Step> script;
    for (const QString &step : steps) {
        if (step == QLatin1String("buena") || step == QLatin1String("cancelar")) {
            script.push_back(
                { [] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
                    [step, other, missing, gone](QWidget &w) {
                        auto &dialog = static_cast<QFileDialog &>(w);
                        if (missing) // it starts where the database that is gone was
                            QCOMPARE(QDir(dialog.directory()).canonicalPath(),
                                QFileInfo(gone).absoluteDir().canonicalPath());
                        if (step == QLatin1String("cancelar")) {
                            dialog.reject();
                            return;
                        }
                        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        QVERIFY(name);
                        name->setText(other);
                        QTest::keyClick(name, Qt::Key_Return);
                    } });
            continue;
        }
        script.push_back(onWelcome([step, missing, gone, installed](QWidget &w) {
            // What it is for, and no error.
            auto *text = w.findChild<QLabel *>(QStringLiteral("bienvenidaTexto"));
            QVERIFY(text && text->text().contains(QStringLiteral("Corte Interamericana")));
            QCOMPARE(text->text().contains(QDir::toNativeSeparators(gone)), missing);
            auto *sample = w.findChild<QPushButton *>(QStringLiteral("abrirEjemploButton"));
            auto *other = w.findChild<QPushButton *>(QStringLiteral("abrirBaseButton"));
            QVERIFY(sample && other);
            QCOMPARE(sample->isVisible(), installed);
            QVERIFY((installed ? sample : other)->isDefault());
            QVERIFY(!w.isModal());
            QVERIFY(accessibility::unnamedControls(w).isEmpty());
            if (step == QLatin1String("ejemplo"))
                click(w, "abrirEjemploButton");
            else if (step == QLatin1String("otra"))
                click(w, "abrirBaseButton");
            else if (step == QLatin1String("salir"))
                click(w, "salirButton");
            else if (step == QLatin1String("escape"))
                QTest::keyClick(&w, Qt::Key_Escape);
            else if (step == QLatin1String("guía")) {
                click(w, "verGuiaButton");
                // The guide opens at the first steps, and the welcome stays, usable.
                QVERIFY(guide::shown() && guide::shown()->isVisible());
                QVERIFY(w.isVisible());
                QVERIFY(!QApplication::activeModalWidget());
            }
        }));
        if (step == QLatin1String("guía")) // the same welcome, once more
            script.push_back(onWelcome([](QWidget &w) { click(w, "abrirEjemploButton"); }));
    }

    fixture::StderrCapture err;
    WindowStarter starter(true);
    bool started = false, abandoned = false;
    connect(&starter, &WindowStarter::started, this, [&] { started = true; });
    connect(&starter, &WindowStarter::abandoned, this, [&] { abandoned = true; });
    Script driver(script);
    starter.welcome(missing ? gone : QString());
    QTRY_VERIFY_WITH_TIMEOUT(started || abandoned, 20000);
    QCOMPARE(driver.ran(), script.size());
    QCOMPARE(started, !opened.isEmpty());
    if (started) {
        QCOMPARE(starter.window()->database().path(),
            opened == QLatin1String("ejemplo") ? example : other);
        QCOMPARE(lastDatabase(),
            QFileInfo(opened == QLatin1String("ejemplo") ? example : other).absoluteFilePath());
    }
    // A welcome is no failure: nothing on standard error.
    QCOMPARE(fixture::ownLines(err.text()), QStringList());
    QVERIFY(!shownWindow(QStringLiteral("bienvenidaDialog")));
}

void TestHelp::nothingToOpen_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("defaultThere");
    QTest::addColumn<QString>("last"); // "existe", "borrada" or ""
    QTest::addColumn<bool>("nothing");
    QTest::newRow("first start") << "" << false << "" << true;
    QTest::newRow("the last one is gone") << "" << false << "borrada" << true;
    QTest::newRow("the last one is there") << "" << false << "existe" << false;
    QTest::newRow("basededatos.db here") << "" << true << "" << false;
    QTest::newRow("a file named, even missing") << "falta.db" << false << "" << false;
}

void TestHelp::nothingToOpen()
{
    QFETCH(QString, argument);
    QFETCH(bool, defaultThere);
    QFETCH(QString, last);
    QFETCH(bool, nothing);
    app.window.reset();
    if (!defaultThere)
        QVERIFY(QFile::remove(ws->path(QStringLiteral("basededatos.db"))));
    const QString remembered = ws->path(QStringLiteral("recordada.db"));
    if (last == QLatin1String("existe"))
        fixture::writeDatabase(remembered, { fixture::makeRow(QStringLiteral("C-1"), 2000) });
    if (last.isEmpty())
        settings::lastDatabase.forget();
    else
        settings::lastDatabase.set(remembered);
    QCOMPARE(::nothingToOpen(argument), nothing);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
