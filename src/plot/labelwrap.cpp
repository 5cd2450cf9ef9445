/*
 * Breaks text in two stages: it is cut into chunks, which are then packed into lines for as long
 * as a given test accepts the longer line. The callers differ in that test, a count of code points
 * or a measured width, and in whether lines still too wide are shortened afterwards. Working in
 * UTF-32 keeps a character outside the basic plane from being split or counted twice.
 */
#include "plot/labelwrap.h"

#include <QFontMetricsF>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Chunk = std::u32string;

// White space where a line may break: not the no-break spaces.
bool isSpace(char32_t c)
{
    return QChar::isSpace(c) && c != U'\u00A0' && c != U'\u2007' && c != U'\u202F';
}

bool isLetter(char32_t c)
{
    return QChar::isLetter(c);
}

bool isBlank(const Chunk &chunk)
{
    return std::all_of(chunk.begin(), chunk.end(), isSpace);
}

QString toQString(const Chunk &chunk)
{
    return QString::fromUcs4(chunk.data(), static_cast<int>(chunk.size()));
}

// Runs of white space, and words cut after their inner hyphens.
std::vector<Chunk> chunksOf(const std::u32string &text)
{
    std::vector<Chunk> chunks;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i + 1;
        if (isSpace(text[i])) {
            while (j < text.size() && isSpace(text[j]))
                ++j;
        } else {
            while (j < text.size() && !isSpace(text[j])) {
                // In "Estado-parte" the scan stops at j = 7, where text[6] is the hyphen, giving
                // "Estado-" and "parte". "1990-2000" stays whole, since both neighbours must be
                // letters.
                const bool innerHyphen
                    = text[j - 1] == U'-' && j >= 2 && isLetter(text[j - 2]) && isLetter(text[j]);
                if (innerHyphen)
                    break;
                ++j;
            }
        }
        chunks.push_back(text.substr(i, j - i));
        i = j;
    }
    return chunks;
}

// The lines of text, filled greedily while fits accepts them. A line always takes its first
// chunk, so that a word too long for any line stands alone, whole.
std::vector<Chunk> fill(const QString &text, const std::function<bool(const Chunk &)> &fits)
{
    std::u32string codePoints;
    for (const uint c : text.toUcs4())
        codePoints.push_back(
            c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ? U' ' : c);
    std::vector<Chunk> chunks = chunksOf(codePoints);
    std::reverse(chunks.begin(), chunks.end()); // the next chunk is at the back

    std::vector<Chunk> lines;
    while (!chunks.empty()) {
        if (!lines.empty() && isBlank(chunks.back())) {
            chunks.pop_back();
            continue;
        }
        Chunk line;
        while (!chunks.empty()) {
            // A space that no longer fits is left for the next line and dropped there: with a
            // limit of 5, "abcde fgh" gives "abcde" and "fgh".
            Chunk candidate = line + chunks.back();
            if (!line.empty() && !fits(candidate))
                break;
            line = std::move(candidate);
            chunks.pop_back();
        }
        while (!line.empty() && isSpace(line.back()))
            line.pop_back();
        // The line is empty when the text opens with white space and its first word did not fit
        // after it; that word then opens the first line.
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

QString wrapLabel(const QString &text, int width)
{
    // A width of zero or less counts as 1; cast directly, a negative one would become a huge
    // limit.
    const size_t most = static_cast<size_t>(std::max(width, 1));
    QStringList lines;
    for (const Chunk &line : fill(text, [most](const Chunk &c) { return c.size() <= most; }))
        lines << toQString(line);
    return lines.join(QLatin1Char('\n'));
}

QStringList wrapLines(
    const QString &text, double width, const std::function<double(const QString &)> &measure)
{
    QStringList lines;
    for (const Chunk &line :
        fill(text, [&](const Chunk &c) { return measure(toQString(c)) <= width; }))
        lines << toQString(line);
    return lines;
}

QString wrapToPixels(const QString &text, double width, const QFontMetricsF &metrics)
{
    const QStringList lines = wrapLines(
        text, width, [&metrics](const QString &line) { return metrics.horizontalAdvance(line); });
    return elideLines(lines.join(QLatin1Char('\n')), width, metrics);
}

QString elideLines(const QString &text, double width, const QFontMetricsF &metrics)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (metrics.horizontalAdvance(line) > width) {
            const QString shortened = metrics.elidedText(line, Qt::ElideRight, width);
            // Elision can return nothing when even the ellipsis is too wide; the sign is kept so
            // that the line does not vanish.
            line = shortened.isEmpty() ? QStringLiteral("…") : shortened;
        }
    }
    return lines.join(QLatin1Char('\n'));
}
