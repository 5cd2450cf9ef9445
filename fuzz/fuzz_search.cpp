// The search panel's parsers and its free-text match must take any typed text: a year is
// either off or at least the corpus's first year, the articles rebuild the typed text, and
// the byte search agrees with a plain search, and folding bytes agrees with folding text.
#include "data/textutil.h"
#include "filtering/searchcriteria.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // As the loader reads a cell: a leading U+FEFF is a character, not a byte-order mark.
    const QString text = text::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<int> year = criteria::parseYear(text)) {
        if (*year < 1982 || text.isEmpty())
            std::abort();
        for (QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                std::abort();
        }
    }
    const QStringList articles = criteria::parseArticles(text);
    const QStringList pieces = text.split(QLatin1Char(','));
    if (articles.size() != pieces.size() && articles.size() != pieces.size() - 1)
        std::abort();
    for (int i = 0; i < articles.size(); ++i) {
        if (articles.at(i) != pieces.at(i))
            std::abort();
    }
    // The first half of the input searched for in the second half, cut between characters.
    int half = text.size() / 2;
    if (half > 0 && text.at(half - 1).isHighSurrogate())
        --half;
    const QString needle = text.left(half), haystack = text.mid(half);
    if (text::containsUtf8(haystack.toUtf8(), needle.toUtf8()) != haystack.contains(needle))
        std::abort();
    // The bytes are well-formed exactly when decoding them adds no replacement character.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (text::validUtf8(bytes.constData(), bytes.size())
        != (text.count(QChar::ReplacementCharacter) == bytes.count("\xEF\xBF\xBD")))
        std::abort();
    // Folding the raw bytes (valid or not) gives what folding the decoded text gives.
    QByteArray fromBytes;
    text::appendFoldedUtf8(fromBytes, reinterpret_cast<const char *>(data), qsizetype(size));
    if (fromBytes != text::foldCaseUtf8(text))
        std::abort();
    return 0;
}
