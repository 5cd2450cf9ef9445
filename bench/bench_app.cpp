// Start-up, search keystrokes, checklist confirmation, reset and the context-menu copies, with
// SQLite's time for the same filters as the reference. Each start-up step runs twice per
// repetition: it is timed on a fresh window, and loading the cases again for as many
// iterations as a short step would get takes minutes.
#include "benchsupport.h"

#include "app/analysispanel.h"
#include "app/mainwindow.h"
#include "app/opendatabase.h"
#include "app/casetablecontroller.h"
#include "interaction/caseexport.h"
#include "filtering/casesession.h"
#include "app/databasecontroller.h"
#include "app/readingstatus.h"
#include "data/citations.h"
#include "data/database.h"
#include "data/provenance.h"
#include "filtering/checklists.h"
#include "filtering/checklistmodels.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/facets.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr auto kMs = benchmark::kMillisecond;

void BM_Startup_LoadCases(benchmark::State &state)
{
    for (auto _ : state) {
        Database db(QStringLiteral("basededatos.db"));
        benchmark::DoNotOptimize(loadCases(db));
    }
}

// Reading every case and making the search over them, as the window's worker does.
void BM_Startup_PopulateTable(benchmark::State &state)
{
    for (auto _ : state) {
        OpenDatabase open(std::make_unique<Database>(QStringLiteral("basededatos.db")));
        benchmark::DoNotOptimize(open.load());
    }
}

// The start-up as the application runs it: the window shown at once, the cases read behind it.
// "WindowShown" is the time until the shown window's event loop runs (it can paint and take
// input); "LoadedWindow" the time until every case is in the table.
void startShown(benchmark::State &state, bool untilShown)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        double shownMs = 0;
        QObject context;
        QMetaObject::invokeMethod(
            &context, [&] { shownMs = clock.nsecsElapsed() / 1e6; }, Qt::QueuedConnection);
        clock.start();
        // The window starter's steps, without remembering the database in the settings of
        // whoever measures.
        auto w = std::make_unique<MainWindow>(
            std::make_unique<Database>(QStringLiteral("basededatos.db")));
        w->show();
        bench::readCases(*w);
        const double loadedMs = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime((untilShown ? shownMs : loadedMs) / 1e3);
        w.reset();
    }
}

void BM_Startup_WindowShown(benchmark::State &state)
{
    startShown(state, true);
}

void BM_Startup_LoadedWindow(benchmark::State &state)
{
    startShown(state, false);
}

// Every case exported, as "Exportar casos…" writes them (on its worker thread).
void exportAll(benchmark::State &state, const char *name, TabularFormat format)
{
    MainWindow &w = bench::window();
    w.session().reset();
    const CaseRows rows = w.session().visibleRows();
    QTemporaryDir dir;
    for (auto _ : state)
        exportCases(rows, dir.filePath(QLatin1String(name)), format);
}

void BM_Export_Csv(benchmark::State &state)
{
    exportAll(state, "casos.csv", TabularFormat::Csv);
}

void BM_Export_Xlsx(benchmark::State &state)
{
    exportAll(state, "casos.xlsx", TabularFormat::Xlsx);
}

// Every case and the provenance of an export of them, the database's SHA-256 ready beforehand
// (as it is once the window has been open a moment).
std::pair<CaseRows, Provenance> everyCaseWithProvenance()
{
    MainWindow &w = bench::window();
    w.session().reset();
    CaseRows rows = w.session().visibleRows();
    Provenance p = w.databases().provenance(QStringLiteral("Casos"), qint64(rows.size()));
    p.sha256();
    return { std::move(rows), std::move(p) };
}

// The same workbook with its sheet "Procedencia".
void BM_Export_Xlsx_Provenance(benchmark::State &state)
{
    const auto [rows, p] = everyCaseWithProvenance();
    QTemporaryDir dir;
    for (auto _ : state)
        exportCases(
            rows, dir.filePath(QStringLiteral("casos.xlsx")), TabularFormat::Xlsx, nullptr, p);
}

// "Exportar como paquete de datos…": casos.csv and its descriptor.
void BM_Export_Package(benchmark::State &state)
{
    const auto [rows, p] = everyCaseWithProvenance();
    QTemporaryDir dir;
    for (auto _ : state)
        exportCasePackage(rows, dir.path(), p);
}

// The citations of every case, made and written as "Exportar citas…" does: RIS, CSL JSON,
// BibLaTeX, text.
void BM_Export_Citations(benchmark::State &state)
{
    MainWindow &w = bench::window();
    w.session().reset();
    const CaseRows rows = w.session().visibleRows();
    const auto format = static_cast<citations::Format>(state.range(0));
    for (auto _ : state) {
        std::vector<citations::CaseReference> references;
        references.reserve(rows.size());
        for (const CaseRow *row : rows)
            references.push_back(citations::referenceOf(*row));
        benchmark::DoNotOptimize(citations::file(format, citations::Style::CorteIdh, references));
    }
}

// The database's SHA-256, computed once per opened database on a thread of its own.
void BM_DatabaseDigest(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sha256OfFile(bench::databasePath()));
}

// The reference: SQLite reading every case and writing it as CSV with the same quoting, as
// its command-line shell does (".mode csv"), through a buffered file.
void BM_Export_Csv_SQLite(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("sqlite.csv")));
    for (auto _ : state) {
        std::FILE *out = std::fopen(path.constData(), "wb");
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(
            bench::referenceConnection(), "SELECT * FROM principal", -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    std::fputc(',', out);
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                const int n = sqlite3_column_bytes(stmt, c);
                if (!text)
                    continue;
                if (std::strpbrk(text, ",\"\r\n") == nullptr) {
                    std::fwrite(text, 1, static_cast<size_t>(n), out);
                    continue;
                }
                std::fputc('"', out);
                for (int i = 0; i < n; ++i) {
                    if (text[i] == '"')
                        std::fputc('"', out);
                    std::fputc(text[i], out);
                }
                std::fputc('"', out);
            }
            std::fputs("\r\n", out);
        }
        sqlite3_finalize(stmt);
        std::fclose(out);
    }
}

// One keystroke: the new text set on the real line edit, up to the new visible row count.
void typeAlternately(benchmark::State &state, QLineEdit *edit, const QString &a, const QString &b)
{
    MainWindow &w = bench::window();
    bool first = true;
    for (auto _ : state) {
        edit->setText(first ? a : b);
        benchmark::DoNotOptimize(w.proxy()->rowCount());
        first = !first;
    }
    edit->clear();
}

void BM_Keystroke_Caption(benchmark::State &state)
{
    typeAlternately(state, bench::window().form()->textInputBuscar, QStringLiteral("per"),
        QStringLiteral("pe"));
}

// The free-text fields and what a keystroke in each types: the longer text, then one
// character less.
struct TypedField {
    const char *name;
    const char *longer;
    const char *shorter;
};
constexpr std::array<TypedField, 5> kTypedFields { {
    { "textInputBuscar", "per", "pe" },
    { "nroSentLineEdit", "C-12", "C-1" },
    { "temasPrimarios", "dere", "der" },
    { "temasSecundarios", "vid", "vi" },
    { "artsInvocados", "5,8", "5" },
} };

// One keystroke as the user sees it: the new text set on the real line edit, then the view's
// delayed layout and header updates run and the table painted once.
void typeEndToEnd(benchmark::State &state, const TypedField &field = kTypedFields[0])
{
    MainWindow &w = bench::window();
    auto *edit = w.findChild<QLineEdit *>(QLatin1String(field.name));
    QTableView *view = w.form()->tablaMuestra;
    bool first = true;
    for (auto _ : state) {
        edit->setText(QString::fromUtf8(first ? field.longer : field.shorter));
        QCoreApplication::processEvents();
        view->repaint();
        first = !first;
    }
    edit->clear();
    QCoreApplication::processEvents();
}

void BM_Keystroke_EndToEnd(benchmark::State &state)
{
    typeEndToEnd(state);
}

// A keystroke in each free-text field, end to end.
void BM_Keystroke_EndToEnd_Field(benchmark::State &state)
{
    const TypedField &field = kTypedFields[static_cast<size_t>(state.range(0))];
    state.SetLabel(field.name);
    typeEndToEnd(state, field);
}

// A user typing words into the caption field letter by letter, clearing it after each word: every
// keystroke timed end to end, with the median and the slowest keystroke beside the mean. The
// words are many, so that a word typed again finds none of its earlier scans remembered.
void BM_Keystroke_Typing(benchmark::State &state)
{
    const QStringList words { "caso", "perú", "comunidad", "masacre", "trabajadores", "hermanos",
        "opinión", "pueblo", "niños", "familia", "chile", "méxico", "penal", "indígena" };
    QStringList texts;
    for (const QString &word : words) {
        for (int n = 1; n <= word.size(); ++n)
            texts << word.left(n);
        texts << QString();
    }
    MainWindow &w = bench::window();
    QLineEdit *edit = w.form()->textInputBuscar;
    QTableView *view = w.form()->tablaMuestra;
    std::vector<double> times;
    int next = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        edit->setText(texts[next]);
        QCoreApplication::processEvents();
        view->repaint();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
        next = (next + 1) % texts.size();
    }
    edit->clear();
    QCoreApplication::processEvents();
    std::sort(times.begin(), times.end());
    state.counters["mediana_ms"] = times[times.size() / 2];
    state.counters["peor_ms"] = times.back();
}

// The first keystroke in each field after the cases are loaded, on the window as loading
// leaves it, before any other keystroke benchmark: the time reported is the slowest field's.
void BM_Keystroke_First(benchmark::State &state)
{
    MainWindow &w = bench::window();
    QTableView *view = w.form()->tablaMuestra;
    for (auto _ : state) {
        double slowest = 0;
        for (const TypedField &field : kTypedFields) {
            auto *edit = w.findChild<QLineEdit *>(QLatin1String(field.name));
            QElapsedTimer clock;
            clock.start();
            edit->setText(QString::fromUtf8(field.shorter).left(1));
            QCoreApplication::processEvents();
            view->repaint();
            const double seconds = clock.nsecsElapsed() / 1e9;
            state.counters[field.name] = seconds * 1e3;
            slowest = std::max(slowest, seconds);
            edit->clear();
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(slowest);
    }
}

// Choosing an order of the table the first time: every case's key read and sorted once (on a
// worker thread in the window; here on this one, to time it), then kept for the next time; the
// later repetitions time choosing it again, the cases shown in it.
void BM_Order_Choose(benchmark::State &state)
{
    CaseSession &session = bench::window().session();
    session.reset();
    const CaseOrder order { CaseOrder::Key(state.range(0)), true };
    for (auto _ : state) {
        session.setOrder(order);
        QCoreApplication::processEvents();
        bench::window().form()->tablaMuestra->repaint();
    }
    session.setOrder(CaseOrder());
}

// A keystroke as the user sees it with the cases in an order: against BM_Keystroke_EndToEnd,
// what ordering adds to a keystroke.
void BM_Keystroke_EndToEnd_Ordered(benchmark::State &state)
{
    CaseSession &session = bench::window().session();
    session.setOrder({ CaseOrder::Key(state.range(0)), true });
    typeEndToEnd(state);
    session.setOrder(CaseOrder());
}

// The same keystroke with the analysis panel open (first chart and table kinds): the keystroke
// only starts the pause that coalesces keystrokes; the panel's own updates come every 150 ms
// while the keystrokes keep coming, and what they do on this thread (the snapshot of the
// visible cases, the drawing) falls inside the keystrokes they interrupt.
void BM_Keystroke_EndToEnd_PanelOpen(benchmark::State &state)
{
    AnalysisPanel &panel = bench::window().analysis();
    const auto settle = [&panel] {
        while (!panel.upToDate())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    panel.dock()->show();
    settle();
    typeEndToEnd(state);
    settle();
    panel.dock()->hide();
}

// The same keystroke with "Ignorar tildes" on. The captions folded without accents are made on
// the first keystroke after the option is ticked, once.
void BM_Keystroke_CaptionIgnoringAccents(benchmark::State &state)
{
    MainWindow &w = bench::window();
    auto *option = w.findChild<QCheckBox *>(QStringLiteral("chkIgnorarTildes"));
    option->setChecked(true);
    typeAlternately(state, w.form()->textInputBuscar, QStringLiteral("per"), QStringLiteral("pe"));
    option->setChecked(false);
}

// The case counter and the checklist buttons brought up to date after a change of the filter
// (part of every keystroke above; here alone).
void BM_Counter_Refresh(benchmark::State &state)
{
    MainWindow &w = bench::window();
    w.form()->textInputBuscar->setText(QStringLiteral("pe"));
    ReadingStatus *status = w.findChild<ReadingStatus *>();
    for (auto _ : state)
        status->refresh();
    w.form()->textInputBuscar->clear();
}

// The counts beside every entry of a checklist, as its dialog opens, under a caption criterion:
// the countries (few entries) and the secondary topics (the longest list).
void BM_Facets_Count(benchmark::State &state)
{
    MainWindow &w = bench::window();
    w.form()->textInputBuscar->setText(QStringLiteral("pe"));
    const auto id = static_cast<checklists::Id>(state.range(0));
    const QStringList &entries = w.session().entries(id);
    for (auto _ : state)
        benchmark::DoNotOptimize(facets::entryCounts(w.session(), id, entries));
    w.form()->textInputBuscar->clear();
}

void BM_Keystroke_Caption_SQLite(benchmark::State &state)
{
    bool first = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bench::runReference("SELECT COUNT(*) FROM principal WHERE caratula LIKE ?",
                first ? QStringLiteral("%per%") : QStringLiteral("%pe%")));
        first = !first;
    }
}

void BM_Keystroke_Year(benchmark::State &state)
{
    typeAlternately(state, bench::window().form()->yearLineEdit, QStringLiteral("2000"),
        QStringLiteral("2001"));
}

void BM_Keystroke_Year_SQLite(benchmark::State &state)
{
    bool first = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bench::runReference(first ? "SELECT COUNT(*) FROM principal WHERE year >= 2000"
                                      : "SELECT COUNT(*) FROM principal WHERE year >= 2001"));
        first = !first;
    }
}

// OK on the countries checklist with every other entry checked.
void BM_Checklist_Confirm(benchmark::State &state)
{
    MainWindow &w = bench::window();
    const QStringList &entries = w.session().entries(checklists::Paises);
    QStringList unticked;
    for (int r = 0; r < entries.size(); r += 2)
        unticked << entries[r];
    for (auto _ : state) {
        w.session().setUnticked(checklists::Paises, unticked);
        benchmark::DoNotOptimize(w.proxy()->rowCount());
    }
    w.form()->clearSelections->click();
}

void BM_Reset(benchmark::State &state)
{
    MainWindow &w = bench::window();
    for (auto _ : state) {
        state.PauseTiming();
        w.form()->textInputBuscar->setText(QStringLiteral("caso"));
        w.form()->yearLineEdit->setText(QStringLiteral("1995"));
        w.form()->menDignidadCombo->setCurrentIndex(1);
        state.ResumeTiming();
        w.form()->clearSelections->click();
        benchmark::DoNotOptimize(w.proxy()->rowCount());
    }
}

// The first 1000 visible rows selected whole, then one of the three copies.
template <typename Copy> void copyThousandRows(benchmark::State &state, Copy copy)
{
    MainWindow &w = bench::window();
    QTableView *view = w.form()->tablaMuestra;
    const int rows = std::min(1000, w.proxy()->rowCount());
    if (rows == 0) {
        state.SkipWithError("no rows");
        return;
    }
    view->selectionModel()->select(QItemSelection(w.proxy()->index(0, 0),
                                       w.proxy()->index(rows - 1, w.proxy()->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    const QPoint firstRow = view->visualRect(w.proxy()->index(0, 1)).center();
    for (auto _ : state)
        copy(w, firstRow);
    view->clearSelection();
}

void BM_Copy_Text(benchmark::State &state)
{
    copyThousandRows(state, [](MainWindow &w, QPoint) { w.caseTable().copyCells(); });
}

void BM_Copy_Table(benchmark::State &state)
{
    copyThousandRows(state, [](MainWindow &w, QPoint) { w.caseTable().copyTable(); });
}

void BM_Copy_Citation(benchmark::State &state)
{
    copyThousandRows(state, [](MainWindow &w, QPoint p) { w.caseTable().copyCitation(p); });
}

} // namespace

BENCHMARK(BM_Startup_LoadCases)->Unit(kMs)->Iterations(2);
BENCHMARK(BM_Startup_PopulateTable)->Unit(kMs)->Iterations(2);
BENCHMARK(BM_Startup_WindowShown)->Unit(kMs)->Iterations(2)->UseManualTime();
BENCHMARK(BM_Startup_LoadedWindow)->Unit(kMs)->Iterations(2)->UseManualTime();
BENCHMARK(BM_Export_Csv)->Unit(kMs)->Iterations(1);
BENCHMARK(BM_Export_Csv_SQLite)->Unit(kMs)->Iterations(1);
BENCHMARK(BM_Export_Xlsx)->Unit(kMs)->Iterations(1);
BENCHMARK(BM_Export_Xlsx_Provenance)->Unit(kMs)->Iterations(1);
BENCHMARK(BM_Export_Package)->Unit(kMs)->Iterations(1);
BENCHMARK(BM_Export_Citations)->DenseRange(0, 3)->Unit(kMs)->Iterations(1);
BENCHMARK(BM_DatabaseDigest)->Unit(kMs)->Iterations(1);
BENCHMARK(BM_Keystroke_First)->Unit(kMs)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Keystroke_Caption)->Unit(kMs);
BENCHMARK(BM_Keystroke_EndToEnd)->Unit(kMs);
BENCHMARK(BM_Keystroke_Typing)->Unit(kMs)->UseManualTime()->Iterations(300);
BENCHMARK(BM_Keystroke_EndToEnd_Field)->DenseRange(0, int(kTypedFields.size()) - 1)->Unit(kMs);
BENCHMARK(BM_Keystroke_EndToEnd_PanelOpen)->Unit(kMs);
BENCHMARK(BM_Order_Choose)
    ->Arg(int(CaseOrder::Key::Date))
    ->Arg(int(CaseOrder::Key::Caption))
    ->Arg(int(CaseOrder::Key::Id))
    ->Unit(kMs)
    ->Iterations(1);
BENCHMARK(BM_Keystroke_EndToEnd_Ordered)
    ->Arg(int(CaseOrder::Key::Date))
    ->Arg(int(CaseOrder::Key::Caption))
    ->Unit(kMs);
BENCHMARK(BM_Keystroke_Caption_SQLite)->Unit(kMs);
BENCHMARK(BM_Keystroke_CaptionIgnoringAccents)->Unit(kMs);
BENCHMARK(BM_Counter_Refresh)->Unit(kMs);
BENCHMARK(BM_Facets_Count)->Arg(checklists::Paises)->Arg(checklists::TemasSecundarios)->Unit(kMs);
BENCHMARK(BM_Keystroke_Year)->Unit(kMs);
BENCHMARK(BM_Keystroke_Year_SQLite)->Unit(kMs);
BENCHMARK(BM_Checklist_Confirm)->Unit(kMs);
BENCHMARK(BM_Reset)->Unit(kMs);
BENCHMARK(BM_Copy_Text)->Unit(kMs);
BENCHMARK(BM_Copy_Table)->Unit(kMs);
BENCHMARK(BM_Copy_Citation)->Unit(kMs);

int main(int argc, char **argv)
{
    return bench::run(argc, argv);
}
