/*
 * Turns rows of cells into delimited text: joinRows lays out the rows and separators and leaves
 * quoting to the function it is given, which for writeTsv is tsvField.
 */
#include "data/tsv.h"

static QString tsvField(const QString &cell)
{
    for (QChar c : cell) {
        const ushort u = c.unicode();
        if (u == '\t' || u == '"' || u == '\r' || u == '\n') {
            QString quoted = cell;
            // Doubled before the outer quotes go on, so that those stay single: a"b becomes
            // "a""b".
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return cell;
}

QString joinRows(
    const QVector<QStringList> &rows, QChar separator, QString (*field)(const QString &))
{
    QString out;
    for (const QStringList &row : rows) {
        // A row with no cells at all takes the other branch and leaves just CR LF.
        if (row.size() == 1 && row.front().isEmpty()) {
            out += QLatin1String("\"\"");
        } else {
            for (int i = 0; i < row.size(); ++i) {
                if (i > 0)
                    out += separator;
                out += field(row.at(i));
            }
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

QString writeTsv(const QVector<QStringList> &rows)
{
    return joinRows(rows, QLatin1Char('\t'), tsvField);
}

QString normalizeCopyData(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('\n'));
    out.remove(QLatin1Char('\t'));
    return out;
}
