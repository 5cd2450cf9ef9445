// The reader of the text search's queries takes any typed text: it never throws, a query it
// reads gives the index only expressions that the index accepts, and the occurrences and the
// concordance's context it leads to stay inside the text.
#include "data/casetable.h"
#include "filtering/concordance.h"
#include "filtering/textindex.h"
#include "filtering/textmatch.h"
#include "filtering/textquery.h"

#include <cstdint>
#include <cstdlib>

namespace {

TextIndex &index()
{
    static const CaseTable table = [] {
        std::vector<CaseRow> rows(3);
        const char *const texts[] = { "La dignidad humana; art. 5.2 de la Convención",
            "Perú: desaparición forzada y tortura \xF0\x9F\x98\x80 niños",
            "pena de muerte OR vida" };
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].cells[schema::col::Hechos] = QString::fromUtf8(texts[i]);
            rows[i].cells[schema::col::Etiquetas] = QString::fromUtf8(texts[(i + 1) % 3]);
        }
        return CaseTable(std::move(rows));
    }();
    static const std::unique_ptr<TextIndex> built = TextIndex::build(table);
    return *built;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    textquery::Query query;
    try {
        query = textquery::parse(text);
    } catch (...) {
        std::abort();
    }
    if (!query.valid() && query.root)
        std::abort();
    if (query.filters()) {
        try {
            if (index().matching(query).size() != 3)
                std::abort();
        } catch (...) {
            std::abort(); // an expression that the index refused
        }
    }
    const std::vector<textquery::Term> terms = query.shownTerms();
    for (const textquery::Term &term : terms) {
        if (!textquery::hasWord(term.text))
            std::abort();
    }
    // The typed text searched for its own terms, and each occurrence's context.
    const TextMatcher matcher(terms);
    for (const TextHit &hit : matcher.hits(text)) {
        if (hit.start < 0 || hit.start > hit.end || hit.end > text.size())
            std::abort();
        const concordance::Context c
            = concordance::context(text, concordance::Line { 0, 0, hit.start, hit.end });
        if (c.before.size() > concordance::kContextLength
            || c.after.size() > concordance::kContextLength)
            std::abort();
    }
    return 0;
}
