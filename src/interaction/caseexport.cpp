#include "interaction/caseexport.h"

#include "data/schema.h"

namespace {

// The day of a date as the table shows it, "dd-MM-yyyy"; invalid for any other text (an empty
// cell, a year beyond four digits).
QDate shownDay(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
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
    return source;
}

void exportCases(const CaseRows &rows, const QString &path, TabularFormat format)
{
    // Row by row: a million cases are never held twice, as a whole file in memory.
    writeRows(path, format, caseSource(rows));
}
