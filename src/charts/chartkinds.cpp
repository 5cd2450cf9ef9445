#include "charts/chartkinds.h"

#include <QCoreApplication>

#include <array>

namespace {

struct ChartKind {
    const char *name;
};

constexpr std::array<ChartKind, 14> kChartKinds{{
    {"Cantidad de sentencias de acuerdo a la selección especificada: Evolución"},
    {"Dignidad en torno a la concepción del individuo: Gráfico de Torta"},
    {"Dignidad según su rol: Gráfico de Torta"},
    {"Cantidad de sentencias de acuerdo a la selección especificada: Gráfico de Barras"},
    {"Tipo de Sentencias de acuerdo a la selección especificada: Gráfico de Barras"},
    {"Porcentaje de Casos por País: Gráfico de Torta"},
    {"Cantidad de Casos por País: Gráfico de Barras"},
    {"Mención de la Dignidad: Gráfico de Torta"},
    {"Mención de la Dignidad: Evolución/Doble Gráfico de Barras"},
    {"Dignidad en función del Sujeto: Gráfico de Torta"},
    {"Dignidad en función del Sujeto: Gráfico de Barras"},
    {"Fórmulas Abreviadas: Gráfico de Barras"},
    {"Fórmulas Abreviadas: Gráfico de Barras hasta 30 fórmulas"},
    {"Fórmulas: Evolución"},
}};

} // namespace

QStringList chartKindNames()
{
    QStringList names;
    for (const ChartKind &kind : kChartKinds)
        names << QCoreApplication::translate("MainWindow", kind.name);
    return names;
}
