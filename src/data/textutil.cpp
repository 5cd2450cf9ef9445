#include "data/textutil.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace text {

QString foldCase(const QString &s)
{
    bool ascii = true;
    for (QChar c : s) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return s.toLower(); // for ASCII, full folding is plain lower-casing
    icu::UnicodeString u(reinterpret_cast<const UChar *>(s.utf16()), s.size());
    u.foldCase();
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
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

QString trimUnicode(const QString &s)
{
    // QChar::isSpace covers every character that Unicode classes as white space.
    int start = 0;
    int end = s.size();
    while (start < end && s.at(start).isSpace())
        ++start;
    while (end > start && s.at(end - 1).isSpace())
        --end;
    if (start == 0 && end == s.size())
        return s;
    return s.mid(start, end - start);
}

QStringList splitExact(const QString &s, const QString &separator)
{
    return s.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace text
