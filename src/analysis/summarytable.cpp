#include "analysis/summarytable.h"

#include "data/diagnostics.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace {

// "%.2f" of value, independent of the process locale.
std::string twoDecimals(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

// One element: its label and its value cells (counts, or percentages once converted).
struct ElementRow {
    QString label;
    std::vector<double> values;
};

double sum(const std::vector<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// Replaces counts by their share of the whole, in percent; `what` names them for the
// diagnostic when the counts exist but add up to 0.
std::vector<double> percentages(const std::vector<double> &counts, const QString &what)
{
    const double whole = sum(counts);
    if (!counts.empty() && whole == 0)
        throw TableError(
            QStringLiteral("%1 suma 0: no se puede expresar en porcentajes").arg(what));
    std::vector<double> shares;
    shares.reserve(counts.size());
    for (double c : counts)
        shares.push_back(roundPercentage(c / whole * 100));
    return shares;
}

} // namespace

double roundPercentage(double value)
{
    const std::string text = twoDecimals(value);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

QString formatPercentage(double value)
{
    std::string text = twoDecimals(value);
    if (text.back() == '0')
        text.pop_back(); // "12.50" -> "12.5", "100.00" -> "100.0"
    return QString::fromStdString(text);
}

namespace {

// The four assembly steps between the series and the table.

// Conversion: one row per element, its label converted, its values the counts of the series.
std::vector<ElementRow> convertElements(
    const TableDefinition &def, const TableSeries &series, const ConversionList &conversion)
{
    const TableShape shape = def.shape();
    std::vector<ElementRow> elements(static_cast<size_t>(series.x.size()));
    for (size_t i = 0; i < elements.size(); ++i) {
        ElementRow &e = elements[i];
        e.label = series.x.at(static_cast<int>(i));
        if (def.conversionList != 0)
            e.label = convertValuesWithConvList(conversion, e.label);
        if (shape == TableShape::YearMatrix) {
            e.values.assign(series.perYear[i].begin(), series.perYear[i].end());
        } else {
            e.values.push_back(series.y[i]);
            if (shape == TableShape::ThreeColumnList)
                e.values.push_back(series.z[i]);
        }
    }
    if (elements.empty() && (shape == TableShape::YearMatrix || !def.total))
        throw TableError(QStringLiteral("no hay ningún elemento entre los casos visibles"));
    return elements;
}

// Percentages: of each value column in a list, of each row in a matrix.
void applyPercentages(const TableDefinition &def, size_t columns, std::vector<ElementRow> &elements)
{
    if (!def.percentage)
        return;
    if (def.shape() == TableShape::YearMatrix) {
        for (ElementRow &e : elements)
            e.values = percentages(
                e.values, QStringLiteral("la fila \"%1\"").arg(diagnostics::quotable(e.label)));
        return;
    }
    for (size_t c = 0; c < columns; ++c) {
        std::vector<double> column;
        for (const ElementRow &e : elements)
            column.push_back(e.values[c]);
        column = percentages(column,
            QStringLiteral("la columna \"%1\"")
                .arg(diagnostics::quotable(def.headers.at(static_cast<int>(c) + 1))));
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i].values[c] = column[i];
    }
}

// Totals: a last column in a matrix (its header added to headers), or the total row of a list,
// returned apart so that it stays last.
std::vector<double> addTotals(const TableDefinition &def, size_t columns,
    std::vector<ElementRow> &elements, QStringList &headers)
{
    const auto total = [&def](double s) { return def.percentage ? roundPercentage(s) : s; };
    std::vector<double> totalRow;
    if (!def.total)
        return totalRow;
    if (def.shape() == TableShape::YearMatrix) {
        headers << QStringLiteral("Total");
        for (ElementRow &e : elements)
            e.values.push_back(total(sum(e.values)));
        return totalRow;
    }
    totalRow.assign(columns, 0.0);
    for (size_t c = 0; c < columns; ++c) {
        for (const ElementRow &e : elements)
            totalRow[c] += e.values[c];
        totalRow[c] = total(totalRow[c]);
    }
    return totalRow;
}

// Order: largest first by the values (a list) or the last cell (a matrix) when the definition
// sorts, equal keys keeping their order; the generated order otherwise.
std::vector<size_t> rowOrder(const TableDefinition &def, const std::vector<ElementRow> &elements)
{
    std::vector<size_t> order(elements.size());
    std::iota(order.begin(), order.end(), 0);
    if (!def.sortOrNot)
        return order;
    const bool matrix = def.shape() == TableShape::YearMatrix;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const std::vector<double> &va = elements[a].values, &vb = elements[b].values;
        if (matrix)
            return va.back() > vb.back();
        return std::lexicographical_compare(vb.begin(), vb.end(), va.begin(), va.end());
    });
    return order;
}

} // namespace

SummaryTable assembleSummaryTable(
    const TableDefinition &def, TableSeries series, const ConversionList &conversion)
{
    const TableShape shape = def.shape();
    const bool matrix = shape == TableShape::YearMatrix;
    std::vector<ElementRow> elements = convertElements(def, series, conversion);

    QStringList headers;
    if (matrix) {
        for (int year : series.years)
            headers << QString::number(year);
    } else {
        headers = def.headers;
        for (int c = 1; def.percentage && c < headers.size(); ++c)
            headers[c] += QStringLiteral(" (%)");
    }
    const size_t columns = matrix              ? series.years.size()
        : shape == TableShape::ThreeColumnList ? 2
                                               : 1;
    applyPercentages(def, columns, elements);
    const std::vector<double> totalRow = addTotals(def, columns, elements, headers);

    // Cut: a sorted table draws at most PrintSpecificNumberofN rows; the export keeps them all.
    const std::vector<size_t> order = rowOrder(def, elements);
    const int limit = def.printSpecificNumberofN;
    const bool cut = def.sortOrNot && limit != 0 && elements.size() > static_cast<size_t>(limit);
    const size_t drawn = cut ? static_cast<size_t>(limit) : elements.size();

    const auto cells = [&def](const std::vector<double> &values) {
        QStringList texts;
        for (double v : values)
            texts << (def.percentage ? formatPercentage(v)
                                     : QString::number(static_cast<qlonglong>(v)));
        return texts;
    };

    // Export: the drawn rows and the rows for the clipboard.
    SummaryTable table;
    table.shape = shape;
    table.title = cut
        ? QStringLiteral("%1 -acotado a %2 elementos-").arg(def.nombre, QString::number(limit))
        : def.nombre;
    table.headers = headers;
    table.totals = def.total;
    if (matrix) {
        for (size_t k = 0; k < drawn; ++k) {
            table.rowLabels << elements[order[k]].label;
            table.rows << cells(elements[order[k]].values);
        }
        // The export keeps the elements in the order they were generated.
        table.exportRows << (QStringList { QString() } + headers);
        for (const ElementRow &e : elements)
            table.exportRows << (QStringList { e.label } + cells(e.values));
    } else {
        QVector<QStringList> all;
        for (size_t i : order)
            all << (QStringList { elements[i].label } + cells(elements[i].values));
        if (def.total)
            all << (QStringList { QStringLiteral("Total") } + cells(totalRow));
        table.rows = all.mid(0, static_cast<int>(drawn));
        if (def.total)
            table.rows << all.back();
        table.exportRows << headers;
        table.exportRows += all;
    }
    return table;
}

SummaryTable buildSummaryTable(int kind, const CaseRows &rows)
{
    const TableDefinition def = readTableDefinition(kind);
    // Read before the rows are scanned, so that a missing list costs no work; never opened for 0.
    const ConversionList conversion
        = def.conversionList != 0 ? readConversionList(def.conversionList) : ConversionList();
    return assembleSummaryTable(def, tableSeries(static_cast<TableKindId>(kind), rows), conversion);
}
