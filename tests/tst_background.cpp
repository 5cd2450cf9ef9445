// Long work in the background, through the real window offscreen: the window shown while its
// cases are read, exports and the opening of another database on a worker thread, each with
// its progress and "Cancelar" in the status bar.
#include "app/exportscontroller.h"
#include "app/mainwindow.h"
#include "app/databasecontroller.h"
#include "app/startup.h"
#include "data/database.h"
#include "filtering/casesession.h"
#include "filtering/customsortfilterproxymodel.h"
#include "support/appfixture.h"
#include "support/readback.h"
#include "ui/backgroundtask.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStatusBar>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Enough cases that reading or writing them lasts well beyond one turn of the event loop.
constexpr int kMany = 30000;

std::vector<fixture::Row> cases(int count, const QString &prefix = QStringLiteral("C-"))
{
    std::vector<fixture::Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(fixture::makeRow(prefix + QString::number(i), 1980 + i % 40));
    return rows;
}

// A database whose reading fails halfway: a year that is not a number.
std::vector<fixture::Row> unreadable()
{
    std::vector<fixture::Row> rows = cases(5000);
    rows.back()[schema::col::Year] = QStringLiteral("mil novecientos");
    return rows;
}

QPushButton *cancelButton(const MainWindow &w)
{
    return w.findChild<QPushButton *>(QStringLiteral("cancelarTarea"));
}

} // namespace

class TestBackground : public QObject {
    Q_OBJECT
private slots:
    void windowShownWhileCasesAreRead();
    void failedReadingAtStartUpIsReported();
    void cancelledExportKeepsTheOldFile_data();
    void cancelledExportKeepsTheOldFile();
    void openingInTheBackground_data();
    void openingInTheBackground();
    void cancelAfterTheWorkEndedAppliesNothing();
    void exportWrittenBeforeTheCancelIsSaidWritten();
};

void TestBackground::windowShownWhileCasesAreRead()
{
    fixture::Workspace ws;
    ws.writeCases(cases(kMany));
    // Posted before the start-up: it runs in the start-up's first turn of the event loop, before
    // the end of the reading can be handled, whatever the speed of the reading.
    bool seen = false;
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            MainWindow *w = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                w = w ? w : qobject_cast<MainWindow *>(top);
            QVERIFY(w && w->isVisible());
            QVERIFY(!w->proxy());
            for (QWidget *control : std::initializer_list<QWidget *> { w->form()->textInputBuscar,
                     w->form()->tipoSentCombo, w->form()->chkOCS, w->form()->paisesButton,
                     w->form()->graficosButton, w->form()->tablasGenButton,
                     w->form()->clearSelections })
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
            QVERIFY(!w->findChild<QAction *>(QStringLiteral("exportarCasosAction"))->isEnabled());
            auto *notice = w->findChild<QLabel *>(QStringLiteral("emptyResultNotice"));
            QVERIFY(notice && notice->isVisible());
            QCOMPARE(notice->text(), QStringLiteral("Cargando casos…"));
            QVERIFY(w->findChild<QProgressBar *>(QStringLiteral("progresoTarea")));
            QVERIFY(cancelButton(*w));
            seen = true;
        },
        Qt::QueuedConnection);
    const fixture::StartedWindow w = fixture::startWindow(ws.path("basededatos.db"), false);
    QVERIFY(seen);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->proxy()->rowCount(), kMany);
    QVERIFY(w->form()->textInputBuscar->isEnabled());
    QVERIFY(w->form()->paisesButton->isEnabled());
    QVERIFY(w->findChild<QAction *>(QStringLiteral("exportarCasosAction"))->isEnabled());
    QVERIFY(!w->findChild<QLabel *>(QStringLiteral("emptyResultNotice"))->isVisible());
    // The reading's bar and button are gone (the text's index, built next, offers no cancel).
    QVERIFY(!cancelButton(*w));
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("contadorCasos"))
                ->text()
                .startsWith(QStringLiteral("30\u00a0000 de 30\u00a0000 casos")));
    // The search works on what was read.
    QTest::keyClicks(w->form()->nroSentLineEdit, QStringLiteral("C-2999"));
    QCOMPARE(w->proxy()->rowCount(), 11); // C-2999 and C-29990 to C-29999
}

void TestBackground::failedReadingAtStartUpIsReported()
{
    fixture::Workspace ws;
    ws.writeCases(unreadable());
    fixture::StderrCapture err;
    const fixture::StartedWindow w = fixture::startWindow(ws.path("basededatos.db"), false);
    QVERIFY(!w);
    const QStringList said = fixture::ownLines(err.text());
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains("Year") && said.first().contains("mil novecientos"),
        qPrintable(said.first()));
}

void TestBackground::cancelledExportKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("escape"); // cancelled by Escape in the window, or by the button
    QTest::newRow("csv, Cancelar") << "casos.csv" << false;
    QTest::newRow("xlsx, Escape") << "casos.xlsx" << true;
}

void TestBackground::cancelledExportKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(bool, escape);
    fixture::Workspace ws;
    ws.writeCases(cases(kMany));
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTemporaryDir out;
    const QString path = out.filePath(name);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antes");
    }
    auto *exports = w.findChild<ExportsController *>();
    QVERIFY(exports);
    exports->exportCasesInBackground(path);
    QVERIFY(cancelButton(w));
    if (escape)
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        QTest::mouseClick(cancelButton(w), Qt::LeftButton);
    QVERIFY(fixture::waitForBackgroundWork(w));
    QCOMPARE(fixture::contents(path), QByteArray("antes"));
    QCOMPARE(fixture::listing(out.path()), QStringList { name }); // no temporary file left
    QVERIFY2(w.statusBar()->currentMessage().contains("cancelada"),
        qPrintable(w.statusBar()->currentMessage()));

    // The next export, not cancelled, replaces it.
    exports->exportCasesInBackground(path);
    QVERIFY(fixture::waitForBackgroundWork(w));
    QVERIFY(fixture::contents(path).size() > 1000);
    QCOMPARE(fixture::listing(out.path()), QStringList { name });
    QVERIFY2(
        w.statusBar()->currentMessage().contains(QStringLiteral("%1 casos exportados").arg(kMany)),
        qPrintable(w.statusBar()->currentMessage()));
}

// Another database read in the background: replaced only by a complete, good reading.
void TestBackground::openingInTheBackground_data()
{
    QTest::addColumn<QString>("other"); // "good", "large" (cancelled) or "unreadable"
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("said"); // in the status bar
    QTest::newRow("read") << "good" << true << "";
    QTest::newRow("cancelled") << "large" << false << "Apertura cancelada";
    QTest::newRow("unreadable") << "unreadable" << false << "mil novecientos";
}

void TestBackground::openingInTheBackground()
{
    QFETCH(QString, other);
    QFETCH(bool, replaced);
    QFETCH(QString, said);
    fixture::Workspace ws;
    ws.writeCases(cases(3, QStringLiteral("A-")));
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    const QString otherPath = ws.path("otra.db");
    fixture::writeDatabase(otherPath,
        other == "good"        ? cases(2, QStringLiteral("B-"))
            : other == "large" ? cases(kMany, QStringLiteral("B-"))
                               : unreadable());
    fixture::StderrCapture err;
    w.databases().open(otherPath);
    QVERIFY(cancelButton(w));
    // The open database stays usable meanwhile.
    QTest::keyClicks(w.form()->nroSentLineEdit, QStringLiteral("A-2"));
    QCOMPARE(w.proxy()->rowCount(), 1);
    if (other == "large")
        QTest::mouseClick(cancelButton(w), Qt::LeftButton);
    QVERIFY(fixture::waitForBackgroundWork(w));
    QCOMPARE(w.database().path(), replaced ? otherPath : QStringLiteral("basededatos.db"));
    QCOMPARE(w.proxy()->rowCount(), replaced ? 2 : 1);
    if (!said.isEmpty())
        QVERIFY2(w.statusBar()->currentMessage().contains(said),
            qPrintable(w.statusBar()->currentMessage()));
    // A failure is one line on standard error as well; a cancel is no failure.
    QCOMPARE(fixture::ownLines(err.text()).size(), other == "unreadable" ? 1 : 0);
}

QTEST_MAIN(TestBackground)
// Cancelled is cancelled: a task whose work ends only after the user pressed Cancel (it never
// looked at its progress) applies nothing, and says it ended to nobody.
void TestBackground::cancelAfterTheWorkEndedAppliesNothing()
{
    QStatusBar bar;
    QObject owner;
    QSemaphore release;
    bool workEnded = false;
    bool applied = false;
    BackgroundTask *task = BackgroundTask::start(
        bar, QStringLiteral("Trabajando…"), QStringLiteral("no se pudo"),
        [&](Progress &) {
            release.acquire();
            workEnded = true;
        },
        [&] { applied = true; }, &owner);
    QSignalSpy ended(task, &BackgroundTask::ended);
    task->cancel();
    release.release();
    QTRY_VERIFY(bar.findChildren<QProgressBar *>().isEmpty());
    QVERIFY(workEnded);
    QVERIFY(!applied);
    QCOMPARE(ended.count(), 0);
}

// The opposite truth: an export that had already replaced its file when Cancel came says that
// the file was written, not that it did not change.
void TestBackground::exportWrittenBeforeTheCancelIsSaidWritten()
{
    fixture::Workspace ws;
    ws.writeCases(cases(kMany));
    fixture::App app = fixture::startApp();
    MainWindow &w = *app.window;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("casos.csv"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antes");
    }
    auto *exports = w.findChild<ExportsController *>();
    QVERIFY(exports);
    exports->exportCasesInBackground(path);
    // The window's thread waits, handling nothing, until the export has replaced the file and
    // its worker is done; only then does the user's Cancel come.
    QElapsedTimer clock;
    clock.start();
    while (fixture::contents(path).size() < 1000 && clock.elapsed() < 60000)
        QThread::msleep(10);
    QThread::msleep(300);
    QVERIFY(cancelButton(w));
    cancelButton(w)->click();
    QVERIFY(fixture::waitForBackgroundWork(w));
    QVERIFY(fixture::contents(path).size() > 1000);
    QVERIFY2(
        w.statusBar()->currentMessage().contains(QStringLiteral("%1 casos exportados").arg(kMany)),
        qPrintable(w.statusBar()->currentMessage()));
}

#include "tst_background.moc"
