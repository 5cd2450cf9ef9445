#include "data/textutil.h"

#include <QDate>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace {

// Full folding of any text, in one normalisation form: the folding of the canonical
// decomposition, composed again (NFC). "é" typed as one character and "e" followed by a
// combining acute accent look the same and so fold to the same text.
QString foldCaseIcu(const QString &s)
{
    icu::UnicodeString full(reinterpret_cast<const UChar *>(s.utf16()), s.size());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) {
        const icu::UnicodeString decomposed = nfd->normalize(full, status);
        if (U_SUCCESS(status))
            full = decomposed;
    }
    full.foldCase();
    if (U_SUCCESS(status)) {
        const icu::UnicodeString composed = nfc->normalize(full, status);
        if (U_SUCCESS(status))
            full = composed;
    }
    return QString(reinterpret_cast<const QChar *>(full.getBuffer()), full.length());
}

} // namespace

QString fromUtf8(const char *p, qsizetype n)
{
    // The toolkit reads a leading EF BB BF as a byte-order mark and drops it; in a cell it is a
    // character (U+FEFF) like any other, kept here however many there are.
    int marks = 0;
    while (n - 3 * marks >= 3 && std::memcmp(p + 3 * marks, "\xEF\xBB\xBF", 3) == 0)
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(p, static_cast<int>(n));
    return QString(marks, QChar(0xFEFF))
        + QString::fromUtf8(p + 3 * marks, static_cast<int>(n - 3 * marks));
}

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
            return foldCaseIcu(s);
        }
    }
    return out;
}

QByteArray foldCaseUtf8(const QString &s)
{
    QByteArray out;
    appendFoldedUtf8(out, s);
    return out;
}

void appendFoldedUtf8(QByteArray &out, const QString &s)
{
    // Straight to UTF-8 for Latin-1 text, the common case; anything else through foldCase.
    const int start = out.size();
    out.resize(start + s.size() * 2);
    char *o = out.data() + start;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (u < 0x80) {
            *o++ = char(u >= 'A' && u <= 'Z' ? u + 0x20 : u);
        } else if (u < 0x100 && u != 0xB5 && u != 0xDF) {
            const ushort f = (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? ushort(u + 0x20) : u;
            *o++ = char(0xC0 | (f >> 6));
            *o++ = char(0x80 | (f & 0x3F));
        } else {
            out.resize(start);
            out += foldCase(s).toUtf8();
            return;
        }
    }
    out.resize(int(o - out.constData()));
}

void appendFoldedUtf8(QByteArray &out, const char *p, qsizetype n)
{
    // ASCII and the Latin-1 letters (two bytes, C2 or C3 and a continuation byte) straight from
    // the bytes; any other text through the decoded string.
    const int start = out.size();
    out.resize(start + static_cast<int>(n));
    char *o = out.data() + start;
    for (qsizetype i = 0; i < n;) {
        // Eight ASCII bytes at a time: the capitals among them get 0x20 added.
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                const quint64 aboveAt = word + 0x3F3F3F3F3F3F3F3Full; // bit 7 set from 'A' up
                const quint64 aboveZ = word + 0x2525252525252525ull; // bit 7 set above 'Z'
                const quint64 capitals = aboveAt & ~aboveZ & 0x8080808080808080ull;
                word += capitals >> 2;
                std::memcpy(o, &word, 8);
                o += 8;
                i += 8;
                continue;
            }
        }
        const auto b = static_cast<uchar>(p[i]);
        if (b < 0x80) {
            *o++ = char(b >= 'A' && b <= 'Z' ? b + 0x20 : b);
            ++i;
            continue;
        }
        const auto next = i + 1 < n ? static_cast<uchar>(p[i + 1]) : 0;
        const ushort u = ushort(((b & 0x1F) << 6) | (next & 0x3F));
        if ((b != 0xC2 && b != 0xC3) || (next & 0xC0) != 0x80 || u == 0xB5 || u == 0xDF) {
            out.resize(start);
            appendFoldedUtf8(out, fromUtf8(p, n));
            return;
        }
        const ushort f = (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? ushort(u + 0x20) : u;
        *o++ = char(0xC0 | (f >> 6));
        *o++ = char(0x80 | (f & 0x3F));
        i += 2;
    }
    out.resize(int(o - out.constData()));
}

namespace {

// The slow path of foldWithoutMarks, for any text: ICU's folding and normalisation.
QString foldWithoutMarksIcu(const QString &s)
{
    icu::UnicodeString folded(reinterpret_cast<const UChar *>(s.utf16()), s.size());
    folded.foldCase();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return QString(reinterpret_cast<const QChar *>(folded.getBuffer()), folded.length());
    const icu::UnicodeString decomposed = nfd->normalize(folded, status);
    icu::UnicodeString kept;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK)
            kept.append(c);
        i += U16_LENGTH(c);
    }
    const icu::UnicodeString out = nfc->normalize(kept, status);
    const icu::UnicodeString &result = U_FAILURE(status) ? kept : out;
    return QString(reinterpret_cast<const QChar *>(result.getBuffer()), result.length());
}

// What foldWithoutMarks makes of each character below U+0100 when that is one UTF-16 unit (0
// otherwise: "ß" folds to "ss"), taken from the slow path itself so that the two cannot differ.
const std::array<char16_t, 256> &latin1WithoutMarks()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t {};
        for (int u = 0; u < 256; ++u) {
            const QString one = foldWithoutMarksIcu(QString(QChar(u)));
            t[static_cast<size_t>(u)] = one.size() == 1 ? one.at(0).unicode() : 0;
        }
        return t;
    }();
    return table;
}

} // namespace

QString foldWithoutMarks(const QString &s)
{
    // Spanish text is Latin-1: one table look-up per character; anything else through ICU.
    const std::array<char16_t, 256> &table = latin1WithoutMarks();
    QString out(s.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (int i = 0; i < s.size(); ++i) {
        const ushort u = s.at(i).unicode();
        const char16_t mapped = u < 0x100 ? table[u] : 0;
        if (mapped == 0 && u != 0)
            return foldWithoutMarksIcu(s);
        o[i] = QChar(mapped);
    }
    return out;
}

void appendFoldedWithoutMarksUtf8(QByteArray &out, const QString &s)
{
    const std::array<char16_t, 256> &table = latin1WithoutMarks();
    const int start = out.size();
    out.resize(start + s.size() * 3);
    char *o = out.data() + start;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        const char16_t f = u < 0x100 ? table[u] : 0;
        if (f == 0 && u != 0) {
            out.resize(start);
            out += foldWithoutMarksIcu(s).toUtf8();
            return;
        }
        if (f < 0x80) {
            *o++ = char(f);
        } else if (f < 0x800) {
            *o++ = char(0xC0 | (f >> 6));
            *o++ = char(0x80 | (f & 0x3F));
        } else {
            *o++ = char(0xE0 | (f >> 12));
            *o++ = char(0x80 | ((f >> 6) & 0x3F));
            *o++ = char(0x80 | (f & 0x3F));
        }
    }
    out.resize(int(o - out.constData()));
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

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const ushort *pa = reinterpret_cast<const ushort *>(a.utf16());
    const ushort *pb = reinterpret_cast<const ushort *>(b.utf16());
    for (qsizetype i = 0; i < n; ++i) {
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

bool validUtf8(const char *p, qsizetype n)
{
    const auto *b = reinterpret_cast<const uchar *>(p);
    qsizetype i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time, the common case.
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, b + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const uchar c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uint lowest = 0, code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, lowest = 0x80, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, lowest = 0x800, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, lowest = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n || (b[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (b[i + k] & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

bool containsUtf8(const QByteArray &haystack, const QByteArray &needle)
{
    return indexOfUtf8(haystack.constData(), haystack.size(), needle, 0) >= 0;
}

qsizetype indexOfUtf8(
    const char *haystack, qsizetype size, const QByteArray &needle, qsizetype from)
{
    const size_t m = static_cast<size_t>(needle.size());
    const size_t n = static_cast<size_t>(size);
    size_t i = static_cast<size_t>(from);
    if (m == 0)
        return i <= n ? from : -1;
    if (i > n || m > n - i)
        return -1;
    const char *h = haystack;
    const char *p = needle.constData();
    if (m == 1) {
        const void *at = std::memchr(h + i, p[0], n - i);
        return at ? static_cast<const char *>(at) - h : -1;
    }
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
                return static_cast<qsizetype>(at);
            mask &= mask - 1;
        }
    }
#endif
    for (; i + m <= n; ++i) {
        if (h[i] == p[0] && std::memcmp(h + i + 1, p + 1, m - 1) == 0)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

bool isMissing(QStringView value)
{
    return value.trimmed().isEmpty();
}

QString missingText()
{
    return QStringLiteral("(sin\u00A0dato)"); // a no-break space: never cut across two lines
}

QString shownValue(const QString &value)
{
    return isMissing(value) ? missingText() : value;
}

QString count(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    if (digits.size() > 3) {
        for (int i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QChar(0x00A0));
    }
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString cases(qint64 n)
{
    return n == 1 ? QStringLiteral("1 caso") : count(n) + QStringLiteral(" casos");
}

// Read by hand: the toolkit's parser of formats costs more than the rest of a row.
QDate shownDay(const QString &text)
{
    if (text.size() != 10 || text[2] != QLatin1Char('-') || text[5] != QLatin1Char('-'))
        return QDate();
    int parts[3] = { 0, 0, 0 };
    const int starts[3] = { 0, 3, 6 };
    const int lengths[3] = { 2, 2, 4 };
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const ushort c = text[i].unicode();
            if (c < '0' || c > '9')
                return QDate();
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    return QDate(parts[2], parts[1], parts[0]); // invalid for a day that does not exist
}

} // namespace text
