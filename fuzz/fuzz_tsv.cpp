// The tab-separated writer, read back by a spreadsheet-style parser, must give the same cells.
#include "data/tsv.h"

#include <cstdint>
#include <cstdlib>

// Parses what writeTsv writes: CRLF-terminated rows, tab-separated, fields optionally quoted
// with doubled inner quotes.
static QVector<QStringList> parse(const QString &s)
{
    QVector<QStringList> rows;
    QStringList row;
    QString field;
    // quoted lasts until the field's separator, inQuotes only until the closing quote; any records
    // that the row has received something, even an empty cell.
    bool quoted = false, inQuotes = false, any = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one literal quote: "a""b" reads as a"b.
                if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !quoted) {
            inQuotes = quoted = any = true;
        } else if (c == QLatin1Char('\t')) {
            row << field;
            field.clear();
            quoted = false;
            any = true;
        } else if (c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n')) {
            // A tab sets any, so a, tab, CRLF gives two cells, the second empty; a bare CRLF gives
            // a row with no cells.
            if (any || !field.isEmpty())
                row << field;
            rows << row;
            row.clear();
            field.clear();
            quoted = any = false;
            ++i;
        } else {
            field += c;
            any = true;
        }
    }
    return rows;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes become cells: 0x01 ends a cell, 0x02 ends a row.
    QVector<QStringList> rows;
    QStringList row;
    QString cell;
    bool cellOpen = false;
    // Latin-1 turns each byte into one character, so tabs, quotes and line ends reach the writer
    // too.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    for (QChar c : text) {
        if (c.unicode() == 1) {
            row << cell;
            cell.clear();
            cellOpen = false;
        } else if (c.unicode() == 2) {
            // A cell just closed by 0x01 is not followed by an empty one: 0x01 0x02 gives one
            // empty cell, 0x02 alone a row without cells.
            if (cellOpen)
                row << cell;
            rows << row;
            row.clear();
            cell.clear();
            cellOpen = false;
        } else {
            cell += c;
            cellOpen = true;
        }
    }
    // A last row not ended by 0x02 is left out of the comparison.
    const QVector<QStringList> back = parse(writeTsv(rows));
    if (back != rows)
        std::abort();
    return 0;
}
