#include "interaction/caseexport.h"

#include "data/casetable.h"
#include "data/schema.h"

namespace {

// The day of a date as the table shows it, "dd-MM-yyyy"; invalid for any other text (an empty
// cell, a year beyond four digits).
QDate shownDay(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
}

} // namespace

Sheet caseSheet(const CaseRows &rows)
{
    Sheet sheet;
    sheet.name = QStringLiteral("Casos");
    for (const schema::ColumnInfo &column : schema::kColumns)
        sheet.header << QString::fromUtf8(column.header);
    sheet.rows.reserve(static_cast<int>(rows.size()));
    for (const CaseRow *row : rows) {
        QVector<SheetCell> cells;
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
        sheet.rows << std::move(cells);
    }
    return sheet;
}

void exportCases(const CaseRows &rows, const QString &path, TabularFormat format)
{
    writeSheet(path, format, caseSheet(rows));
}

QStringList concordanceHeader()
{
    return { QStringLiteral("ID"), QStringLiteral("Columna"), QStringLiteral("Antes"),
        QStringLiteral("Coincidencia"), QStringLiteral("Después") };
}

Sheet concordanceSheet(const CaseTable &table, const std::vector<concordance::Line> &lines)
{
    Sheet sheet;
    sheet.name = QStringLiteral("Concordancia");
    sheet.header = concordanceHeader();
    sheet.rows.reserve(static_cast<int>(lines.size()));
    for (const concordance::Line &line : lines) {
        const CaseRow &row = table.row(line.row);
        const concordance::Context c = concordance::context(row, line);
        sheet.rows << QVector<SheetCell> { SheetCell(row.text(schema::col::ID)),
            SheetCell(concordance::columnTitle(line.column)), SheetCell(c.before), SheetCell(c.hit),
            SheetCell(c.after) };
    }
    return sheet;
}
