/*
 * Builds a file name in one pass over the folded text, keeping a-z and 0-9 and joining the runs
 * with hyphens.
 */
#include "plot/figurename.h"

#include "data/textutil.h"

namespace {

// Names stay short enough for every file system and for a reader.
constexpr int kLongestName = 80;

} // namespace

QString figureFileName(const QString &kindName)
{
    const QString folded = text::foldWithoutMarks(kindName.section(QLatin1Char(':'), 0, 0));
    QString name;
    bool hyphen = false;
    for (const QChar c : folded) {
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!kept) {
            // Only noted here and written before the next kept character, so "a - b" gives "a-b"
            // and no hyphen leads or trails.
            hyphen = !name.isEmpty();
            continue;
        }
        if (hyphen)
            name += QLatin1Char('-');
        hyphen = false;
        name += c;
    }
    if (name.size() > kLongestName) {
        // Keeping 81 characters lets a word that ends exactly at 80 survive whole.
        name.truncate(kLongestName + 1);
        const int cut = name.lastIndexOf(QLatin1Char('-'));
        name.truncate(cut > 0 ? cut : kLongestName);
    }
    return name.isEmpty() ? QStringLiteral("figura") : name;
}
