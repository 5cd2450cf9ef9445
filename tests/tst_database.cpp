// Which database the application opens: the command line, the working directory and the one
// remembered; opening another database from the window; and the message box of a failed
// start-up, driven through the real widgets.
#include "app/commandline.h"
#include "app/databasefile.h"
#include "app/actions.h"
#include "app/mainwindow.h"
#include "app/casetablecontroller.h"
#include "app/startup.h"
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/checklistmodels.h"
#include "filtering/casesession.h"
#include "filtering/customsortfilterproxymodel.h"
#include "support/appfixture.h"
#include "support/searchparts.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QtTest>

#include <functional>
#include <vector>

using namespace schema::col;

namespace {

// Drives the modal dialogs that show up from now on, one step per dialog in order, from
// whichever event loop runs them (a dialog may open after another has closed, inside the same
// call). A step is expected to close its dialog; one left open (a failed check) is rejected, so
// that nothing waits for ever, and so is any dialog beyond the last step.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QDialog &)>;
    // Watches for dialogs by polling: the timer fires inside whichever event loop is running, a
    // dialog's own modal loop included, so the script works while the code that opened the dialog
    // is still blocked.
    explicit ModalScript(std::vector<Step> steps)
        : steps_(std::move(steps))
    {
        connect(&timer_, &QTimer::timeout, this, &ModalScript::tick);
        timer_.start(10);
    }
    // How many steps ran, and how many dialogs came beyond them.
    size_t ran() const { return next_; }
    // A test should compare ran() with the number of steps and this with 0: the first shows that
    // no expected dialog stayed away, the second that none came uninvited.
    int unexpected() const { return unexpected_; }

private:
    // Handles at most one new dialog per timeout: finds it, runs the next step on it or counts it
    // as unexpected, then makes sure it is closed.
    void tick()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The last dialog handled is skipped while it still exists, so a dialog that takes several
        // timeouts to go away does not use up the step meant for the next one.
        if (!dialog || !dialog->isVisible() || dialog == current_)
            return;
        // Noted before the step runs, because the step may close the dialog and the check
        // afterwards needs a pointer that notices if it was deleted.
        current_ = dialog;
        if (next_ < steps_.size())
            steps_[next_++](*dialog);
        else
            ++unexpected_;
        // Goes through current_ and not the raw pointer, which would dangle if the step had the
        // dialog deleted.
        if (current_ && current_->isVisible())
            current_->reject();
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    int unexpected_ = 0;
    // Turns null when the dialog is destroyed, so a later dialog placed at the same address is not
    // mistaken for this one.
    QPointer<QDialog> current_;
    QTimer timer_;
};

// Chooses path in an open file dialog by typing it, as a user does.
void typeFileName(QDialog &dialog, const QString &path)
{
    // The name is that of the line edit inside Qt's own file dialog; a native platform dialog has
    // no such child widget, and the check below would fail.
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // On failure this returns from the helper alone, not from the test. The dialog then stays open
    // and ModalScript rejects it.
    QVERIFY(edit);
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Makes a row from the fixture's defaults and sets the two columns the checklists here are built
// from. Topics go in one string, each ended by a full stop: "Salud. Trabajo." later appears as the
// entries Salud and Trabajo.
fixture::Row caseOf(const char *id, int year, const char *country, const char *topics)
{
    fixture::Row r = fixture::makeRow(QString::fromUtf8(id), year);
    r[Pais] = QString::fromUtf8(country);
    r[TemaSecundario] = QString::fromUtf8(topics);
    return r;
}

// Writes a checklist as text so that a whole list can be compared at once: a checked Argentina
// becomes "+Argentina", one in any other state "-Argentina". A null model gives an empty list.
QStringList entries(const QStandardItemModel *model)
{
    QStringList out;
    for (int r = 0; model && r < model->rowCount(); ++r) {
        const QStandardItem *item = model->item(r);
        out << (item->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"))
                + item->text();
    }
    return out;
}

// Reads the row labels from top to bottom, so comparing the result checks which cases are shown
// and also their order.
QStringList headerIds(const QAbstractItemModel &model)
{
    QStringList ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids << model.headerData(r, Qt::Vertical).toString();
    return ids;
}

} // namespace

// QtTest runs the private slots in this order, and a test with a _data slot once per row of it.
// init() and cleanup() surround each of those runs, so no row sees the files or the window of the
// one before; the second corpus is written once and shared.
class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandLine_data();
    void commandLine();
    void chooseDatabase_data();
    void chooseDatabase();
    void openDatabaseRebuildsWindow();
    void failedOpenKeepsWindow_data();
    void failedOpenKeepsWindow();
    void openDatabaseClosesDialogs_data();
    void openDatabaseClosesDialogs();
    void menuEntryOpensDatabase();
    void failedStartup_data();
    void failedStartup();

private:
    std::unique_ptr<fixture::Workspace> ws;
    QTemporaryDir other; // a second corpus, in a folder of its own
    QString otherPath;
    // A member and not a local, so that cleanup() can close the window even when a failed check
    // leaves the test half way.
    fixture::App app;
};

void TestDatabase::initTestCase()
{
    setApplicationIdentity();
    QVERIFY(other.isValid());
    otherPath = other.filePath(QStringLiteral("corpus 2.db"));
    fixture::writeDatabase(otherPath,
        { caseOf("C-7", 2001, "Argentina", "Salud. Trabajo."),
            caseOf("C-8", 2003, "Uruguay", "Trabajo") });
}

void TestDatabase::init()
{
    ws = std::make_unique<fixture::Workspace>();
    // Two of the three cases share a country and one has no topics. Their identifiers, countries
    // and topics differ from those of the second corpus except for the shared column layout, so
    // leftovers show up in the comparisons.
    ws->writeCases({ caseOf("C-1", 1990, "Perú", "Vida. Integridad personal."),
        caseOf("C-2", 1995, "Chile", "Vida"), caseOf("OC-1", 1998, "Perú", "") });
}

void TestDatabase::cleanup()
{
    // The window goes before the workspace, whose database it may have open. Tests that start no
    // window leave nothing to reset here.
    app.window.reset();
    ws.reset();
}

void TestDatabase::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("error");
    QTest::newRow("no file") << QStringList() << ""
                             << "";
    QTest::newRow("a file") << QStringList { "/datos/corpus.db" } << "/datos/corpus.db"
                            << "";
    QTest::newRow("a name that looks like an option, after --")
        << QStringList { "--", "-raro.db" } << "-raro.db"
        << "";
    // An error goes with an empty database: neither of the two names may be taken as the choice.
    QTest::newRow("two files") << QStringList { "a.db", "b.db" } << ""
                               << "se indicó más de un archivo (a.db, b.db)";
    QTest::newRow("unknown option") << QStringList { "--nada", "a.db" } << ""
                                    << "opción desconocida: \"nada\"";
}

void TestDatabase::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, database);
    QFETCH(QString, error);
    // The first element stands for the program name, as in argv, so the "no file" row still passes
    // a list of one.
    const CommandLine read = readCommandLine(QStringList { "voranzev" } + arguments);
    QCOMPARE(read.database, database);
    // An expected error is compared by its beginning, since the message may go on. The empty case
    // is checked apart because every string starts with an empty one, and a stray error would pass
    // unnoticed.
    QVERIFY2(error.isEmpty() ? read.error.isEmpty() : read.error.startsWith(error),
        qPrintable(read.error));
}

void TestDatabase::chooseDatabase_data()
{
    QTest::addColumn<bool>("argument");
    QTest::addColumn<bool>("inWorkingDirectory");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<QString>("chosen");
    // The rows take the sources away one at a time from the highest priority down. Here all three
    // are present, so the argument has to win over real rivals and not just be the one left.
    QTest::newRow("the argument first") << true << true << true << "argument";
    QTest::newRow("then basededatos.db") << false << true << true << "basededatos.db";
    QTest::newRow("then the last one opened") << false << false << true << "remembered";
    QTest::newRow("and else basededatos.db, to say it is missing")
        << false << false << false << "basededatos.db";
}

void TestDatabase::chooseDatabase()
{
    QFETCH(bool, argument);
    QFETCH(bool, inWorkingDirectory);
    QFETCH(bool, remembered);
    QFETCH(QString, chosen);
    // init() has already written this file for each row, so its absence has to be arranged.
    if (!inWorkingDirectory)
        QVERIFY(QFile::remove(ws->path(QStringLiteral("basededatos.db"))));
    QCOMPARE(lastDatabase(), QString()); // each test has settings of its own
    if (remembered) {
        // The relative name is remembered from the second corpus's folder and read back from the
        // workspace. Had it been kept as "corpus 2.db", it would come back without its folder and
        // differ from otherPath.
        QDir::setCurrent(other.path());
        rememberDatabase(QStringLiteral("corpus 2.db")); // kept as an absolute path
        // Going back also matters for the choice below, which looks for basededatos.db in the
        // working directory.
        QDir::setCurrent(ws->dir());
        QCOMPARE(lastDatabase(), otherPath);
    }
    // Turns the label in the table into a path. The argument names a file this test does not
    // create, so it has to come back as written, without being looked for first.
    const QString expected = chosen == QLatin1String("argument") ? QStringLiteral("x/dada.db")
        : chosen == QLatin1String("remembered")                  ? otherPath
                                                                 : chosen;
    // The leading :: reaches the application's function; without it the name would mean this test
    // slot, which takes no arguments.
    QCOMPARE(::chooseDatabase(argument ? QStringLiteral("x/dada.db") : QString()), expected);
}

void TestDatabase::openDatabaseRebuildsWindow()
{
    app = fixture::startApp();
    MainWindow &w = *app.window;
    Ui::MainWindow &ui = *w.form();
    QVERIFY(w.windowTitle().startsWith(
        QStringLiteral("basededatos.db (%1) — Utilidad de visualización de la base de datos "
                       "VORAN-ZEV de casos de la CIDH")
            .arg(QDir::toNativeSeparators(ws->dir()))));

    // A search in progress: every kind of control away from neutral, a checklist confirmed,
    // its working copy left behind, and a context menu made.
    QTest::keyClicks(ui.textInputBuscar, QStringLiteral("caso"));
    ui.yearLineEdit->setText(QStringLiteral("1991"));
    // The box is checked when the panel is neutral, so one click turns it off and makes it
    // restrict the search.
    ui.chkOCS->click();
    ui.menDignidadCombo->setCurrentIndex(2);
    fixture::inModalDialog([&] { ui.paisesButton->click(); },
        [](QDialog &d) {
            auto *list = qobject_cast<QStandardItemModel *>(d.findChild<QListView *>()->model());
            list->item(0)->setCheckState(Qt::Unchecked);
            d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    // Proves that the search really was restricted; otherwise the check for a neutral panel after
    // the change would pass without testing anything.
    QVERIFY(fixture::restrictingParts(w.session()).size() >= 4);
    // A view given another model makes a new selection model as its child and leaves the old one
    // for the caller to delete. Counting them before and after shows whether one was left behind
    // on the way.
    const auto selectionModels
        = [&] { return ui.tablaMuestra->findChildren<QItemSelectionModel *>().size(); };
    const auto menus = [&] { return w.findChildren<QMenu *>().size(); };
    const int freshSelectionModels = selectionModels();
    // Counted before the context menu is made, so the equal count expected later means that this
    // menu has gone too.
    const int freshMenus = menus();
    w.caseTable().showContextMenu(QPoint(5, 5));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);

    // These pointers turn null when their objects are destroyed, which lets the test tell an
    // object that was deleted from one that was merely replaced.
    const QPointer<const TableModel> oldModel = w.caseModel();
    const QPointer<const CustomSortFilterProxyModel> oldProxy = w.proxy();
    const QPointer<QItemSelectionModel> oldSelection = ui.tablaMuestra->selectionModel();
    const QPointer<CaseSession> oldSession = &w.session();
    const QStringList besideOther = fixture::listing(other.path());
    // Left on purpose: a successful opening has to clear it, as the end of the test checks.
    w.statusBar()->showMessage(QStringLiteral("un mensaje anterior"));

    QVERIFY(fixture::openDatabase(w, otherPath));
    // Objects released with deleteLater() wait for the event loop. Running those deletions now
    // keeps the null checks below from depending on timing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Nothing of the old database is left: its model, proxy, selection, checklists and
    // working copies are gone, and the window's database is the new one.
    QVERIFY(!oldModel && !oldProxy && !oldSelection && !oldSession);
    QCOMPARE(&w.session().model(), w.caseModel());
    QCOMPARE(selectionModels(), freshSelectionModels);
    QCOMPARE(menus(), freshMenus);
    QCOMPARE(w.database().path(), otherPath);
    // Checks the model's consistency at once and again whenever it signals a change. It lives
    // until the end of the test, so it is still watching when the checklist below filters the
    // cases.
    QAbstractItemModelTester tester(
        w.session().viewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The search panel is neutral and every new case shows, labelled by its identifier.
    QVERIFY(fixture::restrictingParts(w.session()).isEmpty());
    QVERIFY(ui.textInputBuscar->text().isEmpty() && ui.yearLineEdit->text().isEmpty());
    QVERIFY(ui.chkOCS->isChecked() && ui.chkSentencias->isChecked());
    QCOMPARE(ui.menDignidadCombo->currentIndex(), 0);
    QCOMPARE(ui.tablaMuestra->model(), w.proxy());
    QCOMPARE(headerIds(*w.proxy()), (QStringList { "C-7", "C-8" }));
    QVERIFY(ui.tablaMuestra->isColumnHidden(Pais));
    QCOMPARE(ui.tablaMuestra->columnWidth(Caratula), 250);

    // The checklists are those of the new cases, all checked, and they filter the new cases.
    QCOMPARE(entries(fixture::checklistModel(w, checklists::Paises).get()),
        (QStringList { "+Argentina", "+Uruguay" }));
    // "Salud. Trabajo." and "Trabajo" hold three topics in all but give two entries: the repeated
    // one is listed once.
    QCOMPARE(entries(fixture::checklistModel(w, checklists::TemasSecundarios).get()),
        (QStringList { "+Salud", "+Trabajo" }));
    // The first entry is Argentina, as checked above. Unchecking it hides C-7 and leaves C-8,
    // which shows that the button works on the new cases.
    fixture::inModalDialog([&] { ui.paisesButton->click(); },
        [](QDialog &d) {
            auto *list = qobject_cast<QStandardItemModel *>(d.findChild<QListView *>()->model());
            list->item(0)->setCheckState(Qt::Unchecked);
            d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    QCOMPARE(headerIds(*w.proxy()), (QStringList { "C-8" }));

    QVERIFY(w.windowTitle().startsWith(
        QStringLiteral("corpus 2.db (%1) — ").arg(QDir::toNativeSeparators(other.path()))));
    QCOMPARE(w.windowFilePath(), otherPath);
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    QCOMPARE(lastDatabase(), otherPath);
    QCOMPARE(fixture::listing(other.path()), besideOther); // nothing written beside it
}

void TestDatabase::failedOpenKeepsWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("diagnostic");
    // No branch of the test creates anything for this kind, so the path names nothing.
    QTest::newRow("missing") << "missing"
                             << "no se encuentra la base de datos";
    QTest::newRow("not a database") << "text"
                                    << "file is not a database";
    QTest::newRow("no table principal") << "empty"
                                        << "no such table: principal";
    // One column short: the file is a real database with the right table and a row in it, so it is
    // the column count that has to stop it.
    QTest::newRow("too few columns") << "narrow"
                                     << "tiene 27 columnas; se esperan 28";
    QTest::newRow("a folder") << "folder"
                              << "no se puede abrir la base de datos";
}

void TestDatabase::failedOpenKeepsWindow()
{
    QFETCH(QString, kind);
    QFETCH(QString, diagnostic);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mala.db"));
    if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("esto no es una base de datos");
    } else if (kind == QLatin1String("empty")) {
        fixture::writeDatabase(path, {}, 0);
    } else if (kind == QLatin1String("narrow")) {
        fixture::writeDatabase(path, { fixture::makeRow("C-9", 2000) }, 27);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mala.db")));
    }
    // Taken once the bad file is in place, so that the later comparison shows anything the attempt
    // added beside it, such as an empty database at the missing path.
    const QStringList before = fixture::listing(dir.path());

    app = fixture::startApp();
    MainWindow &w = *app.window;
    w.form()->textInputBuscar->setText(QStringLiteral("C-1"));
    const QString title = w.windowTitle();
    const QPointer<const TableModel> model = w.caseModel();
    const QStringList filters = fixture::restrictingParts(w.session());

    // Starts after the window is up, so that what is captured comes from the failed opening and
    // not from the start.
    fixture::StderrCapture err;
    QVERIFY(!fixture::openDatabase(w, path));
    const QStringList lines = fixture::ownLines(err.text());

    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(diagnostic), qPrintable(lines.first()));
    // The person and the terminal get the same message: standard error adds the program's name in
    // front and nothing else.
    QCOMPARE(QStringLiteral("voranzev: ") + w.statusBar()->currentMessage(), lines.first());
    // The open database stays, with the search as it was.
    QVERIFY(model && w.caseModel() == model);
    QCOMPARE(fixture::restrictingParts(w.session()), filters);
    QCOMPARE(w.form()->textInputBuscar->text(), QStringLiteral("C-1"));
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(w.database().path(), QStringLiteral("basededatos.db"));
    // Neither the file that failed nor the one the fixture started with has been remembered.
    QCOMPARE(lastDatabase(), QString());
    QCOMPARE(fixture::listing(dir.path()), before); // nothing created
}

void TestDatabase::openDatabaseClosesDialogs_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("chart window") << "graficosButton";
    QTest::newRow("table window") << "tablasGenButton";
    QTest::newRow("checklist") << "paisesButton";
    // An empty name stands for the dialog that is opened from a menu action and not by a button of
    // the window.
    QTest::newRow("information dialog") << "";
}

void TestDatabase::openDatabaseClosesDialogs()
{
    QFETCH(QString, opener);
    app = fixture::startApp();
    MainWindow &w = *app.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QPointer<QDialog> open;
    const auto openDialog = [&] {
        if (opener.isEmpty())
            w.actions().action(actions::About)->trigger();
        else
            w.findChild<QPushButton *>(opener)->click();
    };
    // The database is changed from inside the dialog's own event loop, while the call that opened
    // the dialog is still on the stack. That is the hard case: what the dialog shows belongs to
    // the data being replaced.
    QVERIFY(fixture::inModalDialog(openDialog, [&](QDialog &dialog) {
        open = &dialog;
        // Something drawn from the old cases, where there is something to draw.
        if (auto *generate = dialog.findChild<QPushButton *>(QStringLiteral("generarGrafButton")))
            generate->click();
        // Dialogs without this button give a null pointer and the step is passed over, so one body
        // serves the four rows.
        if (auto *generate = dialog.findChild<QPushButton *>(QStringLiteral("generarTablaButton")))
            generate->click();
        QVERIFY(fixture::openDatabase(w, otherPath));
        // The dialog is still read here, so at this point it must be closed but not yet destroyed;
        // its destruction is checked once the opener has returned.
        QVERIFY(!dialog.isVisible());
    }));
    QVERIFY(!open); // closed, and gone with the action that opened it
    QCOMPARE(headerIds(*w.proxy()), (QStringList { "C-7", "C-8" }));
    // The window goes on working on the new cases, the same dialogs included.
    QVERIFY(fixture::inModalDialog([&] { w.form()->paisesButton->click(); },
        [](QDialog &d) {
            auto *list = qobject_cast<QStandardItemModel *>(d.findChild<QListView *>()->model());
            QCOMPARE(entries(list), (QStringList { "+Argentina", "+Uruguay" }));
        }));
}

void TestDatabase::menuEntryOpensDatabase()
{
    app = fixture::startApp();
    MainWindow &w = *app.window;
    w.show();
    // Shortcuts go to the active window, so Ctrl+O would do nothing before the activation has
    // taken place.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // "Archivo", "Editar" and "Ver", then the three entries of the information dialogs, as plain
    // actions.
    const QList<QAction *> bar = w.menuBar()->actions();
    QCOMPARE(bar.size(), 7);
    QVERIFY(bar.at(0)->menu());
    QCOMPARE(bar.at(0)->text(), QStringLiteral("&Archivo"));
    // value(0) gives a null pointer for an empty menu, which the next line reports; at(0) would
    // assert instead.
    QAction *open = bar.at(0)->menu()->actions().value(0);
    QVERIFY(open);
    QCOMPARE(open->text(), QStringLiteral("Abrir base de datos…"));
    QCOMPARE(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));

    // Ctrl+O, then Escape in the file dialog: nothing changes.
    const QPointer<const TableModel> model = w.caseModel();
    {
        // The block ends this script before the next one is made. Two alive at once would both act
        // on the second file dialog.
        ModalScript script({ [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); } });
        // Returns after the dialog has closed, which is why the count can be read on the next
        // line.
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(script.ran(), size_t(1));
    }
    QVERIFY(model && w.caseModel() == model);
    w.activateWindow(); // the window that had the closed dialog, as a person clicks back on it
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Ctrl+O, then a file typed into the dialog, which starts in the open database's folder
    // and offers SQLite files first.
    ModalScript script({ [&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        QVERIFY(qobject_cast<QFileDialog *>(&d));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Abrir base de datos"));
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link and be spelled in two ways.
        QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(ws->dir()).canonicalPath());
        QVERIFY(dialog.nameFilters().value(0).startsWith(QStringLiteral("Bases de datos SQLite")));
        QVERIFY(dialog.nameFilters().value(0).contains(QStringLiteral("*.db")));
        QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
        typeFileName(d, otherPath);
    } });
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(script.ran(), size_t(1));
    QCOMPARE(script.unexpected(), 0);
    QVERIFY(fixture::waitForBackgroundWork(w)); // the new cases are read on a worker thread
    QCOMPARE(w.database().path(), otherPath);
    QCOMPARE(headerIds(*w.proxy()), (QStringList { "C-7", "C-8" }));
}

// Each step is what the person does in the next dialog: "Salir" or "Abrir otra base de
// datos…" in the message box (which must show diagnostic), or, in the file dialog, a file
// ("good", "bad") or "cancel".
void TestDatabase::failedStartup_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("started");
    // A button label, which inside this function hides the member of the same name.
    const QString other = QStringLiteral("Abrir otra base de datos…");
    QTest::newRow("quit") << "missing" << QStringList { "Salir" } << false;
    QTest::newRow("another database") << "missing" << QStringList { other, "good" } << true;
    // Cancelling must lead back to the message box and not end the start-up: three steps, two of
    // them boxes with the same text.
    QTest::newRow("cancelled file dialog asks again")
        << "missing" << QStringList { other, "cancel", "Salir" } << false;
    QTest::newRow("another that fails too, then a good one")
        << "missing" << QStringList { other, "bad", other, "good" } << true;
    // Another database would not bring back a missing resource, so the box has to leave that
    // choice out.
    QTest::newRow("a resource, not the database: only quit")
        << "resource" << QStringList { "Salir" } << false;
    QTest::newRow("the example database, offered when installed")
        << "example" << QStringList { "Abrir la base de ejemplo" } << true;
}

void TestDatabase::failedStartup()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, steps);
    QFETCH(bool, started);
    QString path = ws->path(QStringLiteral("basededatos.db"));
    // True for the "example" rows as well: there too the start fails on a missing database.
    const bool database = failure != QLatin1String("resource");
    const QString example = ws->path(QStringLiteral("ejemplo.sqlite"));
    if (database)
        path = ws->path(QStringLiteral("no-existe.db"));
    else
        QVERIFY(QFile::remove(ws->path(QStringLiteral("table_data.json"))));
    if (failure == QLatin1String("example")) // installed among the resources
        QVERIFY(QFile::copy(otherPath, example));
    // The example is a copy of the second corpus, so the same cases are expected whichever way the
    // start succeeds; the path tells them apart.
    const QString opened = failure == QLatin1String("example") ? example : otherPath;
    const QString bad = ws->path(QStringLiteral("mala.db"));
    ws->writeFile(QStringLiteral("mala.db"), "esto no es una base de datos");

    std::vector<ModalScript::Step> script;
    // The text the first message box must contain. The loop below changes it after a file is
    // chosen, as the next box would speak of that file.
    QString expected = database
        ? QStringLiteral("No se encuentra la base de datos \"%1\"").arg(path)
        : QStringLiteral("table_data.json");
    // Turns the words of the row into dialog steps before anything starts. For "other, bad, other,
    // good" the first box is expected to say the database is not found, and the second, after
    // mala.db, that it is not a SQLite database.
    for (const QString &step : steps) {
        if (step == QLatin1String("good") || step == QLatin1String("bad")) {
            // Copied into the step, which runs long after this turn of the loop has ended.
            const QString file = step == QLatin1String("good") ? otherPath : bad;
            script.push_back([file](QDialog &d) { typeFileName(d, file); });
            // What the next box says, in the reader's words; SQLite's own under "Detalles".
            expected = QStringLiteral("El archivo no es una base de datos SQLite.");
        } else if (step == QLatin1String("cancel")) {
            script.push_back([](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); });
        } else {
            const bool offersExample = failure == QLatin1String("example");
            // The capture by value freezes the expected text as it stands now; by reference, the
            // first box would be checked against the text meant for the last.
            script.push_back([step, expected, database, offersExample](QDialog &d) {
                auto *box = qobject_cast<QMessageBox *>(&d);
                QVERIFY(box);
                QCOMPARE(box->windowTitle(), QStringLiteral("VORAN-ZEV"));
                QCOMPARE(box->text(),
                    database ? QStringLiteral("No se pudo abrir la base de datos.")
                             : QStringLiteral("No se pudo iniciar la aplicación."));
                QVERIFY2(
                    box->informativeText().contains(expected), qPrintable(box->informativeText()));
                QStringList buttons;
                for (QAbstractButton *b : box->buttons()) {
                    if (b->text() != QMessageBox::tr("Show Details...")) // the toolkit's own
                        buttons << b->text();
                }
                // The platform decides the order of the buttons in the box, so they are compared
                // sorted. The expected list is written in that order, and the example's label
                // sorts before the other two.
                buttons.sort();
                QStringList offered = database
                    ? QStringList { "Abrir otra base de datos…", "Salir" }
                    : QStringList { "Salir" };
                if (offersExample)
                    offered.prepend(QStringLiteral("Abrir la base de ejemplo"));
                // Applies to a box that follows a bad file: SQLite's own words belong in the
                // details, not in the main text.
                if (expected.startsWith(QLatin1String("El archivo")))
                    QVERIFY(box->detailedText().contains(QLatin1String("file is not a database")));
                QCOMPARE(buttons, offered);
                for (QAbstractButton *b : box->buttons()) {
                    // If no button carries the label, the box stays open and ModalScript rejects
                    // it, so the test fails without hanging.
                    if (b->text() == step)
                        QTest::mouseClick(b, Qt::LeftButton);
                }
            });
        }
    }

    fixture::StderrCapture err;
    // Declared outside the block so that the window outlives the script that drove its start.
    fixture::StartedWindow window;
    {
        ModalScript driver(script);
        // Returns once the dialogs are over, with a window or with none, so the counts below are
        // final.
        window = fixture::startWindow(path, true);
        QCOMPARE(driver.ran(), script.size());
        QCOMPARE(driver.unexpected(), 0);
    }
    // Each failure is also one line on standard error.
    const int failures = 1 + int(steps.count(QStringLiteral("bad")));
    QCOMPARE(fixture::ownLines(err.text()).size(), failures);
    QCOMPARE(bool(window), started);
    if (started) {
        QCOMPARE(window->database().path(), opened);
        QCOMPARE(headerIds(*window->proxy()), (QStringList { "C-7", "C-8" }));
        QCOMPARE(lastDatabase(), QFileInfo(opened).absoluteFilePath());
        window.starter.reset();
        QFile::remove(example);
    } else {
        // A start-up that was given up leaves no database remembered for the next one.
        QCOMPARE(lastDatabase(), QString());
    }
}

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
