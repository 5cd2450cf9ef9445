#include "analysis/labelwrap.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Chunk = std::u32string;

bool isSpace(char32_t c)
{
    return QChar::isSpace(c);
}

bool isLetter(char32_t c)
{
    return QChar::isLetter(c);
}

bool isBlank(const Chunk &chunk)
{
    return std::all_of(chunk.begin(), chunk.end(), isSpace);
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

} // namespace

QString wrapLabel(const QString &text, int width)
{
    width = std::max(width, 1);
    std::u32string codePoints;
    for (const uint c : text.toUcs4())
        codePoints.push_back(
            c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ? U' ' : c);
    std::vector<Chunk> chunks = chunksOf(codePoints);
    std::reverse(chunks.begin(), chunks.end()); // the next chunk is at the back

    QStringList lines;
    while (!chunks.empty()) {
        if (!lines.isEmpty() && isBlank(chunks.back()))
            chunks.pop_back();
        std::vector<Chunk> line;
        size_t length = 0;
        while (!chunks.empty() && length + chunks.back().size() <= static_cast<size_t>(width)) {
            length += chunks.back().size();
            line.push_back(std::move(chunks.back()));
            chunks.pop_back();
        }
        // A word too long for any line: its first part fills the rest of this one, if any is
        // left (an empty line always has room, so every turn makes progress).
        const size_t room = static_cast<size_t>(width) - length;
        if (!chunks.empty() && chunks.back().size() > static_cast<size_t>(width) && room > 0) {
            line.push_back(chunks.back().substr(0, room));
            chunks.back().erase(0, room);
        }
        if (!line.empty() && isBlank(line.back()))
            line.pop_back();
        if (!line.empty()) {
            Chunk joined;
            for (const Chunk &chunk : line)
                joined += chunk;
            lines << QString::fromUcs4(joined.data(), static_cast<int>(joined.size()));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
