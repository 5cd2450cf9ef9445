/*
 * Counts the years of a range, refusing one too wide to list, and fills a map of counts with the
 * corpus years outside its range.
 */
#include "data/yearspan.h"

#include <algorithm>

int yearSpan(int first, int last)
{
    // Widened before subtracting: from INT_MIN to INT_MAX the span is 4294967296.
    const long long span = static_cast<long long>(last) - first + 1;
    if (span <= 0)
        return 0;
    if (span > kMaxYearSpan) {
        throw YearSpanError(QStringLiteral("los años de los casos visibles van de %1 a %2, más de "
                                           "%3 años: revise la columna \"Year\"")
                                .arg(first)
                                .arg(last)
                                .arg(kMaxYearSpan));
    }
    return static_cast<int>(span);
}

void padDict(int firstkey, int lastkey, std::map<int, int> &counts)
{
    // The second bound ends the loop at the corpus when firstkey lies beyond it.
    for (int y = kFirstCorpusYear; y < firstkey && y <= kLastCorpusYear; ++y)
        counts.emplace(y, 0);
    if (lastkey < kLastCorpusYear) { // lastkey + 1 would overflow at INT_MAX
        for (int y = std::max(lastkey + 1, kFirstCorpusYear); y <= kLastCorpusYear; ++y)
            counts.emplace(y, 0);
    }
}
