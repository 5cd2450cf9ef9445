// The search over the whole text: building the index off the window's thread, a keystroke in
// the field for each kind of query (to the new row count, and end to end to the painted table),
// the concordance of a word that most cases hold and its sorting (the work that the window does
// on a worker thread), and a record's highlights.
// Each keystroke alternates between two queries that share no term, so that no look-up is
// answered from the terms kept from the keystroke before (the commonest words are answered from
// the sets that the index keeps for them whatever came before).
#include "benchsupport.h"

#include "app/mainwindow.h"
#include "data/casetable.h"
#include "filtering/casesession.h"
#include "filtering/concordance.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/textindex.h"
#include "interaction/caserecord.h"
#include "interaction/concordancewindow.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr auto kMs = benchmark::kMillisecond;

// The window with its text indexed.
MainWindow &indexedWindow()
{
    MainWindow &w = bench::window();
    auto *field = w.findChild<QLineEdit *>(QStringLiteral("busquedaTextoLineEdit"));
    while (!field->isEnabled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return w;
}

QLineEdit &field()
{
    return *indexedWindow().findChild<QLineEdit *>(QStringLiteral("busquedaTextoLineEdit"));
}

void BM_TextIndex_Build(benchmark::State &state)
{
    const CaseTable &table = indexedWindow().session().table();
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::unique_ptr<TextIndex> index = TextIndex::build(table);
        bytes = index->memoryUsed();
    }
    qint64 text = 0;
    for (const CaseRow &row : table.rows())
        for (const int column : textsearch::kColumns)
            text += row.text(column).toUtf8().size();
    state.counters["index_MB"] = double(bytes) / 1048576.0;
    state.counters["text_MB"] = double(text) / 1048576.0;
}

// One keystroke in the real field, up to the new number of visible cases.
void typeAlternately(benchmark::State &state, const QString &a, const QString &b, bool paint)
{
    MainWindow &w = indexedWindow();
    QLineEdit &edit = field();
    bool first = true;
    for (auto _ : state) {
        edit.setText(first ? a : b);
        benchmark::DoNotOptimize(w.proxy()->rowCount());
        if (paint) {
            QCoreApplication::processEvents();
            w.form()->tablaMuestra->repaint();
        }
        first = !first;
    }
    edit.clear();
    QCoreApplication::processEvents();
}

void BM_TextKeystroke_CommonWord(benchmark::State &state)
{
    typeAlternately(state, QStringLiteral("corte"), QStringLiteral("dignidad"), false);
}

void BM_TextKeystroke_RareWord(benchmark::State &state)
{
    typeAlternately(state, QStringLiteral("desaparición"), QStringLiteral("guatemala"), false);
}

void BM_TextKeystroke_Phrase(benchmark::State &state)
{
    typeAlternately(state, QStringLiteral("\"desaparición forzada\""),
        QStringLiteral("\"conflicto armado\""), false);
}

void BM_TextKeystroke_Prefix(benchmark::State &state)
{
    typeAlternately(state, QStringLiteral("dign*"), QStringLiteral("judic*"), false);
}

void BM_TextKeystroke_Exclusion(benchmark::State &state)
{
    typeAlternately(state, QStringLiteral("-corte"), QStringLiteral("-dignidad"), false);
}

void BM_TextKeystroke_Group(benchmark::State &state)
{
    typeAlternately(state, QStringLiteral("(desaparición OR ejecuciones) -guatemala"),
        QStringLiteral("(niño OR honra) -comunidad"), false);
}

// The word that most cases hold, as the user sees it: the table painted once.
void BM_TextKeystroke_EndToEnd(benchmark::State &state)
{
    typeAlternately(state, QStringLiteral("corte"), QStringLiteral("dignidad"), true);
}

// The slowest kind of query, a prefix of the commonest word, as the user sees it.
void BM_TextKeystroke_EndToEnd_Prefix(benchmark::State &state)
{
    typeAlternately(state, QStringLiteral("dign*"), QStringLiteral("judic*"), true);
}

// The same with the cases ordered by relevance: each keystroke ranks the cases by bm25 anew.
void BM_TextKeystroke_EndToEnd_Relevance(benchmark::State &state)
{
    MainWindow &w = indexedWindow();
    field().setText(QStringLiteral("corte"));
    w.session().setOrder({ CaseOrder::Key::Relevance, false });
    typeAlternately(state, QStringLiteral("dignidad"), QStringLiteral("corte"), true);
    w.session().setOrder(CaseOrder());
}

// The ranking alone: every case that holds the commonest word, by bm25.
void BM_Relevance_Ranking(benchmark::State &state)
{
    // The window's own index, used by this thread as the window uses it.
    auto &index = const_cast<TextIndex &>(*indexedWindow().session().textIndex());
    const std::vector<textquery::Term> terms
        = textquery::parse(QStringLiteral("corte")).shownTerms();
    for (auto _ : state)
        benchmark::DoNotOptimize(index.rowsByRelevance(terms));
}

// The concordance of "corte" in every case, as its thread works it out.
std::vector<concordance::Line> corteLines()
{
    const CaseSession &session = indexedWindow().session();
    const std::vector<textquery::Term> terms
        = textquery::parse(QStringLiteral("corte")).shownTerms();
    const std::vector<quint32> columns = session.textIndex()->columnsWith(terms);
    return concordance::lines(session.table().all(), terms, {}, &columns);
}

void BM_Concordance_CommonWord(benchmark::State &state)
{
    size_t lines = 0;
    for (auto _ : state)
        lines = corteLines().size();
    state.counters["lines"] = double(lines);
}

void BM_Concordance_SortByWordBefore(benchmark::State &state)
{
    const std::vector<concordance::Line> lines = corteLines();
    for (auto _ : state) {
        state.PauseTiming();
        ConcordanceModel model(indexedWindow().session().sharedTable(), lines);
        state.ResumeTiming();
        model.sort(ConcordanceModel::Before);
    }
}

// A record opened with the occurrences of two words highlighted in its 28 fields.
void BM_Record_Highlight(benchmark::State &state)
{
    MainWindow &w = indexedWindow();
    const std::vector<textquery::Term> terms
        = textquery::parse(QStringLiteral("corte dignidad")).shownTerms();
    for (auto _ : state) {
        CaseRecordDialog record(*w.proxy(), 0, *QApplication::clipboard());
        record.highlight(terms);
        benchmark::DoNotOptimize(record.hitCount());
    }
}

} // namespace

BENCHMARK(BM_TextIndex_Build)->Unit(kMs)->Iterations(2);
BENCHMARK(BM_TextKeystroke_CommonWord)->Unit(kMs);
BENCHMARK(BM_TextKeystroke_RareWord)->Unit(kMs);
BENCHMARK(BM_TextKeystroke_Phrase)->Unit(kMs);
BENCHMARK(BM_TextKeystroke_Prefix)->Unit(kMs);
BENCHMARK(BM_TextKeystroke_Exclusion)->Unit(kMs);
BENCHMARK(BM_TextKeystroke_Group)->Unit(kMs);
BENCHMARK(BM_TextKeystroke_EndToEnd)->Unit(kMs);
BENCHMARK(BM_TextKeystroke_EndToEnd_Prefix)->Unit(kMs);
BENCHMARK(BM_TextKeystroke_EndToEnd_Relevance)->Unit(kMs);
BENCHMARK(BM_Relevance_Ranking)->Unit(kMs);
BENCHMARK(BM_Concordance_CommonWord)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_Concordance_SortByWordBefore)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_Record_Highlight)->Unit(kMs);

int main(int argc, char **argv)
{
    return bench::run(argc, argv);
}
