/*
 * Turns cases and concordance lines into sheets whose rows are made on demand, and hands them to
 * the writers of tabular files and data packages. caseSource() fills a SheetSource with a header,
 * a row count and two callbacks: row gives typed cells, csvRecord the finished bytes of one CSV
 * record. exportCases() and exportCasePackage() both build on it, and the package adds the column
 * types that caseFields() finds by reading the texts. The callbacks keep references to the
 * caller's rows or table, so those must stay alive until writing ends.
 */
#include "interaction/caseexport.h"

#include "data/casetable.h"
#include "data/schema.h"
#include "filtering/snippet.h"
#include "filtering/textmatch.h"

#include <memory>

namespace {

// The passages of the cases written, each found once by the thread that writes them.
class PassageColumn {
public:
    explicit PassageColumn(std::vector<textquery::Term> terms)
        : terms_(std::move(terms))
    {
    }
    QString of(const CaseRow &row)
    {
        // Built on the first call, so on the thread that asks for the rows, and kept for the rows
        // after it.
        if (!matcher_)
            matcher_ = std::make_unique<TextMatcher>(terms_);
        return snippet::best(row, *matcher_).text;
    }

private:
    std::vector<textquery::Term> terms_;
    std::unique_ptr<TextMatcher> matcher_;
};

} // namespace

SheetSource caseSource(const CaseRows &rows, const std::vector<textquery::Term> &passagesOf)
{
    SheetSource source;
    source.name = QStringLiteral("Casos");
    for (const schema::ColumnInfo &column : schema::kColumns)
        source.header << QString::fromUtf8(column.header);
    // Shared by both callbacks: the column holds a unique_ptr and cannot be copied, so they use
    // one matcher between them.
    std::shared_ptr<PassageColumn> passages;
    if (!passagesOf.empty()) {
        source.header << snippet::columnTitle();
        passages = std::make_shared<PassageColumn>(passagesOf);
    }
    source.rowCount = static_cast<qsizetype>(rows.size());
    source.row = [&rows, passages](qsizetype r, QVector<SheetCell> &cells) {
        const CaseRow *row = rows[static_cast<size_t>(r)];
        cells.clear();
        cells.reserve(schema::kColumnCount);
        for (const schema::ColumnInfo &column : schema::kColumns) {
            // The cell starts with its text; a year or a date only adds a value to it, so a date
            // that cannot be read stays as text alone.
            SheetCell cell(row->text(column.index));
            if (column.form == schema::ValueForm::Year) {
                cell.value = double(row->year);
            } else if (column.form == schema::ValueForm::Date) {
                // The shown day is the stored instant's calendar day in UTC.
                const QDate day = text::shownDay(cell.text);
                if (day.isValid())
                    cell.value = day;
            }
            cells << std::move(cell);
        }
        if (passages)
            cells << SheetCell(passages->of(*row));
    };
    source.csvRecord = [&rows, passages](qsizetype r, QByteArray &out) {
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
        if (passages) {
            // Written even when the passage is empty, so that each record has as many fields as
            // the header.
            out += ',';
            appendCsvField(out, passages->of(*row));
        }
        out += "\r\n";
    };
    return source;
}

void exportCases(const CaseRows &rows, const QString &path, TabularFormat format,
    Progress *progress, const std::optional<Provenance> &provenance,
    const std::vector<textquery::Term> &passagesOf)
{
    // Row by row: a million cases are never held twice, as a whole file in memory.
    SheetSource source = caseSource(rows, passagesOf);
    // The callback keeps its own copy of the provenance; the sheet is made when the callback is
    // called.
    if (provenance)
        source.appendix = [p = *provenance] { return provenance::sheet(p); };
    writeRows(path, format, source, progress);
}

QVector<datapackage::Field> caseFields(const CaseRows &rows)
{
    // Both start as true, and one text that does not fit turns its column back to a string. Empty
    // texts count against neither. With the years "1998", "" and "s/f", the third is not a number,
    // so Year stays a string.
    bool dates = true, years = true;
    for (const CaseRow *row : rows) {
        const QString &day = row->cells[schema::col::Fecha];
        dates = dates && (day.isEmpty() || text::shownDay(day).isValid());
        const QString &year = row->cells[schema::col::Year];
        bool number = year.isEmpty();
        if (!number)
            year.toLongLong(&number);
        years = years && number;
        // Once both have failed, no later case can change the answer.
        if (!dates && !years)
            break;
    }
    QVector<datapackage::Field> fields;
    for (const schema::ColumnInfo &column : schema::kColumns) {
        datapackage::Field field { QString::fromUtf8(column.header), QStringLiteral("string"),
            QString() };
        // A data package reads dates as year-month-day unless told otherwise, so the day-first
        // order is spelled out.
        if (column.form == schema::ValueForm::Date && dates)
            field = { field.name, QStringLiteral("date"), QStringLiteral("%d-%m-%Y") };
        else if (column.form == schema::ValueForm::Year && years)
            field.type = QStringLiteral("integer");
        fields << field;
    }
    return fields;
}

void exportCasePackage(
    const CaseRows &rows, const QString &folder, const Provenance &provenance, Progress *progress)
{
    // No terms are passed, so the sheet has just the schema's columns and matches caseFields() one
    // for one.
    datapackage::write(folder, caseSource(rows), caseFields(rows), provenance, progress);
}

QStringList concordanceHeader()
{
    return { QStringLiteral("ID"), QStringLiteral("Carátula"), QStringLiteral("Columna"),
        QStringLiteral("Antes"), QStringLiteral("Coincidencia"), QStringLiteral("Después") };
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
    // Lets the callback remember the last cell between calls. Lines asked for out of order still
    // come out right, but the text is made again at each change of cell. As a call may replace it,
    // two threads must not call at once.
    auto cell = std::make_shared<Cell>();
    source.row = [&table, lineAt = std::move(lineAt), cell](
                     qsizetype r, QVector<SheetCell> &cells) {
        const concordance::Line line = lineAt(r);
        const CaseRow &row = table.row(line.row);
        if (cell->row != line.row || cell->column != line.column)
            *cell = Cell { line.row, line.column, row.text(line.column) };
        const concordance::Context c = concordance::context(cell->text, line);
        cells = { SheetCell(row.text(schema::col::ID)), SheetCell(row.text(schema::col::Caratula)),
            SheetCell(concordance::columnTitle(line.column)), SheetCell(c.before), SheetCell(c.hit),
            SheetCell(c.after) };
    };
    return source;
}
