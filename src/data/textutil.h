#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

// Small text helpers shared by every subsystem.
namespace text {

// The text of the n bytes of UTF-8 at p, exactly: a leading U+FEFF is kept (QString::fromUtf8
// drops it as a byte-order mark). Malformed sequences read as U+FFFD.
QString fromUtf8(const char *p, qsizetype n);

// Full Unicode case folding ("Straße" and "STRASSE" both fold to "strasse"), in one
// normalisation form (NFC), so that canonically equal texts fold alike.
QString foldCase(const QString &s);
// The same folding, written as UTF-8.
QByteArray foldCaseUtf8(const QString &s);
// The same folding, written as UTF-8 at the end of out.
void appendFoldedUtf8(QByteArray &out, const QString &s);
// The folding of the n bytes of UTF-8 at p (malformed sequences read as U+FFFD), written at the
// end of out: the same bytes as folding the decoded text, without decoding Spanish text.
void appendFoldedUtf8(QByteArray &out, const char *p, qsizetype n);

// Full case folding, then every combining mark removed (canonical decomposition, the nonspacing
// marks dropped, recomposition): "Acción" and "ACCION" both give "accion", "Ñandutí" gives
// "nanduti". The search panel compares text this way when told to ignore accents.
QString foldWithoutMarks(const QString &s);
// The same, written as UTF-8 at the end of out.
void appendFoldedWithoutMarksUtf8(QByteArray &out, const QString &s);

// Ordering by Unicode code point. Plain QString comparison orders UTF-16 units, which
// differs for characters above U+FFFF; this one does not.
int compareCodePoints(QStringView a, QStringView b);
inline bool codePointLess(const QString &a, const QString &b)
{
    return compareCodePoints(a, b) < 0;
}

// Sorts ascending by code point and removes exact duplicates.
void sortUniqueByCodePoint(QStringList &list);

// Whether the n bytes at p are well-formed UTF-8 (no stray, overlong or truncated sequence, no
// surrogate, nothing above U+10FFFF): what decoding reads without a replacement character.
bool validUtf8(const char *p, qsizetype n);

// Whether needle occurs in haystack, both UTF-8. The search panel looks for the typed text in
// every case at each keystroke; UTF-8 is self-synchronising, so a byte match is a match of
// whole characters, and bytes can be compared sixteen at a time.
bool containsUtf8(const QByteArray &haystack, const QByteArray &needle);
// The first position at or after from where needle occurs in the n bytes at haystack, or -1.
qsizetype indexOfUtf8(const char *haystack, qsizetype n, const QByteArray &needle, qsizetype from);

// A value that is empty or white space only: a case with nothing in that field. Figures, drawn
// tables and checklists draw it as missingText(), "(sin dato)" with a no-break space (in
// italics where they can), so that the category has a name; the value itself stays as it is
// wherever it is stored, copied or exported.
bool isMissing(QStringView value);
QString missingText();
// value, or missingText() for a missing value.
QString shownValue(const QString &value);

// A count as the interface writes it: groups of three digits from 1 000 on, separated by a
// no-break space ("26\u00A0746"), so that a figure is never cut across two lines.
QString count(qint64 n);
// "1 caso", "26 746 casos".
QString cases(qint64 n);

// The day of a date as the table shows it, "dd-MM-yyyy"; invalid for any other text (an empty
// cell, a year beyond four digits, a day that does not exist).
QDate shownDay(const QString &text);

} // namespace text
