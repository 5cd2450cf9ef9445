#include "data/textutil.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

QString foldCase(const QString &s)
{
    // Latin-1 letters fold to one character each (except ß and µ): handle them here, which
    // covers Spanish text, and leave everything else to ICU's full folding.
    QString out(s.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (int i = 0; i < s.size(); ++i) {
        const ushort u = s.at(i).unicode();
        if (u < 0x80) {
            o[i] = QChar(u >= 'A' && u <= 'Z' ? u + 0x20 : u);
        } else if (u >= 0xC0 && u <= 0xDE && u != 0xD7) {
            o[i] = QChar(u + 0x20);
        } else if (u < 0x100 && u != 0xB5 && u != 0xDF) {
            o[i] = QChar(u);
        } else {
            icu::UnicodeString full(reinterpret_cast<const UChar *>(s.utf16()), s.size());
            full.foldCase();
            return QString(reinterpret_cast<const QChar *>(full.getBuffer()), full.length());
        }
    }
    return out;
}

QByteArray foldCaseUtf8(const QString &s)
{
    // Straight to UTF-8 for Latin-1 text, the common case; anything else through foldCase.
    QByteArray out(s.size() * 2, Qt::Uninitialized);
    char *o = out.data();
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (u < 0x80) {
            *o++ = char(u >= 'A' && u <= 'Z' ? u + 0x20 : u);
        } else if (u < 0x100 && u != 0xB5 && u != 0xDF) {
            const ushort f = (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? ushort(u + 0x20) : u;
            *o++ = char(0xC0 | (f >> 6));
            *o++ = char(0x80 | (f & 0x3F));
        } else {
            return foldCase(s).toUtf8();
        }
    }
    out.resize(int(o - out.constData()));
    return out;
}

// Maps a UTF-16 unit so that unit order equals code-point order: surrogates (which encode
// code points above U+FFFF) must sort after U+E000..U+FFFF.
static inline ushort fixup(ushort u)
{
    if (u >= 0xD800) {
        if (u >= 0xE000)
            return static_cast<ushort>(u - 0x800);
        return static_cast<ushort>(u + 0x2000);
    }
    return u;
}

int compareCodePoints(const QString &a, const QString &b)
{
    const int n = std::min(a.size(), b.size());
    const ushort *pa = a.utf16();
    const ushort *pb = b.utf16();
    for (int i = 0; i < n; ++i) {
        if (pa[i] != pb[i]) {
            const ushort fa = fixup(pa[i]);
            const ushort fb = fixup(pb[i]);
            return fa < fb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void sortUniqueByCodePoint(QStringList &list)
{
    std::sort(list.begin(), list.end(), codePointLess);
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

bool containsUtf8(const QByteArray &haystack, const QByteArray &needle)
{
    const size_t m = static_cast<size_t>(needle.size());
    const size_t n = static_cast<size_t>(haystack.size());
    if (m == 0)
        return true;
    if (m > n)
        return false;
    const char *h = haystack.constData();
    const char *p = needle.constData();
    if (m == 1)
        return std::memchr(h, p[0], n) != nullptr;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen candidate positions at a time: a position is compared in full only when both
    // the needle's first and last bytes are in place, which rules out nearly every other.
    const __m128i first = _mm_set1_epi8(p[0]);
    const __m128i last = _mm_set1_epi8(p[m - 1]);
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (std::memcmp(h + at + 1, p + 1, m - 2) == 0)
                return true;
            mask &= mask - 1;
        }
    }
#endif
    for (; i + m <= n; ++i) {
        if (h[i] == p[0] && std::memcmp(h + i + 1, p + 1, m - 1) == 0)
            return true;
    }
    return false;
}

} // namespace text
