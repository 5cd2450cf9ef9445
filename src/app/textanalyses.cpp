/*
 * Turns a request into a finished table. run asks whyNot first, which can refuse without reading
 * any text, then reuses or builds the table's words, counts them over the visible cases and hands
 * the counts to the measuring functions of textanalysis. Nothing is kept between calls: the words
 * travel back in the result, so that a caller can pass them to the next run. Counting can be
 * interrupted through goingOn, and a stopped result carries no table.
 */
#include "app/textanalyses.h"

#include "data/casetable.h"
#include "data/error.h"
#include "data/resourcepath.h"
#include "filtering/searchwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace textanalyses {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("textanalyses", text);
}

using textanalysis::Kind;

bool needsQuery(Kind kind)
{
    return kind == Kind::Trend || kind == Kind::Collocates;
}

} // namespace

QString whyNot(const Request &request)
{
    if (needsQuery(request.kind) && (!request.query.valid() || request.query.shownTerms().empty()))
        return tr("Escriba una consulta en «Buscar en todo el texto»");
    if (request.kind == Kind::Keywords) {
        // Keywords compare the visible cases with the others, so both sides need at least one
        // case: of 100 cases, 1 to 99 visible pass, while 0 or 100 give a notice. A null table
        // counts as 0 cases.
        const size_t all = request.table ? size_t(request.table->size()) : 0;
        if (request.visible.empty())
            return tr("Sin casos visibles: no hay palabras clave que buscar");
        if (request.visible.size() >= all)
            return tr("Todos los casos están visibles: no queda ningún caso con el que "
                      "compararlos");
    }
    return QString();
}

std::vector<bool> stopWords(const TextWords &words)
{
    QFile file(resource_path(QLatin1String(kStopWordsFile)));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(tr("no se pudo leer la lista de palabras vacías «%1»: %2")
                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    return textwords::wordsOfList(words, QString::fromUtf8(file.readAll()));
}

Result run(const Request &request, std::shared_ptr<const TextWords> words,
    const std::function<bool()> &goingOn)
{
    Result result;
    result.notice = whyNot(request);
    if (!result.notice.isEmpty())
        return result;
    // Word counts are looked up by row number, so words of another table are dropped and read
    // again. The test is by address: an equal copy counts as another table.
    if (!words || &words->table() != request.table.get())
        words = TextWords::build(*request.table);
    result.words = words;
    const textsearch::Progress progress = [&goingOn](int, int) { return !goingOn || goingOn(); };
    // Asks goingOn once more after a count, to learn whether it ran to its end, and records the
    // answer. It has to come before any use of the counts, which may be partial.
    const auto stopped = [&] {
        result.stopped = goingOn && !goingOn();
        return result.stopped;
    };
    const std::vector<bool> omitted
        = request.omitStopWords ? stopWords(*words) : std::vector<bool>();
    const textanalysis::Words shown { words->shown(), omitted };
    const std::vector<textquery::Term> terms = request.query.shownTerms();

    switch (request.kind) {
    case Kind::Frequencies: {
        const textwords::Counts counts = textwords::count(*words, request.visible, progress);
        if (!stopped())
            result.table
                = textanalysis::frequencies(shown, counts.frequency, counts.cases, counts.words);
        break;
    }
    case Kind::Keywords: {
        const textwords::Counts counts = textwords::count(*words, request.visible, progress);
        if (stopped())
            break;
        // The comparison side is found by subtraction, without a second pass: a word with 50
        // occurrences in the table and 12 in the visible cases has 38 in the rest. The totals of
        // words are subtracted the same way.
        std::vector<qint64> rest = words->occurrences();
        for (size_t w = 0; w < rest.size(); ++w)
            rest[w] -= counts.frequency[w];
        result.table = textanalysis::keywords(
            shown, counts.frequency, rest, counts.words, words->totalWords() - counts.words);
        break;
    }
    case Kind::Collocates: {
        const WordMatcher matcher(*words, terms);
        const textwords::Beside beside
            = textwords::countBeside(*words, matcher, request.visible, request.window, progress);
        if (stopped())
            break;
        const textwords::Counts counts = textwords::count(*words, request.visible, progress);
        if (stopped())
            break;
        result.table = textanalysis::collocates(shown, beside.together, counts.frequency,
            beside.hits, counts.words, request.window, request.minimum);
        break;
    }
    case Kind::Trend: {
        const WordMatcher matcher(*words, terms);
        const std::vector<qint64> hits
            = textwords::hitsPerRow(*words, matcher, request.visible, progress);
        if (stopped())
            break;
        std::vector<textanalysis::CaseTally> cases;
        cases.reserve(request.visible.size());
        // hits runs parallel to visible: hits[i] belongs to visible[i], while the length of the
        // text is looked up by the row's own number.
        for (size_t i = 0; i < request.visible.size(); ++i) {
            const CaseRow &row = *request.visible[i];
            cases.push_back({ row.number, row.year, words->wordCount(row.number), hits[i] });
        }
        // Without a split, groups stays null and the title empty; with one, groups points at an
        // index this function does not own.
        const ItemIndex *groups = nullptr;
        QString title;
        if (request.split) {
            const checklists::Checklist &list = checklists::kChecklists[size_t(*request.split)];
            groups = &checklists::itemIndex(*request.table, list);
            title = searchwords::listName(*request.split);
        }
        textanalysis::Trend trend = textanalysis::trend(cases, groups, title);
        result.table = std::move(trend.table);
        result.lines = std::move(trend.lines);
        break;
    }
    }
    return result;
}

} // namespace textanalyses
