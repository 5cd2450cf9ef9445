#include "data/tabularfile.h"

#include "data/privatefile.h"
#include "data/progress.h"
#include "data/quietstderr.h"
#include "data/tsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace {

QString csvField(const QString &field)
{
    for (QChar c : field) {
        const ushort u = c.unicode();
        if (u == ',' || u == '"' || u == '\r' || u == '\n') {
            QString quoted = field;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return field;
}

// Column widths in characters: enough for the longest line of the column's texts, but never so
// narrow that a header is unreadable nor so wide that one long text hides the others.
constexpr double kMinimumWidth = 8;
constexpr double kMaximumWidth = 60;

int longestLine(const QString &text)
{
    int longest = 0;
    int current = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            longest = std::max(longest, current);
            current = 0;
        } else {
            ++current;
        }
    }
    return std::max(longest, current);
}

class ColumnWidths {
public:
    void add(int column, const QString &text)
    {
        if (static_cast<size_t>(column) >= chars_.size())
            chars_.resize(static_cast<size_t>(column) + 1, 0);
        int &c = chars_[static_cast<size_t>(column)];
        c = std::max(c, longestLine(text));
    }
    std::vector<double> widths() const
    {
        std::vector<double> out;
        for (int c : chars_)
            out.push_back(std::clamp(c + 2.0, kMinimumWidth, kMaximumWidth));
        return out;
    }

private:
    std::vector<int> chars_;
};

// The spreadsheet's row and column of a cell, in the user's terms.
QString cellName(lxw_row_t row, lxw_col_t column)
{
    return QStringLiteral("la celda de la fila %1, columna %2").arg(row + 1).arg(column + 1);
}

QString tooLong(lxw_row_t row, lxw_col_t column)
{
    return QStringLiteral("el texto de %1 supera los 32 767 caracteres que admite una celda de "
                          "XLSX (el formato CSV lo guarda entero)")
        .arg(cellName(row, column));
}

// The longest text of a cell, in UTF-16 units as a spreadsheet counts them.
constexpr int kMaximumCellText = 32767;

// A cell that could not be written.
QString cellError(lxw_error error, lxw_row_t row, lxw_col_t column)
{
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return tooLong(row, column);
    return QStringLiteral("no se pudo escribir %1 del libro XLSX: %2")
        .arg(cellName(row, column), QString::fromUtf8(lxw_strerror(error)));
}

// Whether XML 1.0 can hold the UTF-16 unit at i of text: not the C0 controls but tab, line feed
// and carriage return, not U+FFFE or U+FFFF, not a surrogate without its other half. NUL is
// refused before (see SheetWriter::text).
bool xmlCanHold(const QString &text, int i)
{
    const char16_t u = text.at(i).unicode();
    if (u < 0x20)
        return u == '\t' || u == '\n' || u == '\r';
    if (u == 0xFFFE || u == 0xFFFF)
        return false;
    if (QChar::isHighSurrogate(u))
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(u))
        return i > 0 && text.at(i - 1).isHighSurrogate();
    return true;
}

// Whether an escape such as "_x0041_" starts at i of text.
bool escapeAt(const QString &text, int i)
{
    if (i + 6 >= text.size() || text.at(i) != QLatin1Char('_') || text.at(i + 1) != QLatin1Char('x')
        || text.at(i + 6) != QLatin1Char('_'))
        return false;
    for (int k = i + 2; k < i + 6; ++k) {
        if (!isxdigit(text.at(k).unicode() < 0x80 ? text.at(k).unicode() : 'g'))
            return false;
    }
    return true;
}

// The text as a workbook stores it. A workbook reads "_x0041_" in a text as the character it
// names: an underscore that starts such a sequence is written as the escape of itself,
// "_x005F_", and a character that XML cannot hold as its own escape, so that the text reads back
// as it was and the sheet stays well formed.
QString workbookText(const QString &text)
{
    QString out;
    bool changed = false;
    for (int i = 0; i < text.size(); ++i) {
        const bool escaped = !xmlCanHold(text, i) || escapeAt(text, i);
        if (escaped && !changed) {
            out = text.left(i);
            changed = true;
        }
        if (escaped) {
            out += QStringLiteral("_x%1_").arg(QString::number(text.at(i).unicode(), 16)
                                                   .toUpper()
                                                   .rightJustified(4, QLatin1Char('0')));
        } else if (changed) {
            out += text.at(i);
        }
    }
    return changed ? out : text;
}

// The workbook's cells, written in order; the first failure is kept and ends the writing.
class SheetWriter {
public:
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet)
        : book_(book)
        , sheet_(sheet)
    {
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "dd-mm-yyyy");
    }

    bool failed() const { return !error_.isEmpty(); }
    const QString &error() const { return error_; }
    std::vector<double> widths() const { return widths_.widths(); }

    void header(const QStringList &texts)
    {
        for (int c = 0; c < texts.size() && !failed(); ++c)
            text(0, static_cast<lxw_col_t>(c), texts.at(c), bold_);
    }

    void cell(lxw_row_t row, lxw_col_t column, const SheetCell &cell)
    {
        if (const auto *number = std::get_if<double>(&cell.value)) {
            check(worksheet_write_number(sheet_, row, column, *number, numberFormat(cell)), row,
                column);
        } else if (const auto *date = std::get_if<QDate>(&cell.value);
                   date && date->year() > 1900 && date->year() <= 9999) {
            // A workbook's dates begin in 1900 (whose first months it counts wrongly); any
            // other day stays the text shown.
            lxw_datetime when { date->year(), date->month(), date->day(), 0, 0, 0.0 };
            check(worksheet_write_datetime(sheet_, row, column, &when, date_), row, column);
        } else if (!cell.text.isEmpty()) {
            text(row, column, cell.text, nullptr);
        }
        widths_.add(static_cast<int>(column), cell.text);
    }

private:
    void text(lxw_row_t row, lxw_col_t column, const QString &text, lxw_format *format)
    {
        widths_.add(static_cast<int>(column), text);
        // A spreadsheet counts a cell's characters in UTF-16 units, as QString does.
        if (text.size() > kMaximumCellText) {
            error_ = tooLong(row, column);
            return;
        }
        if (text.contains(QChar(0))) {
            error_ = QStringLiteral("el texto de %1 contiene un carácter nulo (U+0000), que una "
                                    "celda de XLSX no admite (el formato CSV lo guarda entero)")
                         .arg(cellName(row, column));
            return;
        }
        check(worksheet_write_string(
                  sheet_, row, column, workbookText(text).toUtf8().constData(), format),
            row, column);
    }

    void check(lxw_error error, lxw_row_t row, lxw_col_t column)
    {
        if (error != LXW_NO_ERROR && !failed())
            error_ = cellError(error, row, column);
    }

    lxw_format *numberFormat(const SheetCell &cell)
    {
        if (!cell.numberFormat)
            return nullptr;
        lxw_format *&format = numberFormats_[cell.numberFormat];
        if (!format) {
            format = workbook_add_format(book_);
            format_set_num_format(format, cell.numberFormat);
        }
        return format;
    }

    lxw_workbook *book_;
    lxw_worksheet *sheet_;
    lxw_format *bold_ = nullptr;
    lxw_format *date_ = nullptr;
    std::map<std::string, lxw_format *> numberFormats_;
    ColumnWidths widths_;
    QString error_;
};

// Rows between two reports of progress (each also a chance to stop).
constexpr qsizetype kProgressRows = 1024;

// Writes the header and the rows of source to worksheet; returns the first failure, or an
// empty text.
QString writeWorksheet(
    lxw_workbook *book, lxw_worksheet *worksheet, const SheetSource &source, Progress *progress)
{
    SheetWriter writer(book, worksheet);
    writer.header(source.header);
    worksheet_freeze_panes(worksheet, 1, 0);
    QVector<SheetCell> row;
    for (qsizetype r = 0; r < source.rowCount && !writer.failed(); ++r) {
        if (progress && r % kProgressRows == 0)
            progress->advance(r);
        source.row(r, row);
        for (int c = 0; c < row.size() && !writer.failed(); ++c)
            writer.cell(static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), row.at(c));
    }
    const std::vector<double> widths = writer.widths();
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(
            worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
    return writer.error();
}

lxw_worksheet *addWorksheet(lxw_workbook *book, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet *worksheet
        = workbook_add_worksheet(book, utf8.isEmpty() ? nullptr : utf8.constData());
    if (!worksheet) // the caller frees the workbook
        throw FileWriteError(QStringLiteral("nombre de hoja no válido: \"%1\"").arg(name));
    return worksheet;
}

// Writes the workbook of source to the file at path (the library writes by name), row by row:
// in the library's constant-memory mode each row leaves memory once written.
void writeWorkbook(const QString &path, const SheetSource &source, Progress *progress)
{
    if (source.rowCount >= static_cast<qsizetype>(LXW_ROW_MAX)) {
        throw FileWriteError(QStringLiteral("una hoja de XLSX admite a lo sumo %1 filas de datos "
                                            "y hay %2 (el formato CSV no tiene ese límite)")
                                 .arg(LXW_ROW_MAX - 1)
                                 .arg(source.rowCount));
    }
    // The library prints its failures itself, in lines of its own; they are reported here.
    const QuietStderr quiet;
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    // The library takes file names in UTF-8 on every system.
    lxw_workbook *book = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!book)
        throw FileWriteError(QStringLiteral("no se puede crear el libro XLSX"));
    QString error;
    try {
        error = writeWorksheet(book, addWorksheet(book, source.name), source, progress);
        if (error.isEmpty() && source.appendix) {
            const Sheet appendix = source.appendix();
            error = writeWorksheet(
                book, addWorksheet(book, appendix.name), sourceOf(appendix), nullptr);
        }
    } catch (...) {
        // Cancelled or refused: the workbook's own temporary files go, and nothing is written.
        lxw_workbook_free(book);
        throw;
    }
    const lxw_error closed = workbook_close(book); // also frees the workbook
    const int systemError = errno; // what the system said of the library's last write
    if (!error.isEmpty())
        throw FileWriteError(error);
    if (closed != LXW_NO_ERROR)
        throw FileWriteError(QStringLiteral("no se pudo componer el libro XLSX; puede que el disco "
                                            "esté lleno (%1: %2)")
                                 .arg(QString::fromUtf8(lxw_strerror(closed)),
                                     QString::fromLocal8Bit(std::strerror(systemError))));
}

// Copies the bytes of the composed workbook to out, block by block.
void copyComposed(ComposingFile &composed, filesafety::AtomicFile &out)
{
    QIODevice &written = composed.reader();
    QByteArray block;
    while (!(block = written.read(1 << 20)).isEmpty())
        out.write(block);
    if (!written.atEnd())
        throw FileWriteError(QStringLiteral("no se puede leer el libro XLSX compuesto: %1")
                                 .arg(written.errorString()));
}

void writeCsv(const SheetSource &source, const std::function<void(const QByteArray &)> &sink,
    Progress *progress, bool byteOrderMark = true)
{
    sink((byteOrderMark ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray())
        + csvText({ source.header }).toUtf8());
    if (source.csvRecord) {
        // Straight from the source's UTF-8, in blocks of about a megabyte.
        constexpr int kBlock = 1 << 20;
        QByteArray block;
        block.reserve(kBlock + kBlock / 4);
        for (qsizetype r = 0; r < source.rowCount; ++r) {
            if (progress && r % kProgressRows == 0)
                progress->advance(r);
            source.csvRecord(r, block);
            if (block.size() >= kBlock) {
                sink(block);
                block.resize(0); // keeps the room reserved
            }
        }
        if (!block.isEmpty())
            sink(block);
        return;
    }
    // A few hundred rows at a time: few calls, little memory.
    constexpr qsizetype kRows = 256;
    QVector<QStringList> records;
    QVector<SheetCell> row;
    for (qsizetype r = 0; r < source.rowCount; ++r) {
        if (progress && r % kProgressRows == 0)
            progress->advance(r);
        source.row(r, row);
        QStringList texts;
        texts.reserve(row.size());
        for (const SheetCell &cell : row)
            texts << cell.text;
        records << texts;
        if (records.size() == kRows || r + 1 == source.rowCount) {
            sink(csvText(records).toUtf8());
            records.clear();
        }
    }
}

} // namespace

void appendCsvField(QByteArray &out, const char *utf8, qsizetype size)
{
    const char *end = utf8 + size;
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(utf8, end, special)) {
        out.append(utf8, static_cast<int>(size));
        return;
    }
    out += '"';
    for (const char *p = utf8; p != end; ++p) {
        if (*p == '"')
            out += '"';
        out += *p;
    }
    out += '"';
}

void appendCsvField(QByteArray &out, const QString &text)
{
    // Most cells are short ASCII: no encoder, no intermediate array.
    const QChar *chars = text.constData();
    const qsizetype size = text.size();
    char ascii[64];
    if (size <= qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        for (; n < size && chars[n].unicode() < 0x80; ++n)
            ascii[n] = static_cast<char>(chars[n].unicode());
        if (n == size) {
            appendCsvField(out, ascii, n);
            return;
        }
    }
    const QByteArray bytes = text.toUtf8();
    appendCsvField(out, bytes.constData(), bytes.size());
}

QString csvText(const QVector<QStringList> &records)
{
    return joinRows(records, QLatin1Char(','), csvField);
}

SheetSource sourceOf(const Sheet &sheet)
{
    SheetSource source;
    source.name = sheet.name;
    source.header = sheet.header;
    source.rowCount = sheet.rows.size();
    source.row = [&sheet](qsizetype r, QVector<SheetCell> &cells) {
        cells = sheet.rows.at(static_cast<int>(r));
    };
    return source;
}

void writeRows(
    const QString &path, TabularFormat format, const SheetSource &source, Progress *progress)
{
    filesafety::checkOutputTarget(path); // before any work
    if (format == TabularFormat::Csv) {
        filesafety::AtomicFile file(path);
        writeCsv(
            source, [&file](const QByteArray &block) { file.write(block); }, progress);
        file.commit();
        return;
    }
    // Composed where no one else can reach it, then copied to its place whole.
    ComposingFile workbook(QFileInfo(path).absolutePath(), QStringLiteral(".xlsx"));
    writeWorkbook(workbook.path(), source, progress);
    filesafety::AtomicFile file(path);
    copyComposed(workbook, file);
    file.commit();
}

void writeCsvWithoutMark(const QString &path, const SheetSource &source,
    const std::function<void(const QByteArray &)> &written, Progress *progress)
{
    filesafety::checkOutputTarget(path);
    filesafety::AtomicFile file(path);
    writeCsv(
        source,
        [&](const QByteArray &block) {
            file.write(block);
            if (written)
                written(block);
        },
        progress, false);
    file.commit();
}

void writeSheet(const QString &path, TabularFormat format, const Sheet &sheet)
{
    writeRows(path, format, sourceOf(sheet));
}

QStringList tabularFilters()
{
    return { QStringLiteral("Libro de Excel (*.xlsx)"),
        QStringLiteral("Valores separados por comas, UTF-8 (*.csv)") };
}

std::optional<TabularFormat> tabularFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return TabularFormat::Csv;
    if (suffix == QLatin1String("xlsx"))
        return TabularFormat::Xlsx;
    return std::nullopt;
}
