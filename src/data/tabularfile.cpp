#include "data/tabularfile.h"

#include "data/tsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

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

std::vector<double> columnWidths(const Sheet &sheet)
{
    std::vector<int> chars(static_cast<size_t>(sheet.header.size()), 0);
    const auto widen = [&chars](int column, const QString &text) {
        if (static_cast<size_t>(column) >= chars.size())
            chars.resize(static_cast<size_t>(column) + 1, 0);
        int &c = chars[static_cast<size_t>(column)];
        c = std::max(c, longestLine(text));
    };
    for (int c = 0; c < sheet.header.size(); ++c)
        widen(c, sheet.header.at(c));
    for (const QVector<SheetCell> &row : sheet.rows) {
        for (int c = 0; c < row.size(); ++c)
            widen(c, row.at(c).text);
    }
    std::vector<double> widths;
    for (int c : chars)
        widths.push_back(std::clamp(c + 2.0, kMinimumWidth, kMaximumWidth));
    return widths;
}

// A cell that could not be written, in the user's terms: the spreadsheet's row and column.
QString cellError(lxw_error error, lxw_row_t row, lxw_col_t column)
{
    const QString where
        = QStringLiteral("la celda de la fila %1, columna %2").arg(row + 1).arg(column + 1);
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        return QStringLiteral("el texto de %1 supera los 32 767 caracteres que admite una celda de "
                              "XLSX (el formato CSV lo guarda entero)")
            .arg(where);
    }
    return QStringLiteral("no se pudo escribir %1 del libro XLSX: %2")
        .arg(where, QString::fromUtf8(lxw_strerror(error)));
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

    void header(const QStringList &texts)
    {
        for (int c = 0; c < texts.size() && !failed(); ++c)
            check(worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(c),
                      texts.at(c).toUtf8().constData(), bold_),
                0, static_cast<lxw_col_t>(c));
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
            check(worksheet_write_string(
                      sheet_, row, column, cell.text.toUtf8().constData(), nullptr),
                row, column);
        }
    }

private:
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
    QString error_;
};

} // namespace

QString csvText(const QVector<QStringList> &records)
{
    return joinRows(records, QLatin1Char(','), csvField);
}

QByteArray csvFile(const Sheet &sheet)
{
    QVector<QStringList> records;
    records.reserve(sheet.rows.size() + 1);
    records << sheet.header;
    for (const QVector<SheetCell> &row : sheet.rows) {
        QStringList texts;
        texts.reserve(row.size());
        for (const SheetCell &cell : row)
            texts << cell.text;
        records << texts;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + csvText(records).toUtf8();
}

QByteArray xlsxFile(const Sheet &sheet)
{
    if (sheet.rows.size() >= static_cast<int>(LXW_ROW_MAX)) {
        throw FileWriteError(QStringLiteral("una hoja de XLSX admite a lo sumo %1 filas de datos "
                                            "y hay %2 (el formato CSV no tiene ese límite)")
                                 .arg(LXW_ROW_MAX - 1)
                                 .arg(sheet.rows.size()));
    }
    // The library writes to a file of its own; it is assembled in the temporary folder and read
    // back, so that the target is written once, whole, like every other file.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/voranzev-XXXXXX.xlsx"));
    if (!file.open())
        throw FileWriteError(
            QStringLiteral("no se puede crear un archivo temporal: %1").arg(file.errorString()));
    file.close();
    // The library takes file names in UTF-8 on every system.
    lxw_workbook *book = workbook_new(file.fileName().toUtf8().constData());
    if (!book)
        throw FileWriteError(QStringLiteral("no se puede crear el libro XLSX"));
    const QByteArray name = sheet.name.toUtf8();
    lxw_worksheet *worksheet
        = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
    if (!worksheet) {
        workbook_close(book);
        throw FileWriteError(QStringLiteral("nombre de hoja no válido: \"%1\"").arg(sheet.name));
    }
    SheetWriter writer(book, worksheet);
    writer.header(sheet.header);
    worksheet_freeze_panes(worksheet, 1, 0);
    for (int r = 0; r < sheet.rows.size() && !writer.failed(); ++r) {
        const QVector<SheetCell> &row = sheet.rows.at(r);
        for (int c = 0; c < row.size() && !writer.failed(); ++c)
            writer.cell(static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), row.at(c));
    }
    const std::vector<double> widths = columnWidths(sheet);
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(
            worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
    const lxw_error closed = workbook_close(book); // also frees the workbook
    if (writer.failed())
        throw FileWriteError(writer.error());
    if (closed != LXW_NO_ERROR)
        throw FileWriteError(QStringLiteral("no se pudo componer el libro XLSX: %1")
                                 .arg(QString::fromUtf8(lxw_strerror(closed))));
    QFile written(file.fileName());
    if (!written.open(QIODevice::ReadOnly))
        throw FileWriteError(QStringLiteral("no se puede leer el libro XLSX compuesto: %1")
                                 .arg(written.errorString()));
    return written.readAll();
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw FileWriteError(QStringLiteral("la carpeta \"%1\" no existe").arg(native(folder)));
    if (target.isDir())
        throw FileWriteError(QStringLiteral("\"%1\" es una carpeta").arg(native(path)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (!QFileInfo(folder).isWritable())
            throw FileWriteError(QStringLiteral("no hay permiso para escribir en la carpeta \"%1\"")
                                     .arg(native(folder)));
        throw FileWriteError(file.errorString());
    }
    // Until commit() the bytes go to a temporary file, which is removed if anything fails.
    const qint64 written = file.write(bytes);
    if (written >= 0 && written < bytes.size() && file.error() == QFileDevice::NoError) {
        // The system took part of the bytes without saying why: a full disk, a size limit.
        throw FileWriteError(QStringLiteral("solo se pudieron escribir %1 de %2 bytes; puede que "
                                            "el disco esté lleno")
                                 .arg(written)
                                 .arg(bytes.size()));
    }
    if (written != bytes.size() || !file.commit()) {
        if (file.error() == QFileDevice::ResourceError)
            throw FileWriteError(
                QStringLiteral("no queda espacio en el disco (%1)").arg(file.errorString()));
        throw FileWriteError(
            QStringLiteral("error al escribir el archivo: %1").arg(file.errorString()));
    }
}

void writeSheet(const QString &path, TabularFormat format, const Sheet &sheet)
{
    writeFileAtomically(path, format == TabularFormat::Csv ? csvFile(sheet) : xlsxFile(sheet));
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
