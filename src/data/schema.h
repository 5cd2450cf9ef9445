#pragma once

// The 28 columns of a case row: index, header literal, visibility in the case
// table and value form. Every other file names columns through this header.

#include <array>
#include <cstddef>

namespace schema {

inline constexpr int kColumnCount = 28;

enum class ValueForm {
    Text,
    Date, // stored as integer seconds since the epoch, shown as dd-MM-yyyy
    Year, // integer
    YesNo, // "Sí" or "No"
    PeriodList, // items separated by ". "
    SemicolonList, // items separated by ";"
    CommaList, // items separated by ", "
};

struct ColumnInfo {
    int index;
    const char *header; // UTF-8, exactly as the horizontal header shows it
    const char *sqlName; // column name used by the sample database (only ID is relied on)
    bool shown;
    ValueForm form;
};

// Column indexes, named once.
namespace col {
enum : int {
    ID = 0,
    Caratula = 1,
    Fecha = 2,
    Hechos = 3,
    TemaPrincipal = 4,
    TipoSentencia = 5,
    Year = 6,
    TemaSecundario = 7,
    ArtsInterpretados = 8,
    ArtsViolados = 9,
    ArtsInvocados = 10,
    MencionesDignidad = 11,
    DisidenciaRelevante = 12,
    ResumenDisidencia = 13,
    CitaFallos = 14,
    SentenciasCitadas = 15,
    DignidadPonderacion = 16,
    DignidadSujeto = 17,
    DignidadIndividuo = 18,
    DignidadRol = 19,
    Observaciones = 20,
    ParrafosDestacados = 21,
    OtrosTratados = 22,
    Pais = 23,
    TipoSentenciaSimplificado = 24,
    FormulasLiterales = 25,
    Etiquetas = 26,
    FormulasAbreviadas = 27,
};
} // namespace col

// The long texts that only the case table shows (and copies and exports): nothing searches,
// filters or counts them, so they are kept as loaded, in UTF-8, until they are shown.
inline constexpr std::array<int, 7> kDisplayOnlyColumns { col::Hechos, col::ResumenDisidencia,
    col::SentenciasCitadas, col::DignidadPonderacion, col::Observaciones, col::ParrafosDestacados,
    col::OtrosTratados };

// The position of a column among kDisplayOnlyColumns, or -1.
constexpr int displayOnlySlot(int column)
{
    for (std::size_t i = 0; i < kDisplayOnlyColumns.size(); ++i) {
        if (kDisplayOnlyColumns[i] == column)
            return static_cast<int>(i);
    }
    return -1;
}

inline constexpr std::array<ColumnInfo, kColumnCount> kColumns { {
    { 0, "ID", "ID", false, ValueForm::Text },
    { 1, "Carátula", "caratula", true, ValueForm::Text },
    { 2, "Fecha", "fecha", true, ValueForm::Date },
    { 3, "Hechos", "hechos", true, ValueForm::Text },
    { 4, "Tema Principal", "tema_principal", true, ValueForm::Text },
    { 5, "Tipo de Sentencia", "tipo_sentencia", true, ValueForm::Text },
    { 6, "Year", "year", false, ValueForm::Year },
    { 7, "Tema Secundario", "tema_secundario", true, ValueForm::PeriodList },
    { 8, "Arts. Interpretados", "arts_interpretados", true, ValueForm::CommaList },
    { 9, "Arts. Violados", "arts_violados", true, ValueForm::CommaList },
    { 10, "Arts. 5.2, 6.2 u 11.1 CADH invocados", "arts_invocados_5_6_11", true, ValueForm::Text },
    { 11, "Menciones de la Dignidad", "menciones_dignidad", true, ValueForm::YesNo },
    { 12, "Disidencia Relevante", "disidencia_relevante", true, ValueForm::YesNo },
    { 13, "Resumen Disidencia", "resumen_disidencia", true, ValueForm::Text },
    { 14, "Cita Fallos Corte IDH", "cita_fallos", true, ValueForm::YesNo },
    { 15, "Sentencias/OC Citadas", "sentencias_citadas", true, ValueForm::Text },
    { 16, "Dignidad en relación con la ponderación en la implementación de derechos",
        "dignidad_ponderacion", false, ValueForm::Text },
    { 17, "Dignidad en función de sujeto o elemento impersonal", "dignidad_sujeto", true,
        ValueForm::PeriodList },
    { 18, "Dignidad en torno a la concepción del individuo", "dignidad_individuo", true,
        ValueForm::PeriodList },
    { 19, "Según el rol de la dignidad", "dignidad_rol", true, ValueForm::PeriodList },
    { 20, "Observaciones", "observaciones", false, ValueForm::Text },
    { 21, "Párrafos destacados", "parrafos_destacados", true, ValueForm::Text },
    { 22, "Menciones de otros Tratados/Normas/Sentencias de otros tribunales", "otros_tratados",
        true, ValueForm::Text },
    { 23, "País Demandado", "pais_demandado", false, ValueForm::Text },
    { 24, "Tipo de Sentencia Simplificado", "tipo_sentencia_simplificado", false,
        ValueForm::SemicolonList },
    { 25, "Fórmulas Literales", "formulas_literales", true, ValueForm::SemicolonList },
    { 26, "Etiquetas", "etiquetas", true, ValueForm::PeriodList },
    { 27, "Fórmulas Abreviadas", "formulas_abreviadas", true, ValueForm::PeriodList },
} };

} // namespace schema
