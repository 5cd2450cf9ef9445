#include "interaction/caseexport.h"

#include "data/casetable.h"
#include "data/schema.h"

#include <memory>

namespace {

// The day of a date as the table shows it, "dd-MM-yyyy"; invalid for any other text (an empty
// cell, a year beyond four digits). Read by hand: the toolkit's parser of formats costs more
// than the rest of a row.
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

} // namespace

SheetSource caseSource(const CaseRows &rows)
{
    SheetSource source;
    source.name = QStringLiteral("Casos");
    for (const schema::ColumnInfo &column : schema::kColumns)
        source.header << QString::fromUtf8(column.header);
    source.rowCount = static_cast<qsizetype>(rows.size());
    source.row = [&rows](qsizetype r, QVector<SheetCell> &cells) {
        const CaseRow *row = rows[static_cast<size_t>(r)];
        cells.clear();
        cells.reserve(schema::kColumnCount);
        for (const schema::ColumnInfo &column : schema::kColumns) {
            SheetCell cell(row->text(column.index));
            if (column.form == schema::ValueForm::Year) {
                cell.value = double(row->year);
            } else if (column.form == schema::ValueForm::Date) {
                // The shown day is the stored instant's calendar day in UTC.
                const QDate day = shownDay(cell.text);
                if (day.isValid())
                    cell.value = day;
            }
            cells << std::move(cell);
        }
    };
    source.csvRecord = [&rows](qsizetype r, QByteArray &out) {
        const CaseRow *row = rows[static_cast<size_t>(r)];
        bool first = true;
        for (const schema::ColumnInfo &column : schema::kColumns) {
            if (!first)
                out += ',';
            first = false;
            // A long text as it was read, when it is valid UTF-8 (otherwise as shown, with its
            // unreadable bytes replaced).
            int size = 0;
            const char *bytes = row->utf8Text(column.index, &size);
            if (bytes && text::validUtf8(bytes, size))
                appendCsvField(out, bytes, size);
            else
                appendCsvField(out, row->text(column.index));
        }
        out += "\r\n";
    };
    return source;
}

void exportCases(
    const CaseRows &rows, const QString &path, TabularFormat format, Progress *progress)
{
    // Row by row: a million cases are never held twice, as a whole file in memory.
    writeRows(path, format, caseSource(rows), progress);
}

QStringList concordanceHeader()
{
    return { QStringLiteral("ID"), QStringLiteral("Columna"), QStringLiteral("Antes"),
        QStringLiteral("Coincidencia"), QStringLiteral("Después") };
}

SheetSource concordanceSource(
    const CaseTable &table, qint64 count, std::function<concordance::Line(qint64)> lineAt)
{
    SheetSource source;
    source.name = QStringLiteral("Concordancia");
    source.header = concordanceHeader();
    source.rowCount = static_cast<qsizetype>(count);
    // The lines of one cell come one after the other: its text is made once.
    struct Cell {
        int row = -1;
        int column = -1;
        QString text;
    };
    auto cell = std::make_shared<Cell>();
    source.row
        = [&table, lineAt = std::move(lineAt), cell](qsizetype r, QVector<SheetCell> &cells) {
              const concordance::Line line = lineAt(r);
              const CaseRow &row = table.row(line.row);
              if (cell->row != line.row || cell->column != line.column)
                  *cell = Cell { line.row, line.column, row.text(line.column) };
              const concordance::Context c = concordance::context(cell->text, line);
              cells = { SheetCell(row.text(schema::col::ID)),
                  SheetCell(concordance::columnTitle(line.column)), SheetCell(c.before),
                  SheetCell(c.hit), SheetCell(c.after) };
          };
    return source;
}
