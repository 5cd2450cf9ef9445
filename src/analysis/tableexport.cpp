/*
 * Turns the text rows of a summary table into a sheet and writes it to a file. tableSheet takes
 * the first row as the header and passes the cells after each label through valueCell, which adds
 * the number when the text is a decimal. exportTable hands the result to writeRows, with the
 * provenance attached if given.
 */
#include "analysis/tableexport.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The texts that the tables write for counts ("12") and percentages ("12.5", "33.33").
const QRegularExpression &decimalNumber()
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+(\\.([0-9]+))?$"));
    return pattern;
}

SheetCell valueCell(const QString &text)
{
    SheetCell cell(text);
    const QRegularExpressionMatch match = decimalNumber().match(text);
    if (!match.hasMatch())
        return cell;
    bool ok = false;
    // The C locale reads the point as the decimal mark whatever the user's locale.
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return cell;
    cell.value = number;
    // One or two decimals are shown as written: 12.5, 33.33, 100.0.
    const int decimals = match.capturedLength(2);
    if (decimals == 1 || decimals == 2)
        cell.numberFormat = "0.0#";
    return cell;
}

} // namespace

Sheet tableSheet(const QVector<QStringList> &exportRows)
{
    Sheet sheet;
    sheet.name = QStringLiteral("Tabla");
    if (exportRows.isEmpty())
        return sheet;
    sheet.header = exportRows.first();
    for (int r = 1; r < exportRows.size(); ++r) {
        const QStringList &texts = exportRows.at(r);
        QVector<SheetCell> cells;
        // Column 0 stays text even when its label is a year such as "2010".
        for (int c = 0; c < texts.size(); ++c)
            cells << (c == 0 ? SheetCell(texts.at(c)) : valueCell(texts.at(c)));
        sheet.rows << cells;
    }
    return sheet;
}

void exportTable(const QVector<QStringList> &exportRows, const QString &path, TabularFormat format,
    const std::optional<Provenance> &provenance)
{
    const Sheet sheet = tableSheet(exportRows);
    SheetSource source = sourceOf(sheet);
    if (provenance)
        source.appendix = [p = *provenance] { return provenance::sheet(p); };
    writeRows(path, format, source);
}
