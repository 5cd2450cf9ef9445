/*
 * Turns a chart-kind number into data and then into a finished canvas, with one constant table
 * steering both halves. chartData looks up the kind's operation and limit, or its family for the
 * formula lines, and returns a ChartData variant. drawChart looks up the same entry and picks the
 * drawing routine by family. The variant must therefore come from chartData with the same kind
 * number: drawChart reads the alternative that the family expects, and std::get throws
 * std::bad_variant_access on another one.
 */
#include "charts/chartkinds.h"

#include "charts/chartdraw.h"
#include "plot/plotcanvas.h"
#include "data/casetable.h"
#include "data/itemindex.h"
#include "data/listrules.h"
#include "data/schema.h"
#include "data/textutil.h"

#include <QCoreApplication>

#include <array>
#include <vector>

namespace {

using F = ChartFamily;
using C = CountLabel;
using O = ChartOperation;

// name, family, operation, limit, x grid, year intervals, wrap, rotation,
// count labels
constexpr std::array<ChartKind, kChartKindCount> kChartKinds { {
    { "Cantidad de sentencias de acuerdo a la selección especificada: Evolución", F::YearLine,
        O::CasesPerYear, 0, true, 0, 0, 0, C::None },
    { "Dignidad en torno a la concepción del individuo: Gráfico de Torta", F::Pie,
        O::IndividualConcept, 0, false, 0, 0, 0, C::None },
    { "Dignidad según su rol: Gráfico de Torta", F::Pie, O::DignityRole, 0, false, 0, 0, 0,
        C::None },
    { "Cantidad de sentencias de acuerdo a la selección especificada: Gráfico de Barras",
        F::YearBars, O::CasesPerYear, 0, false, 0, 0, 0, C::Above },
    { "Tipo de Sentencias de acuerdo a la selección especificada: Gráfico de Barras",
        F::CategoryBars, O::DecisionKinds, 0, false, 0, 15, 45, C::Above },
    { "Porcentaje de Casos por País: Gráfico de Torta", F::Pie, O::Countries, 0, false, 0, 0, 0,
        C::None },
    { "Cantidad de Casos por País: Gráfico de Barras", F::CategoryBars, O::Countries, 0, false, 0,
        10, 45, C::InsideWhite },
    { "Mención de la Dignidad: Gráfico de Torta", F::Pie, O::Mentions, 0, false, 0, 0, 0, C::None },
    { "Mención de la Dignidad: Evolución/Doble Gráfico de Barras", F::PairedBars,
        O::MentionsPerYear, 0, false, 0, 0, 0, C::Above },
    { "Dignidad en función del Sujeto: Gráfico de Torta", F::Pie, O::SubjectConcept, 0, false, 0, 0,
        0, C::None },
    { "Dignidad en función del Sujeto: Gráfico de Barras", F::CategoryBars, O::SubjectConcept, 0,
        false, 0, 15, 0, C::Above },
    { "Fórmulas Abreviadas: Gráfico de Barras", F::CategoryBars, O::AbbreviatedFormulas, 0, false,
        0, 15, 60, C::Above },
    { "Fórmulas Abreviadas: Gráfico de Barras hasta 30 fórmulas", F::CategoryBars,
        O::AbbreviatedFormulas, 29, false, 0, 15, 60, C::Above },
    { "Fórmulas: Evolución", F::FormulaLines, O::FormulaPerYear, 0, true, 31, 0, 0, C::None },
} };

// Guards each use of a number from outside as a table index; 0 to 13 pass, -1 and 14 do not.
bool known(int kind)
{
    return kind >= 0 && kind < kChartKindCount;
}

// The checked formulas present among the visible rows, in code-point order: the items that
// createListofSeparatedFields cuts with ". " (the period-list rule), read from the item index.
QStringList formulasToDraw(const CaseRows &rows, QStringList checked)
{
    QStringList formulas;
    const CaseTable *table = rows.table();
    if (!table) // no rows at all
        return formulas;
    // The index gives every distinct item a small id, so the rows are compared by number and not
    // by text.
    const ItemIndex &index
        = table->index(schema::col::FormulasAbreviadas, listrules::Rule::PeriodList);
    // One flag per item id, so an id from the index is directly a position here.
    std::vector<bool> present(static_cast<size_t>(index.itemCount()), false);
    for (const CaseRow *row : rows) {
        for (const quint32 id : index.ids(row->number))
            present[id] = true;
    }
    // Works on the by-value copy, so the caller's list keeps its order. Dropping duplicates keeps
    // a formula from getting two lines, and the order set here decides which colour each line
    // takes.
    text::sortUniqueByCodePoint(checked);
    for (const QString &formula : checked) {
        const int id = index.idOf(formula);
        // A negative id means no item has this text. It has to be ruled out before the cast, which
        // would turn it into a huge position.
        if (id >= 0 && present[static_cast<size_t>(id)])
            formulas << formula;
    }
    return formulas;
}

} // namespace

// An unknown number gets the settings of entry 0, so the reference is valid for any input; callers
// that must tell the difference ask known() first, as chartData and drawChart do.
const ChartKind &chartKind(int kind)
{
    return kChartKinds[static_cast<size_t>(known(kind) ? kind : 0)];
}

QStringList chartKindNames()
{
    QStringList names;
    // The table holds the source texts, which are looked up in the "MainWindow" context at each
    // call; changing a name there also changes its translation key.
    for (const ChartKind &kind : kChartKinds)
        names << QCoreApplication::translate("MainWindow", kind.name);
    return names;
}

ChartData chartData(int kind, const CaseRows &rows, const QStringList &checkedFormulas)
{
    // The empty alternative is the one drawChart answers with nullptr.
    if (!known(kind))
        return std::monostate();
    const ChartKind &k = chartKind(kind);
    // This family takes its series from the checked formulas, so its operation and limit in the
    // table are not used here.
    if (k.family == ChartFamily::FormulaLines)
        return formulaEvolution(rows, formulasToDraw(rows, checkedFormulas));
    return chartSeries(rows, k.operation, k.limit);
}

std::unique_ptr<PlotCanvas> drawChart(int kind, const ChartData &data)
{
    if (!known(kind) || std::holds_alternative<std::monostate>(data))
        return nullptr;
    const ChartKind &k = chartKind(kind);
    auto canvas = std::make_unique<PlotCanvas>();
    switch (k.family) {
    case ChartFamily::YearLine:
        // The single line travels as a series list of one without a name, since drawYearLines
        // takes lists. The colour list must not be empty, because seriesLook divides by its size.
        drawYearLines(*canvas, k, { { QString(), std::get<YearCounts>(data) } },
            { QColor(0, 0, 255) }, false);
        break;
    case ChartFamily::FormulaLines:
        drawYearLines(*canvas, k, std::get<FormulaSeries>(data), colourCycle(), true);
        break;
    case ChartFamily::YearBars:
        drawYearBars(*canvas, k, std::get<YearCounts>(data));
        break;
    case ChartFamily::CategoryBars:
        drawCategoryBars(*canvas, k, std::get<LabelCounts>(data));
        break;
    case ChartFamily::PairedBars:
        drawPairedBars(*canvas, k, std::get<YearPairCounts>(data));
        break;
    case ChartFamily::Pie:
        drawPie(*canvas, std::get<LabelCounts>(data));
        break;
    }
    canvas->setTightLayout(true);
    // The name goes in as written in the table, untranslated, unlike in chartKindNames.
    canvas->setAccessibleName(QString::fromUtf8(k.name));
    canvas->setAccessibleDescription(describeChart(QString::fromUtf8(k.name), data));
    return canvas;
}
