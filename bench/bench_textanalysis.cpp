// The text analyses as the analysis panel's worker thread computes them, each against a simple
// reference computed the obvious way in the same run (every text read again with the search's
// word reader, words counted in a hash map by their text, the query's hits found by the
// concordance's matcher); after each reference the two results are compared word by word and a
// run whose results differ fails. Also: reading the words of every case once, and the panel's
// page brought up to date after a change of the query through the real window, with the longest
// time the window's event loop waited meanwhile.
#include "benchsupport.h"

#include "app/analysispanel.h"
#include "app/mainwindow.h"
#include "app/textanalyses.h"
#include "app/textanalysisview.h"
#include "data/casetable.h"
#include "filtering/casesession.h"
#include "filtering/textmatch.h"
#include "filtering/textwords.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr auto kMs = benchmark::kMillisecond;
using textanalysis::Kind;

MainWindow &indexedWindow()
{
    MainWindow &w = bench::window();
    auto *field = w.findChild<QLineEdit *>(QStringLiteral("busquedaTextoLineEdit"));
    while (!field->isEnabled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return w;
}

std::shared_ptr<const TextWords> &sharedWords()
{
    static std::shared_ptr<const TextWords> words;
    if (!words)
        words = TextWords::build(indexedWindow().session().table());
    return words;
}

// The word that the cases hold most often.
QString commonestWord()
{
    const TextWords &words = *sharedWords();
    const auto most = std::max_element(words.occurrences().begin(), words.occurrences().end());
    return QString::fromStdString(words.folded(TextWords::Id(most - words.occurrences().begin())));
}

// The analysis kind of the cases that query leaves, as the panel asks for it.
textanalyses::Request requestFor(Kind kind, const QString &query)
{
    CaseSession &session = indexedWindow().session();
    session.setText(query);
    textanalyses::Request r;
    r.kind = kind;
    r.table = session.sharedTable();
    r.visible = session.visibleRows();
    r.query = session.textQuery();
    r.window = textanalysis::kDefaultWindow;
    r.minimum = textanalysis::kDefaultMinimum;
    return r;
}

// The searches measured: every case for the frequencies, the cases of "dignidad" against the
// rest for the keywords, the commonest word's cases for the collocates, "dignidad" for the trend.
textanalyses::Request measured(Kind kind)
{
    switch (kind) {
    case Kind::Frequencies:
        return requestFor(kind, QString());
    case Kind::Keywords:
    case Kind::Trend:
        return requestFor(kind, QStringLiteral("dignidad"));
    case Kind::Collocates:
        return requestFor(kind, commonestWord());
    }
    return {};
}

// ---- the reference: every text read again, words counted by their text

struct Token {
    std::string word;
    int start = 0;
    int end = 0;
};

std::vector<Token> tokens(const WordReader &reader, const QByteArray &utf8)
{
    std::vector<Token> out;
    reader.read(utf8.constData(), int(utf8.size()), &out,
        [](void *context, int, const char *word, int size, int start, int end) {
            static_cast<std::vector<Token> *>(context)->push_back(
                { std::string(word, size_t(size)), start, end });
            return SQLITE_OK;
        });
    return out;
}

// Calls each(row, tokens, utf8) for each non-empty text column of rows.
template <class Each> void forEachText(const CaseRows &rows, const WordReader &reader, Each each)
{
    for (const CaseRow *row : rows) {
        for (const int column : textsearch::kColumns) {
            const QByteArray utf8 = row->text(column).toUtf8();
            if (!utf8.isEmpty())
                each(*row, tokens(reader, utf8), utf8);
        }
    }
}

struct Counted {
    std::unordered_map<std::string, std::pair<qint64, qint64>> words; // frequency, cases
    qint64 total = 0;
};

Counted countByText(const CaseRows &rows, const WordReader &reader)
{
    Counted c;
    const CaseRow *last = nullptr;
    std::unordered_set<std::string> seen;
    forEachText(
        rows, reader, [&](const CaseRow &row, const std::vector<Token> &t, const QByteArray &) {
            if (&row != last) {
                seen.clear();
                last = &row;
            }
            for (const Token &token : t) {
                auto &[frequency, cases] = c.words[token.word];
                ++frequency;
                if (seen.insert(token.word).second)
                    ++cases;
            }
            c.total += qint64(t.size());
        });
    return c;
}

// A table's rows by their first cell (a word, folded; a year), its numbers as values.
using Keyed = std::map<std::string, std::vector<double>>;

Keyed reference(const textanalyses::Request &r)
{
    const WordReader reader;
    Keyed out;
    const Counted visible = countByText(r.visible, reader);
    switch (r.kind) {
    case Kind::Frequencies:
        for (const auto &[word, n] : visible.words)
            out[word] = { double(n.first), double(n.second),
                textanalysis::per10000(double(n.first), double(visible.total)) };
        break;
    case Kind::Keywords: {
        const Counted all = countByText(r.table->all(), reader);
        const double w = double(visible.total), rest = double(all.total - visible.total);
        for (const auto &[word, n] : all.words) {
            const auto in = visible.words.find(word);
            const double a = in == visible.words.end() ? 0 : double(in->second.first);
            const double b = double(n.first) - a;
            out[word] = { a, b, textanalysis::logLikelihood(a, w, b, rest),
                textanalysis::logRatio(a, w, b, rest) };
        }
        break;
    }
    case Kind::Collocates: {
        const TextMatcher matcher(r.query.shownTerms());
        std::unordered_map<std::string, qint64> together;
        qint64 hits = 0;
        std::vector<TextHit> found;
        forEachText(r.visible, reader,
            [&](const CaseRow &, const std::vector<Token> &t, const QByteArray &utf8) {
                found.clear();
                matcher.hitsUtf8(utf8.constData(), int(utf8.size()), found);
                hits += qint64(found.size());
                for (const TextHit &hit : found) {
                    // The hit's first and last words, by their places in the text.
                    const auto first
                        = size_t(std::lower_bound(t.begin(), t.end(), hit.start,
                                     [](const Token &k, int at) { return k.start < at; })
                            - t.begin());
                    const auto last = size_t(std::lower_bound(t.begin(), t.end(), hit.end,
                                                 [](const Token &k, int at) { return k.end < at; })
                        - t.begin());
                    const auto n = size_t(r.window);
                    for (size_t j = first >= n ? first - n : 0; j < first; ++j)
                        ++together[t[j].word];
                    for (size_t j = last + 1; j < t.size() && j <= last + n; ++j)
                        ++together[t[j].word];
                }
            });
        for (const auto &[word, n] : together) {
            if (n < r.minimum)
                continue;
            const double fc = double(visible.words.at(word).first);
            out[word] = { double(n), fc, textanalysis::logDice(double(n), double(hits), fc),
                textanalysis::mutualInformation(
                    double(n), double(visible.total), double(hits), fc, r.window) };
        }
        break;
    }
    case Kind::Trend: {
        const TextMatcher matcher(r.query.shownTerms());
        std::map<int, std::vector<double>> years; // cases, with hits, hits, words
        std::vector<TextHit> found;
        for (const CaseRow *row : r.visible) {
            double hits = 0, words = 0;
            for (const int column : textsearch::kColumns) {
                const QByteArray utf8 = row->text(column).toUtf8();
                found.clear();
                matcher.hitsUtf8(utf8.constData(), int(utf8.size()), found);
                hits += double(found.size());
                words += double(tokens(reader, utf8).size());
            }
            std::vector<double> &year = years[row->year];
            year.resize(4);
            year[0] += 1;
            year[1] += hits > 0 ? 1 : 0;
            year[2] += hits;
            year[3] += words;
        }
        for (const auto &[year, v] : years)
            out[std::to_string(year)]
                = { double(year), v[0], v[1], v[2], v[3], textanalysis::per10000(v[2], v[3]) };
        break;
    }
    }
    return out;
}

// Our table in the same form, its words folded again.
Keyed keyed(const textanalysis::Table &table)
{
    const WordReader reader;
    Keyed out;
    for (int r = 0; r < table.rowCount(); ++r) {
        std::vector<double> numbers;
        for (int c = 0; c < table.columnCount(); ++c) {
            if (table.isNumber(c))
                numbers.push_back(table.number(r, c));
        }
        const QString first = table.text(r, 0);
        const std::vector<std::string> folded = reader.words(first);
        out[table.isNumber(0) ? first.toStdString() : (folded.empty() ? "" : folded.front())]
            = numbers;
    }
    return out;
}

// Where ours and the reference differ, or nothing.
std::string difference(const Keyed &ours, const Keyed &theirs)
{
    if (ours.size() != theirs.size())
        return "rows: " + std::to_string(ours.size()) + " against " + std::to_string(theirs.size());
    for (const auto &[key, values] : theirs) {
        const auto at = ours.find(key);
        if (at == ours.end())
            return "no row for " + key;
        if (at->second.size() != values.size())
            return key + ": another number of values";
        for (size_t i = 0; i < values.size(); ++i) {
            const double a = at->second[i], b = values[i];
            if (std::abs(a - b) > 1e-9 * std::max(1.0, std::abs(b)))
                return key + ": " + std::to_string(a) + " against " + std::to_string(b);
        }
    }
    return {};
}

// ---- the benchmarks

void BM_TextWords_Build(benchmark::State &state)
{
    const CaseTable &table = indexedWindow().session().table();
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::unique_ptr<const TextWords> words = TextWords::build(table);
        bytes = words->memoryUsed();
    }
    qint64 text = 0;
    for (const CaseRow &row : table.rows())
        for (const int column : textsearch::kColumns)
            text += row.text(column).toUtf8().size();
    state.counters["words_MB"] = double(bytes) / 1048576.0;
    state.counters["text_MB"] = double(text) / 1048576.0;
}

void BM_TextAnalysis(benchmark::State &state)
{
    const auto kind = Kind(state.range(0));
    const textanalyses::Request request = measured(kind);
    const std::shared_ptr<const TextWords> words = sharedWords();
    size_t rows = 0;
    for (auto _ : state)
        rows = size_t(textanalyses::run(request, words).table.rowCount());
    state.counters["cases"] = double(request.visible.size());
    state.counters["rows"] = double(rows);
}

void BM_TextAnalysis_Reference(benchmark::State &state)
{
    const auto kind = Kind(state.range(0));
    const textanalyses::Request request = measured(kind);
    Keyed theirs;
    for (auto _ : state)
        theirs = reference(request);
    const std::string differs
        = difference(keyed(textanalyses::run(request, sharedWords()).table), theirs);
    if (!differs.empty())
        state.SkipWithError(("the analysis differs from the reference: " + differs).c_str());
    state.counters["rows"] = double(theirs.size());
}

// The panel's page up to date after the query changed, through the real window: the visible
// cases snapshotted, the analysis computed off the window's thread, its table shown. The words
// of the cases are read before. ui_gap_ms: the longest the window's event loop went without
// running a timer of 1 ms meanwhile (what a keystroke would wait for).
void BM_TextAnalysis_Panel(benchmark::State &state)
{
    const auto kind = Kind(state.range(0));
    MainWindow &w = indexedWindow();
    AnalysisPanel &panel = w.analysis();
    panel.dock()->show();
    panel.pages()->setCurrentWidget(&panel.textView());
    panel.textView().choice()->setCurrentIndex(int(kind));
    auto *field = w.findChild<QLineEdit *>(QStringLiteral("busquedaTextoLineEdit"));
    const auto settle = [&] {
        while (!panel.upToDate())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    field->setText(QStringLiteral("dignidad"));
    settle(); // the words of the cases read once
    QElapsedTimer since;
    qint64 gap = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { gap = std::max(gap, since.restart()); });
    const QString queries[] = { QStringLiteral("dignidad"), QStringLiteral("corte") };
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        first = !first;
        state.ResumeTiming();
        field->setText(queries[first ? 0 : 1]);
        panel.updateNow();
        since.start();
        tick.start();
        settle();
        tick.stop();
    }
    state.counters["ui_gap_ms"] = double(gap);
    field->clear();
    settle();
    panel.pages()->setCurrentIndex(0);
    panel.dock()->hide();
}

} // namespace

BENCHMARK(BM_TextWords_Build)->Unit(kMs)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_TextAnalysis)->DenseRange(0, textanalysis::kKindCount - 1)->Unit(kMs);
BENCHMARK(BM_TextAnalysis_Reference)
    ->DenseRange(0, textanalysis::kKindCount - 1)
    ->Unit(kMs)
    ->Iterations(1);
BENCHMARK(BM_TextAnalysis_Panel)
    ->DenseRange(0, textanalysis::kKindCount - 1)
    ->Unit(kMs)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char **argv)
{
    return bench::run(argc, argv);
}
