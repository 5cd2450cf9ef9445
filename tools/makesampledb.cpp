// make-sample-db: writes a deterministic demonstration database `basededatos.db`
// (table `principal`, the 28 columns of data/schema.h) of any size.
//
// Every case is invented: captions use obviously generic names ("Caso Familia Ejemplo"),
// and facts, paragraphs and formulas are generic sentences, never quotations. The values
// follow the forms that the case table expects, including the awkward ones that the list
// rules exist for (missing final period, empty values, NULLs, "Perú." beside "Perú").
//
// Output depends only on --rows and --seed: the generator has its own PRNG and range
// reduction, and uses integers only, so every platform writes the same rows.

#include "data/schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Vocabularies
// ---------------------------------------------------------------------------------------

struct Entry {
    const char *text;
    // Every weight must leave the table with a positive sum, because weighted() divides by that
    // sum when it reduces the random draw. In kArticles the field serves twice: pickDistinct()
    // reads it as a share of the total for opinions, while writeArticles() hands it to perMille()
    // for judgments, so there it should stay within 0 to 1000.
    int weight; // relative frequency
};

// clang-format off

constexpr int kFirstYear = 1982;        // first advisory opinion
// planYears() gives the years before this one a weight of zero, so they receive opinions but no
// judgments.
constexpr int kFirstJudgmentYear = 1987; // first contentious judgment
constexpr int kLastYear = 2018;
constexpr int kDefaultRows = 397;
// The share of opinions is this number over kDefaultRows, 25 / 397 or about 6.3 %. printUsage()
// states that percentage as fixed text, so a change to either constant has to be carried over
// there by hand.
constexpr int kDefaultOpinions = 25; // of kDefaultRows; other row counts keep the ratio
constexpr std::uint64_t kDefaultSeed = 20180630;
// The limit also keeps planYears() far from overflow: its largest product is about 10,000,000
// judgments times a weight of 33.
constexpr std::uint64_t kMaxRows = 10'000'000;

// Indexed from zero, so a calendar month m is found at m - 1.
const char *const kMonths[] = {"enero", "febrero", "marzo",     "abril",   "mayo",
                               "junio", "julio",   "agosto",    "septiembre", "octubre",
                               "noviembre", "diciembre"};

// Respondent States; Perú and Guatemala lead, as in the Court's docket.
const Entry kStates[] = {
    {"Argentina", 6}, {"Barbados", 2},  {"Bolivia", 4},    {"Brasil", 4},
    {"Chile", 4},     {"Colombia", 8},  {"Costa Rica", 2}, {"Ecuador", 6},
    {"El Salvador", 4}, {"Guatemala", 10}, {"Haití", 2},   {"Honduras", 5},
    {"México", 4},    {"Nicaragua", 3}, {"Panamá", 3},     {"Paraguay", 4},
    {"Perú", 14},     {"República Dominicana", 3}, {"Surinam", 3},
    {"Trinidad y Tobago", 3}, {"Uruguay", 2}, {"Venezuela", 6},
};
// Must stay byte for byte equal to the entry in kStates, because writeCountry() compares the two
// as text to find the rows that may get a final period.
constexpr std::string_view kPeru = "Perú";

// Who asks for an advisory opinion; "" leaves column 23 empty.
const Entry kRequesters[] = {
    {"Comisión Interamericana", 8}, {"Costa Rica", 4}, {"Uruguay", 2}, {"México", 2},
    {"Colombia", 2}, {"Argentina", 1}, {"Chile", 1}, {"Perú", 1}, {"Venezuela", 1},
    {"Ecuador", 1}, {"Panamá", 1}, {"Paraguay", 1}, {"Guatemala", 1}, {"", 2},
};

// Invented surnames and places for captions.
const char *const kSurnames[] = {
    "Ejemplo",   "Muestra",  "Modelo",     "Prototipo", "Ficticio",    "Supuesto",
    "Ensayo",    "Plantilla", "Maqueta",   "Simulacro", "Borrador",    "Hipotético",
    "Imaginario", "Figurado", "Ilustrativo", "Demostrativo",
};
const char *const kPlaces[] = {
    "Villa Ejemplo", "Puerto Ficticio", "San Modelo",      "Valle Imaginario",
    "Río Muestra",   "Cerro Inventado", "Llano Ejemplar",  "Bahía Supuesta",
    "Monte Hipotético", "Laguna Figurada", "Isla Ilustrativa", "Santa Plantilla",
};

// writeFacts() and writeNotes() put these topics in the middle of a sentence through
// lowerFirstAscii(). That works here because each entry begins with a plain ASCII capital; an
// entry with an accented first letter would keep its capital inside the sentence.
const Entry kPrimaryTopics[] = {
    {"Desaparición forzada de personas", 8}, {"Libertad de expresión", 4},
    {"Garantías judiciales", 9}, {"Derechos de los pueblos indígenas", 4},
    {"Privación arbitraria de la libertad", 6}, {"Tortura y otros tratos crueles", 6},
    {"Ejecuciones extrajudiciales", 6}, {"Derechos de la niñez", 3},
    {"Derecho a la propiedad", 3}, {"Derechos políticos", 2},
    {"Igualdad y no discriminación", 3}, {"Derechos económicos, sociales y culturales", 2},
};

// Secondary topics; two begin with an accented capital, which sorts after every plain letter.
const Entry kSecondaryTopics[] = {
    {"Derecho a la vida", 10}, {"Derecho a la integridad personal", 12},
    {"Libertad personal", 8}, {"Garantías judiciales", 14}, {"Protección judicial", 12},
    {"Derecho al reconocimiento de la personalidad jurídica", 2},
    {"Protección de la honra y de la dignidad", 3},
    {"Libertad de pensamiento y de expresión", 3}, {"Libertad de conciencia y de religión", 1},
    {"Derecho de reunión", 1}, {"Libertad de asociación", 2}, {"Protección a la familia", 3},
    {"Derecho al nombre", 1}, {"Derechos del niño", 3}, {"Derecho a la nacionalidad", 1},
    {"Derecho a la propiedad privada", 3}, {"Derecho de circulación y de residencia", 2},
    {"Derechos políticos", 2}, {"Igualdad ante la ley", 3},
    {"Desarrollo progresivo de los derechos económicos, sociales y culturales", 1},
    {"Plazo razonable", 4}, {"Deber de adoptar disposiciones de derecho interno", 5},
    {"Obligación de respetar los derechos", 6}, {"Principio de legalidad", 2},
    {"Ámbito de aplicación de la Convención", 1},
    {"Órganos de protección del sistema interamericano", 1},
};

// Articles of the American Convention, in the order they are listed, with the per-mille
// chance that a judgment on the merits names each one.
const Entry kArticles[] = {
    {"1", 40},   {"1.1", 850}, {"2", 350},  {"3", 60},   {"4", 380},  {"5", 560},
    {"6", 30},   {"7", 380},   {"8", 820},  {"9", 70},   {"11", 120}, {"12", 25},
    {"13", 110}, {"15", 30},   {"16", 50},  {"17", 90},  {"18", 40},  {"19", 120},
    {"21", 120}, {"22", 70},   {"23", 60},  {"24", 130}, {"25", 800}, {"26", 40},
    {"63", 90},
};

// The order matters: writeArticles() picks by position, 0 to 3, with different odds for rows with
// and without a mention of dignity.
const char *const kInvokedValues[] = {
    "Invocado y tratado", "Invocado pero no tratado", "No invocado y tratado",
    "Ni invocado ni tratado",
};

// Unlike the two tables below, this one has no "cannot be classified" entry, and
// writeClassification() passes false for it. With true, writeCategories() would treat the last
// real category as the one that stands alone.
const char *const kDignitySubject[] = {
    "Dignidad como estatus institucional",
    "Dignidad como nota de las personas humanas",
    "Dignidad como calificativo de otros elementos",
};
// The last entry must remain the unclassifiable one, since writeCategories() finds it by position
// and not by its text. New categories go before it; the same holds for kDignityRole.
const char *const kDignityIndividual[] = {
    "Dignidad como igualdad formal en libertad (autonomía)",
    "Dignidad como valor sustantivo",
    "No se puede clasificar",
};
const char *const kDignityRole[] = {
    "Calificación de un derecho",
    "Derecho a la dignidad",
    "Dignidad como principio",
    "No se puede clasificar",
};
// Contains its own final period, as a one-item period list does. Code that writes it must not pass
// it through appendPeriodList(), which would add a second one.
constexpr const char *kNotApplicable = "No aplica.";

// Literal formulas: invented, generic phrasings (not quotations of any decision).
const Entry kLiteralFormulas[] = {
    {"el respeto a la dignidad inherente al ser humano", 10},
    {"toda persona tiene derecho a ser tratada con dignidad", 6},
    {"la dignidad de la persona como fundamento de los derechos", 4},
    {"condiciones de detención compatibles con la dignidad", 5},
    {"el derecho a una existencia digna", 5},
    {"la dignidad como límite a la actuación estatal", 3},
    {"el trato digno debido a las personas bajo custodia", 4},
    {"la igual dignidad de todas las personas", 3},
    {"la dignidad y la autonomía de la persona", 2},
    {"el proyecto de vida y la dignidad de la víctima", 2},
    {"la dignidad de los familiares de las víctimas", 3},
    {"la protección de la honra y la dignidad", 3},
    {"la dignidad de los pueblos y comunidades", 2},
    {"medidas de reparación que restituyan la dignidad", 3},
    {"la dignidad humana como valor superior", 2},
};

const Entry kLabels[] = {
    {"Privación de libertad", 10}, {"Pueblos indígenas", 5}, {"Niñas, niños y adolescentes", 5},
    {"Mujeres", 4}, {"Personas migrantes", 3}, {"Personas con discapacidad", 2},
    {"Conflicto armado", 5}, {"Defensores de derechos humanos", 3}, {"Periodistas", 2},
    {"Pobreza", 3}, {"Salud", 3}, {"Trabajo", 2}, {"Desplazamiento forzado", 3},
};

// Abbreviated formulas. Some are prefixes of others on purpose ("Vida digna" and
// "Vida digna de los reclusos"): substring counting in charts and tables must cope.
const Entry kAbbreviatedFormulas[] = {
    {"Dignidad inherente", 14}, {"Dignidad inherente al ser humano", 10}, {"Trato digno", 10},
    {"Trato digno a los detenidos", 6}, {"Vida digna", 10}, {"Vida digna de los reclusos", 4},
    {"Existencia digna", 6}, {"Condiciones dignas de detención", 6}, {"Dignidad personal", 6},
    {"Dignidad humana", 9}, {"Dignidad humana como fundamento", 4},
    {"Respeto a la dignidad", 8}, {"Respeto a la dignidad de las víctimas", 4},
    {"Igual dignidad", 4}, {"Dignidad y autonomía", 3}, {"Dignidad y proyecto de vida", 3},
    {"Dignidad de los familiares", 3}, {"Honra y dignidad", 5}, {"Dignidad colectiva", 3},
    {"Dignidad de los pueblos indígenas", 3}, {"Muerte digna", 2}, {"Vivienda digna", 2},
    {"Trabajo digno", 2}, {"Salario digno", 2}, {"Retorno digno", 2}, {"Sepultura digna", 2},
    {"Dignidad del niño", 3}, {"Dignidad de la mujer", 3}, {"Dignidad como límite", 3},
    {"Dignidad como valor", 3}, {"Restitución de la dignidad", 3},
    {"Afectación de la dignidad", 4}, {"Ofensa a la dignidad", 2},
    {"Atentado contra la dignidad", 2}, {"Menoscabo de la dignidad", 3},
};

// Generic sentence parts for the free-text columns.
const char *const kFactEvents[] = {
    "la detención arbitraria de varias personas",
    "la desaparición de un dirigente comunitario",
    "el desalojo forzoso de una comunidad rural",
    "la falta de investigación de una muerte violenta",
    "restricciones a la difusión de información de interés público",
    "la destitución de un grupo de jueces",
    "las condiciones de un centro penitenciario",
    "la falta de atención médica a una persona privada de libertad",
    "el despojo de tierras de una comunidad indígena",
    "la expulsión colectiva de personas migrantes",
    "la exclusión de candidatos de un proceso electoral",
    "el trabajo forzoso en una hacienda",
};
const char *const kFactFollowUps[] = {
    "Las víctimas no contaron con un recurso judicial efectivo.",
    "La investigación interna se prolongó durante años sin resultados.",
    "Los familiares denunciaron los hechos ante las autoridades locales.",
    "El Estado reconoció parcialmente su responsabilidad internacional.",
    "La Comisión Interamericana sometió el caso a la Corte.",
};
const char *const kSubjects[] = {
    "las víctimas", "las personas privadas de libertad", "los familiares",
    "los miembros de la comunidad", "las niñas y los niños", "las personas migrantes",
};
const char *const kDissentReasons[] = {
    "exigía una reparación más amplia",
    "debió analizarse como un derecho autónomo",
    "no justificaba la conclusión de la mayoría",
    "requería considerar el contexto de las víctimas",
};
const char *const kWeighedAgainst[] = {
    "la seguridad pública", "el interés general", "la libertad de expresión",
    "el orden público", "el derecho de propiedad",
};
const char *const kRemarks[] = {
    "Codificación revisada por un segundo investigador.",
    "Fórmulas pendientes de verificación.",
    "Decisión vinculada con otra sentencia del mismo caso.",
    "Sin observaciones adicionales.",
};
const char *const kOtherInstruments[] = {
    "Declaración Universal de Derechos Humanos",
    "Pacto Internacional de Derechos Civiles y Políticos",
    "Convenio Europeo de Derechos Humanos",
    "Tribunal Europeo de Derechos Humanos",
    "Convención contra la Tortura",
    "Convención sobre los Derechos del Niño",
    "Convenio 169 de la OIT",
    "Declaración Americana de los Derechos y Deberes del Hombre",
    "Comité de Derechos Humanos de las Naciones Unidas",
};

// Per-mille frequencies of the awkward forms. Low, but every one occurs at 397 rows.
constexpr int kPmMissingFinalPeriod = 30; // period list without its final "."
// Shares one draw with kPmMissingFinalPeriod in appendPeriodList(): results 0 to 29 drop the final
// period, 30 to 37 write ". ", and 38 to 999 write the usual ".". The two forms therefore never
// meet in one list.
constexpr int kPmTrailingPeriodSpace = 8; // period list ending in ". " (empty last item)
constexpr int kPmDoubleSpace = 5;         // ".  " between two items
constexpr int kPmEmptyList = 10;          // empty period list
constexpr int kPmPeruWithPeriod = 150;    // of the Perú rows: "Perú."
constexpr int kPmSemicolonSpace = 40;     // "; " in column 24
constexpr int kPmTrailingSemicolon = 20;  // ";" at the end of column 24 or 25
// In each column this takes the range just after another form of the same draw: 40 to 49 in column
// 24, after kPmSemicolonSpace, and 8 to 17 in column 25, after kPmOnlySemicolon.
constexpr int kPmDoubleSemicolon = 10;    // ";;" in column 24 or 25
constexpr int kPmOnlySemicolon = 8;       // column 25 is just ";"
// Applied only after the column has turned out to have no text, so the share of NULLs among all
// rows is lower than 5 %.
constexpr int kPmNull = 50;               // NULL in columns 13, 20 and 22 when empty

// clang-format on

// ---------------------------------------------------------------------------------------
// Random numbers: xoshiro256** seeded by splitmix64, with our own range reduction so
// that every standard library produces the same sequence.
// ---------------------------------------------------------------------------------------

class Rng {
public:
    // The seed is a by-value copy that splitmix64() advances on each call, so the four words come
    // from four different states. Because splitmix64 maps different states to different outputs,
    // at most one word can be zero. That matters because xoshiro would return nothing but zeros
    // from an all-zero state.
    explicit Rng(std::uint64_t seed)
    {
        for (auto &word : s_)
            word = splitmix64(seed);
    }

    std::uint64_t next()
    {
        // The result is taken from the state before it is updated. The order of the steps below is
        // part of the algorithm too: each XOR uses words already changed by the ones before it,
        // and swapping two of them gives another sequence and so another database.
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        // Saved now because s_[1] is overwritten before the shifted value is needed.
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, n), n > 0, by rejection of the biased low range.
    std::uint64_t below(std::uint64_t n)
    {
        // In unsigned arithmetic this is 2^64 mod n. For n = 1000 it is 616, so raw values 0 to
        // 615 are thrown away and the number of values left is an exact multiple of 1000, which
        // gives each remainder the same chance. A rejected value costs another call of next(), so
        // the number of calls per draw is not fixed.
        const std::uint64_t threshold = (0 - n) % n;
        for (;;) {
            const std::uint64_t r = next();
            if (r >= threshold)
                return r % n;
        }
    }
    // Needs n > 0. Zero would divide by zero in the 64-bit overload, and a negative n would turn
    // into a huge unsigned bound whose result no longer fits an int.
    int below(int n) { return static_cast<int>(below(static_cast<std::uint64_t>(n))); }
    // Needs lo <= hi. between(2, 15) is 2 + below(14), which gives 2 to 15.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); } // inclusive
    // Uses up a draw even when p is 0 or 1000 and the answer is certain. Adding or dropping a call
    // therefore shifts all the random values that follow it.
    bool perMille(int p) { return below(1000) < p; }

    // Uniform choice from a fixed array. The result refers to the table's own element, so nothing
    // is copied and two picks from one table can be compared by address.
    template <typename T, std::size_t N> const T &pick(const T (&items)[N])
    {
        return items[below(static_cast<int>(N))];
    }

    // Index of an entry drawn by weight.
    template <std::size_t N> int weighted(const Entry (&table)[N])
    {
        // Draws r below the sum of the weights and walks the table, subtracting each weight until
        // r turns negative. In kRequesters the sum is 28; r = 9 becomes 1 after the first weight
        // of 8 and -3 after the second of 4, so index 1 is returned. An entry of weight 0 can
        // never be the one that turns r negative.
        int total = 0;
        for (const Entry &e : table)
            total += e.weight;
        int r = below(total);
        for (std::size_t i = 0; i < N; ++i) {
            r -= table[i].weight;
            if (r < 0)
                return static_cast<int>(i);
        }
        // Since r starts below the sum, the loop has already returned by its last entry; this line
        // only gives the function a value on its formal last path.
        return static_cast<int>(N - 1);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    // Advances the caller's state and returns a mixed copy of it, so repeated calls on one
    // variable yield a sequence.
    static std::uint64_t splitmix64(std::uint64_t &state)
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::array<std::uint64_t, 4> s_ {};
};

// Up to 8 distinct indexes into a table, in the order drawn.
struct Picks {
    // Only the first count elements mean anything. The rest hold 0, which is also a valid index,
    // so readers have to stop at count; otherwise entry 0 would seem to be picked already.
    std::array<int, 8> index {};
    int count = 0;
    bool contains(int i) const
    {
        return std::find(index.begin(), index.begin() + count, i) != index.begin() + count;
    }
};

// Draws by weight and throws away repeats until enough distinct indexes are found, so a heavy
// entry tends to come early and the number of random draws varies. The table needs at least as
// many entries of positive weight as are asked for, or the loop would not end.
template <std::size_t N> Picks pickDistinct(Rng &rng, const Entry (&table)[N], int count)
{
    Picks p;
    // Limits the request to the size of the table and to the capacity of Picks. Without this the
    // loop could wait for an entry that does not exist or write past the array.
    count = std::min<int>(count, std::min<int>(N, 8));
    while (p.count < count) {
        const int i = rng.weighted(table);
        if (!p.contains(i))
            p.index[p.count++] = i;
    }
    return p;
}

// ---------------------------------------------------------------------------------------
// Calendar (proleptic Gregorian, UTC), after H. Hinnant's days_from_civil.
// ---------------------------------------------------------------------------------------

std::int64_t daysFromCivil(int y, int m, int d)
{
    // Counts years from 1 March, so January and February belong to the year before. The leap day
    // then falls at the very end of a year and does not shift the months in the formula below.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // Day of the year counted from 1 March = 0. For 1 January the month number is 10, and (153 *
    // 10 + 2) / 5 gives 306 days before it.
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years, and 719468 moves the origin from 1
    // March of year 0 to 1 January 1970. For 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080, so 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// month runs from 1 to 12 and day from 1 to 31; appendSpanishDate() relies on this range when it
// indexes kMonths.
struct CivilDate {
    int year, month, day;
};

// Exact inverse of daysFromCivil(), with the same years that begin in March. Day 0 gives era 4,
// doe 135080, yoe 369, doy 306 and mp 10, which is January; the last line then adds one to 1969
// and returns 1970-01-01.
CivilDate civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    // Removes the leap days already passed before dividing by 365. Without the corrections the
    // last days of a long cycle would be counted into the next year.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return { static_cast<int>(yoe + era * 400) + (m <= 2), m, d };
}

// ---------------------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------------------

void appendInt(std::string &out, std::uint64_t n)
{
    // A 64-bit value has at most 20 digits, so the text and its terminating zero fit.
    char buf[24];
    const int len = std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(n));
    out.append(buf, static_cast<std::size_t>(len));
}

// Items joined by ". " with a final "." — or, at low frequency, one of the awkward forms
// the period-list rule handles.
void appendPeriodList(Rng &rng, std::string &out, const char *const *items, int n)
{
    // The double space is drawn once per list and only when there is a gap to put it in. It goes
    // between the first and second items; later gaps keep the single space.
    const bool doubleSpace = n > 1 && rng.perMille(kPmDoubleSpace);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out += doubleSpace && i == 1 ? ".  " : ". ";
        out += items[i];
    }
    // An empty list writes nothing, not even a period, and makes no draw for the final form.
    if (n == 0)
        return;
    const int form = rng.below(1000);
    if (form < kPmMissingFinalPeriod)
        return;
    out += form < kPmMissingFinalPeriod + kPmTrailingPeriodSpace ? ". " : ".";
}

// Turns the picked indexes into texts in the order drawn and passes them to the overload above.
// Picks holds at most 8 indexes, which is the size of the array here.
void appendPeriodList(Rng &rng, std::string &out, const Entry *table, const Picks &p)
{
    std::array<const char *, 8> items {};
    for (int i = 0; i < p.count; ++i)
        items[i] = table[p.index[i]].text;
    appendPeriodList(rng, out, items.data(), p.count);
}

// Lowers the single byte at offset from, if it is an ASCII capital: "Tortura" becomes "tortura".
// An accented capital in UTF-8 begins with a byte outside A to Z and is left as it is, which
// avoids breaking a multi-byte character. An offset at the end of the string does nothing.
void lowerFirstAscii(std::string &s, std::size_t from)
{
    if (from < s.size() && s[from] >= 'A' && s[from] <= 'Z')
        s[from] = static_cast<char>(s[from] - 'A' + 'a');
}

// ---------------------------------------------------------------------------------------
// Kinds of decision, and cases that come back for a later judgment
// ---------------------------------------------------------------------------------------

enum class Kind {
    PrelimMeritsReparations,
    PrelimSingularMeritsReparations, // "Excepción Preliminar" in the singular, as coders wrote it
    MeritsReparations,
    Merits,
    Preliminary,
    Reparations,
    Interpretation,
    Compliance,
    AdvisoryOpinion,
};

struct KindInfo {
    const char *full; // column 5, and the caption
    const char *simplified; // column 24
};

// Column 24 merges what column 5 keeps apart: the singular and the plural form of the preliminary
// objections have different full texts but the same simplified list.
KindInfo kindInfo(Kind k)
{
    switch (k) {
    case Kind::PrelimMeritsReparations:
        return { "Excepciones Preliminares, Fondo, Reparaciones y Costas",
            "Excepciones Preliminares;Fondo;Reparaciones y Costas" };
    case Kind::PrelimSingularMeritsReparations:
        return { "Excepción Preliminar, Fondo, Reparaciones y Costas",
            "Excepciones Preliminares;Fondo;Reparaciones y Costas" };
    case Kind::MeritsReparations:
        return { "Fondo, Reparaciones y Costas", "Fondo;Reparaciones y Costas" };
    case Kind::Merits:
        return { "Fondo", "Fondo" };
    case Kind::Preliminary:
        return { "Excepciones Preliminares", "Excepciones Preliminares" };
    case Kind::Reparations:
        return { "Reparaciones y Costas", "Reparaciones y Costas" };
    case Kind::Interpretation:
        // The full text is only a prefix and ends in a space on purpose. appendKindText() adds the
        // kind of the judgment being interpreted, as in "Interpretación de la Sentencia de Fondo,
        // Reparaciones y Costas".
        return { "Interpretación de la Sentencia de ", "Interpretación" };
    case Kind::Compliance:
        return { "Cumplimiento de Sentencia", "Cumplimiento de Sentencia" };
    case Kind::AdvisoryOpinion:
        break;
    }
    return { "Opinión Consultiva", "Opinión Consultiva" };
}

bool decidesMerits(Kind k)
{
    return k == Kind::PrelimMeritsReparations || k == Kind::PrelimSingularMeritsReparations
        || k == Kind::MeritsReparations || k == Kind::Merits;
}

// A case whose next judgment may still come (bounded ring, so memory stays flat).
struct OpenCase {
    std::string name;
    int state = 0;
    int topic = 0;
    Kind last = Kind::Merits;
    bool open = false;
};

constexpr std::size_t kOpenCases = 48;
// Tested only after a randomly chosen place in the ring turns out to hold an open case, so the
// share of continuing judgments in the output is lower than 22 %, above all in the first years
// while the ring fills.
constexpr int kPmFollowUp = 220; // judgments that continue an earlier case

// The judgment that follows `last` in the same case; false if the case is finished.
bool nextKind(Rng &rng, Kind last, Kind &next)
{
    // A case moves from preliminary objections to the merits, from a judgment on the merits alone
    // to reparations, and from any judgment that includes reparations to an interpretation or a
    // compliance decision, which end it. When the answer is false, next is left unset and must not
    // be read.
    switch (last) {
    case Kind::Preliminary:
        next = rng.perMille(750) ? Kind::MeritsReparations : Kind::Merits;
        return true;
    case Kind::Merits:
        next = Kind::Reparations;
        return true;
    case Kind::PrelimMeritsReparations:
    case Kind::PrelimSingularMeritsReparations:
    case Kind::MeritsReparations:
    case Kind::Reparations:
        next = rng.perMille(800) ? Kind::Interpretation : Kind::Compliance;
        return true;
    default:
        return false;
    }
}

Kind freshKind(Rng &rng)
{
    // One draw is cut into rising limits, so each share is the difference from the limit before:
    // 42 %, 2 %, 34 %, 11 % and 11 %. A draw of 430 gives the singular form. Reparations,
    // interpretation and compliance are absent because they need an earlier judgment.
    const int r = rng.below(1000);
    if (r < 420)
        return Kind::PrelimMeritsReparations;
    if (r < 440)
        return Kind::PrelimSingularMeritsReparations;
    if (r < 780)
        return Kind::MeritsReparations;
    if (r < 890)
        return Kind::Merits;
    return Kind::Preliminary;
}

// ---------------------------------------------------------------------------------------
// One row
// ---------------------------------------------------------------------------------------

struct Row {
    // Indexed by column number. The Date and Year columns are not read from here:
    // Database::insert() takes them from fecha and year.
    std::array<std::string, schema::kColumnCount> text;
    // Where this is true, insert() binds NULL whatever the text holds. That keeps NULL distinct
    // from an empty text, which is also a wanted value.
    std::array<bool, schema::kColumnCount> null {};
    std::int64_t fecha = 0; // column 2
    int year = 0; // column 6

    void clear()
    {
        // Needed before each row, since the writers append to some columns and leave others alone,
        // and text from the previous decision would show through. fecha and year are not reset
        // because writeIdentity() sets both in every row.
        for (auto &t : text)
            t.clear();
        null.fill(false);
    }
};

// What is fixed before a row's columns are written.
struct CaseFrame {
    bool opinion = false;
    std::uint64_t number = 0; // C-n or OC-n
    CivilDate date {};
    Kind kind = Kind::Merits;
    // The kind that came before this judgment in the same case; appendKindText() reads it only for
    // an interpretation.
    Kind interpreted = Kind::Merits; // for Kind::Interpretation
    std::string name; // caption name, judgments only
    int state = 0; // kStates index, judgments only
    int requester = 0; // kRequesters index, opinions only
    int topic = 0; // kPrimaryTopics index
    bool mention = false; // column 11
    // Counts taken before this decision got its own number, so a citation drawn from them can only
    // point to an earlier one.
    std::uint64_t earlierJudgments = 0, earlierOpinions = 0;
};

void makeCaseName(Rng &rng, std::string &out)
{
    out.clear();
    // Two of the six results share the first form, which makes it twice as likely as each other
    // form. The surnames are drawn independently, so one may appear twice in a name.
    switch (rng.below(6)) {
    case 0:
    case 1:
        out += rng.pick(kSurnames);
        out += ' ';
        out += rng.pick(kSurnames);
        if (rng.perMille(500))
            out += " y otros";
        break;
    case 2:
        out += "Familia ";
        out += rng.pick(kSurnames);
        break;
    case 3:
        out += "Comunidad Demostración de ";
        out += rng.pick(kPlaces);
        break;
    case 4:
        out += "Trabajadores de ";
        out += rng.pick(kPlaces);
        break;
    default:
        out += "Pobladores de ";
        out += rng.pick(kPlaces);
        break;
    }
}

// Writes the day without a leading zero, as in "7 de marzo de 2004".
void appendSpanishDate(std::string &out, const CivilDate &d)
{
    appendInt(out, static_cast<std::uint64_t>(d.day));
    out += " de ";
    out += kMonths[d.month - 1];
    out += " de ";
    appendInt(out, static_cast<std::uint64_t>(d.year));
}

void appendKindText(std::string &out, const CaseFrame &c)
{
    out += kindInfo(c.kind).full;
    if (c.kind == Kind::Interpretation)
        out += kindInfo(c.interpreted).full;
}

// Columns 0, 1, 2, 5, 6 and 24: identity, caption, date and kind.
void writeIdentity(Rng &rng, const CaseFrame &c, Row &row)
{
    // Starts with the identity that later rows can cite as "C-n" or "OC-n". The caption is built
    // by appending, so it depends on Row::clear() having emptied the column.
    std::string &id = row.text[schema::col::ID];
    id = c.opinion ? "OC-" : "C-";
    appendInt(id, c.number);

    std::string &cap = row.text[schema::col::Caratula];
    if (c.opinion) {
        cap += "Opinión Consultiva OC-";
        appendInt(cap, c.number);
        // Two digits with a leading zero, so 1982 gives "/82" and 2005 gives "/05".
        char yy[8];
        std::snprintf(yy, sizeof yy, "/%02d", c.date.year % 100);
        cap += yy;
        cap += " de ";
        appendSpanishDate(cap, c.date);
        // An empty requester leaves the caption without the "solicitada por" part, in step with
        // the empty column 23 that writeCountry() writes for the same row.
        const std::string_view who = kRequesters[c.requester].text;
        if (who == "Comisión Interamericana")
            cap += " solicitada por la Comisión Interamericana de Derechos Humanos";
        else if (!who.empty())
            cap.append(" solicitada por ").append(who);
    } else {
        cap.append("Caso ").append(c.name).append(" Vs. ").append(kStates[c.state].text);
        cap += ". ";
        appendKindText(cap, c);
        cap += ". Sentencia de ";
        appendSpanishDate(cap, c.date);
    }

    // Noon UTC: the shown day is the caption's day in every time zone from UTC-11 to UTC+11.
    row.fecha = daysFromCivil(c.date.year, c.date.month, c.date.day) * 86400 + 12 * 3600;
    row.year = c.date.year;

    appendKindText(row.text[schema::col::TipoSentencia], c);

    std::string &simple = row.text[schema::col::TipoSentenciaSimplificado];
    simple = kindInfo(c.kind).simplified;
    // Only kinds with several parts contain a semicolon and so draw one of the awkward separators.
    if (simple.find(';') != std::string::npos) {
        const int form = rng.below(1000);
        if (form < kPmSemicolonSpace) {
            // Inserts a space after every semicolon. The search goes on from p + 2, past both the
            // semicolon and the new space: in "Fondo;Reparaciones y Costas" the semicolon is at 5,
            // the space goes in at 6 and the search resumes at 7.
            for (std::size_t p = simple.find(';'); p != std::string::npos;
                 p = simple.find(';', p + 2))
                simple.insert(p + 1, " ");
        } else if (form < kPmSemicolonSpace + kPmDoubleSemicolon) {
            // Doubles the first semicolon only, so a list of three parts has one empty item and
            // not two.
            simple.insert(simple.find(';'), ";");
        }
    }
    // A separate draw that also applies to kinds of a single part, so "Fondo;" can occur.
    if (rng.perMille(kPmTrailingSemicolon))
        simple += ';';
}

// Columns 3 and 4: facts and primary topic.
void writeFacts(Rng &rng, const CaseFrame &c, Row &row)
{
    row.text[schema::col::TemaPrincipal] = kPrimaryTopics[c.topic].text;

    std::string &facts = row.text[schema::col::Hechos];
    if (c.opinion) {
        facts = "La consulta plantea preguntas sobre ";
        // Remembers where the topic begins, so that its first letter can be lowered after it has
        // been appended.
        const std::size_t at = facts.size();
        facts += kPrimaryTopics[c.topic].text;
        lowerFirstAscii(facts, at);
        facts += " en el marco de la Convención Americana.";
        if (rng.perMille(600))
            facts += " La Corte examina las obligaciones generales de los Estados.";
        return;
    }
    switch (c.kind) { // later judgments of a case refer back to it
    case Kind::Interpretation:
        facts = "La Corte resuelve una solicitud de interpretación de su sentencia anterior en "
                "este caso.";
        return;
    case Kind::Compliance:
        facts = "La Corte supervisa el cumplimiento de su sentencia anterior en este caso.";
        return;
    case Kind::Reparations:
        facts = "La Corte fija las reparaciones después de su sentencia de fondo en este caso.";
        return;
    default:
        break;
    }
    facts = "Los hechos se refieren a ";
    facts += rng.pick(kFactEvents);
    facts += " en ";
    facts += rng.pick(kPlaces);
    facts += ", ocurridos en ";
    // Places the events 2 to 15 years before the decision; a judgment of 1987 names a year from
    // 1972 to 1985.
    appendInt(facts, static_cast<std::uint64_t>(c.date.year - rng.between(2, 15)));
    facts += '.';
    if (rng.perMille(600)) {
        facts += ' ';
        facts += rng.pick(kFactFollowUps);
    }
}

// Column 7: secondary topics; one row (chosen by the caller) holds NULL.
void writeSecondaryTopics(Rng &rng, Row &row, bool nullHere)
{
    // The topics are picked before the NULL row is handled, so that row spends these draws as
    // well. The empty list further down is an empty text, not NULL.
    const int n = rng.between(1, 4);
    const Picks p = pickDistinct(rng, kSecondaryTopics, n);
    if (nullHere) {
        row.null[schema::col::TemaSecundario] = true;
        return;
    }
    if (rng.perMille(kPmEmptyList))
        return;
    appendPeriodList(rng, row.text[schema::col::TemaSecundario], kSecondaryTopics, p);
}

// Columns 8, 9 and 10: articles interpreted, violated, and 5.2/6.2/11.1 invoked.
void writeArticles(Rng &rng, const CaseFrame &c, Row &row)
{
    constexpr int n = static_cast<int>(std::size(kArticles));
    std::array<bool, n> interpreted {};
    std::array<bool, n> violated {};

    const bool merits = decidesMerits(c.kind);
    // About 1.5 % of judgments, whatever their kind, get exactly these two articles in both
    // columns.
    if (!c.opinion && rng.perMille(15)) {
        // "15, 25" without "5": the article filter must not match "5" inside "15" or "25".
        for (int i = 0; i < n; ++i)
            interpreted[i] = violated[i] = std::strcmp(kArticles[i].text, "15") == 0
                || std::strcmp(kArticles[i].text, "25") == 0;
    } else if (c.opinion) {
        // An opinion interprets one to three articles and finds no violation, so its column 9
        // stays empty.
        const Picks p = pickDistinct(rng, kArticles, rng.between(1, 3));
        for (int i = 0; i < p.count; ++i)
            interpreted[p.index[i]] = true;
    } else if (merits || rng.perMille(500)) {
        // Each article has its own draw here, so the length of the list varies and it may even be
        // empty. Judgments that do not decide the merits reach this step only half of the time;
        // the others leave columns 8 and 9 empty.
        for (int i = 0; i < n; ++i)
            interpreted[i] = rng.perMille(kArticles[i].weight);
        // The violated articles are a subset of the interpreted ones, each kept with a chance of
        // 75 %. An article that was not interpreted makes no draw.
        if (merits && !rng.perMille(50)) // a few merits judgments find no violation
            for (int i = 0; i < n; ++i)
                violated[i] = interpreted[i] && rng.perMille(750);
    }

    // Walks the table and not the order of the picks, so articles come out in the order of
    // kArticles, as in "1.1, 5, 25". The target must be empty at the start, because its emptiness
    // decides whether a comma is needed.
    auto join = [&](const std::array<bool, n> &set, std::string &out) {
        for (int i = 0; i < n; ++i)
            if (set[i]) {
                if (!out.empty())
                    out += ", ";
                out += kArticles[i].text;
            }
    };
    join(interpreted, row.text[schema::col::ArtsInterpretados]);
    join(violated, row.text[schema::col::ArtsViolados]);

    // One draw is cut differently by mention. With a mention the four values get 45, 15, 25 and 15
    // %; without one they get 10, 25, 5 and 60 %.
    const int r = rng.below(100);
    const char *invoked;
    if (c.mention)
        invoked = kInvokedValues[r < 45 ? 0 : r < 60 ? 1 : r < 85 ? 2 : 3];
    else
        invoked = kInvokedValues[r < 10 ? 0 : r < 35 ? 1 : r < 40 ? 2 : 3];
    row.text[schema::col::ArtsInvocados] = invoked;
}

// Columns 11 to 16: mention of dignity, dissent, citations, weighing.
void writeMentionAndDissent(Rng &rng, const CaseFrame &c, Row &row)
{
    row.text[schema::col::MencionesDignidad] = c.mention ? "Sí" : "No";

    // A relevant dissent is possible in a row without a mention, but much rarer: 2 % against 15 %.
    const bool dissent = rng.perMille(c.mention ? 150 : 20);
    row.text[schema::col::DisidenciaRelevante] = dissent ? "Sí" : "No";
    if (dissent) {
        std::string &s = row.text[schema::col::ResumenDisidencia];
        s = "El voto disidente sostiene que la dignidad de ";
        s += rng.pick(kSubjects);
        s += ' ';
        s += rng.pick(kDissentReasons);
        s += '.';
    } else if (rng.perMille(kPmNull)) {
        row.null[schema::col::ResumenDisidencia] = true;
    }

    const std::uint64_t earlier = c.earlierJudgments + c.earlierOpinions;
    // The test for earlier > 0 must come before the citations are drawn, because below(0) would
    // divide by zero. The first decision therefore cites nothing.
    const bool cites = c.mention && earlier > 0 && rng.perMille(550);
    row.text[schema::col::CitaFallos] = cites ? "Sí" : "No";
    if (cites) {
        // Earlier decisions of this same sample, so the references resolve.
        std::string &s = row.text[schema::col::SentenciasCitadas];
        const int k = rng.between(1, 3);
        for (int i = 0; i < k; ++i) {
            if (i > 0)
                s += ", ";
            // One number covers both series, judgments first. With 10 earlier judgments and 3
            // earlier opinions, 9 gives C-10, 10 gives OC-1 and 12 gives OC-3. The draws are
            // independent, so a decision may be cited twice in one list.
            const std::uint64_t r = rng.below(earlier);
            if (r < c.earlierJudgments) {
                s += "C-";
                appendInt(s, r + 1);
            } else {
                s += "OC-";
                appendInt(s, r - c.earlierJudgments + 1);
            }
        }
    }

    if (c.mention && rng.perMille(300)) {
        std::string &s = row.text[schema::col::DignidadPonderacion];
        s = "La dignidad se pondera frente a ";
        s += rng.pick(kWeighedAgainst);
        s += '.';
    }
}

// Columns 17, 18 and 19: classification of the mention.
template <std::size_t N>
void writeCategories(Rng &rng, bool mention, const char *const (&cats)[N], bool hasUnclassifiable,
    const char *whenAbsent, std::string &out)
{
    // Rows without a mention get a fixed value and make no draw: empty in column 17, "No aplica."
    // in columns 18 and 19.
    if (!mention) {
        out = whenAbsent;
        return;
    }
    std::array<const char *, 2> items {};
    int n = 1;
    if (hasUnclassifiable && rng.perMille(100)) {
        items[0] = cats[N - 1]; // "No se puede clasificar" stands alone
    } else {
        // Leaves the unclassifiable entry out of the normal choice, so it is never joined with
        // another category.
        const int usable = static_cast<int>(hasUnclassifiable ? N - 1 : N);
        items[0] = cats[rng.below(usable)];
        if (rng.perMille(250)) {
            items[1] = cats[rng.below(usable)];
            // A second draw equal to the first counts as one item, which keeps a category from
            // being listed twice.
            n = items[1] == items[0] ? 1 : 2;
        }
    }
    appendPeriodList(rng, out, items.data(), n);
}

void writeClassification(Rng &rng, const CaseFrame &c, Row &row)
{
    writeCategories(
        rng, c.mention, kDignitySubject, false, "", row.text[schema::col::DignidadSujeto]);
    writeCategories(rng, c.mention, kDignityIndividual, true, kNotApplicable,
        row.text[schema::col::DignidadIndividuo]);
    writeCategories(
        rng, c.mention, kDignityRole, true, kNotApplicable, row.text[schema::col::DignidadRol]);
}

// Columns 20, 21 and 22: remarks, highlighted paragraphs, other instruments.
void writeNotes(Rng &rng, const CaseFrame &c, Row &row)
{
    if (rng.perMille(250))
        row.text[schema::col::Observaciones] = rng.pick(kRemarks);
    else if (rng.perMille(kPmNull))
        row.null[schema::col::Observaciones] = true;

    if (c.mention) {
        // Placeholder paragraphs, marked as such; two are separated by a line feed.
        std::string &s = row.text[schema::col::ParrafosDestacados];
        const int paragraphs = rng.perMille(300) ? 2 : 1;
        // The second paragraph adds at least 1 to this number, so the paragraphs of a row appear
        // in rising order.
        int number = rng.between(20, 120);
        for (int i = 0; i < paragraphs; ++i) {
            if (i > 0)
                s += '\n';
            s += "Párr. ";
            appendInt(s, static_cast<std::uint64_t>(number));
            s += " (texto ilustrativo): la Corte vincula la dignidad de ";
            s += rng.pick(kSubjects);
            s += " con ";
            const std::size_t at = s.size();
            s += kPrimaryTopics[c.topic].text;
            lowerFirstAscii(s, at);
            s += '.';
            number += rng.between(1, 40);
        }
    }

    if (c.mention && rng.perMille(450)) {
        std::string &s = row.text[schema::col::OtrosTratados];
        const int k = rng.between(1, 2);
        const char *first = rng.pick(kOtherInstruments);
        s = first;
        if (k == 2) {
            const char *second = rng.pick(kOtherInstruments);
            // Comparing the pointers is enough, because both come from elements of the same table.
            // When they are equal only one instrument is written.
            if (second != first)
                s.append("; ").append(second);
        }
    } else if (rng.perMille(kPmNull)) {
        row.null[schema::col::OtrosTratados] = true;
    }
}

// Column 23: respondent State (or requester of an opinion).
void writeCountry(Rng &rng, const CaseFrame &c, Row &row)
{
    std::string &s = row.text[schema::col::Pais];
    // An opinion returns before the final period is considered, so "Perú" as a requester stays
    // plain; the variant belongs to respondent States alone.
    if (c.opinion) {
        s = kRequesters[c.requester].text;
        return;
    }
    s = kStates[c.state].text;
    if (s == kPeru && rng.perMille(kPmPeruWithPeriod))
        s += '.';
}

// Columns 25, 26 and 27: literal formulas, labels, abbreviated formulas.
void writeFormulas(Rng &rng, const CaseFrame &c, Row &row)
{
    std::string &literal = row.text[schema::col::FormulasLiterales];
    std::string &labels = row.text[schema::col::Etiquetas];
    std::string &abbreviated = row.text[schema::col::FormulasAbreviadas];

    // Without a mention the literal formulas stay empty, while the other two columns say that they
    // do not apply, with a few rows empty or without the final period.
    if (!c.mention) {
        labels = rng.perMille(kPmEmptyList) ? "" : kNotApplicable;
        abbreviated = rng.perMille(kPmMissingFinalPeriod) ? "No aplica" : kNotApplicable;
        return;
    }

    // A single draw for the whole column: 0 to 7 writes just ";", 8 to 17 joins the items with
    // ";;", and the rest use ";". The doubled form shows only when two or more formulas are
    // picked.
    const int form = rng.below(1000);
    if (form < kPmOnlySemicolon) {
        literal = ";";
    } else {
        const Picks p = pickDistinct(rng, kLiteralFormulas, rng.between(1, 3));
        for (int i = 0; i < p.count; ++i) {
            if (i > 0)
                literal += form < kPmOnlySemicolon + kPmDoubleSemicolon ? ";;" : ";";
            literal += kLiteralFormulas[p.index[i]].text;
            // Drawn for each formula: 10 % end in "." and 1 % in ". ", whatever the separator that
            // follows.
            const int end = rng.below(1000);
            if (end < 100)
                literal += '.'; // dropped by the semicolon-list rule
            else if (end < 110)
                literal += ". "; // kept: the period is not last
        }
        if (rng.perMille(kPmTrailingSemicolon))
            literal += ';';
    }

    // In the calls below only one argument uses the generator, so the order in which a compiler
    // evaluates the arguments cannot change the output.
    if (rng.perMille(kPmEmptyList))
        labels.clear();
    else
        appendPeriodList(rng, labels, kLabels, pickDistinct(rng, kLabels, rng.between(1, 2)));

    appendPeriodList(rng, abbreviated, kAbbreviatedFormulas,
        pickDistinct(rng, kAbbreviatedFormulas, rng.between(1, 4)));
}

// ---------------------------------------------------------------------------------------
// The corpus plan: how many decisions of each kind fall in each year
// ---------------------------------------------------------------------------------------

constexpr int kYears = kLastYear - kFirstYear + 1;

// Index 0 is kFirstYear, so planDays() reads a year at year - kFirstYear.
struct YearPlan {
    std::array<std::uint64_t, kYears> judgments {};
    std::array<std::uint64_t, kYears> opinions {};
};

// Judgments rise from a few a year in 1987 to twenty-odd in 2018; the counts are shared out
// by largest remainder, so they always add up. Opinions are spread evenly from 1982 to 2018.
YearPlan planYears(std::uint64_t rows)
{
    YearPlan plan;
    // Adding half the divisor rounds to the nearest whole number. 397 rows give 25 opinions and
    // 1000 give 63; 7 rows give none and 8 give one. The judgments are what is left, so the two
    // always sum to rows.
    const std::uint64_t opinions = (rows * kDefaultOpinions + kDefaultRows / 2) / kDefaultRows;
    const std::uint64_t judgments = rows - opinions;

    std::array<std::uint64_t, kYears> weight {};
    std::uint64_t total = 0;
    for (int y = kFirstJudgmentYear; y <= kLastYear; ++y)
        total += weight[y - kFirstYear] = 2 + static_cast<std::uint64_t>(y - kFirstJudgmentYear);

    std::uint64_t assigned = 0;
    std::array<std::uint64_t, kYears> remainder {};
    for (int i = 0; i < kYears; ++i) {
        // Rounds each year's share down and keeps the remainder. The weights run from 2 in 1987 to
        // 33 in 2018 and sum to 560, so with 372 judgments 2018 gets 372 * 33 / 560 = 21,
        // remainder 516, and ends with 22 after the loop below.
        plan.judgments[i] = judgments * weight[i] / total;
        remainder[i] = judgments * weight[i] % total;
        assigned += plan.judgments[i];
    }
    while (assigned < judgments) { // fewer than kYears steps
        // Searches downwards from the last year with a strict comparison, so equal remainders
        // favour the later year and the outcome is fixed.
        int best = kYears - 1;
        for (int i = kYears - 1; i >= 0; --i)
            if (remainder[i] > remainder[best])
                best = i;
        ++plan.judgments[best];
        // A year gets at most one extra judgment. The years before 1987 start with a remainder of
        // 0 and are never chosen while a larger one is left.
        remainder[best] = 0;
        ++assigned;
    }

    for (std::uint64_t i = 0; i < opinions; ++i) {
        // Maps the first opinion to the first year and the last one to the last year: with 25
        // opinions, i = 1 gives 36 / 24 = 1 and i = 24 gives 36. A single opinion goes to the
        // first year, which also avoids dividing by zero.
        const std::uint64_t offset = opinions > 1 ? i * (kYears - 1) / (opinions - 1) : 0;
        ++plan.opinions[offset];
    }
    return plan;
}

// ---------------------------------------------------------------------------------------
// SQLite, wrapped so that every exit path finalizes and closes
// ---------------------------------------------------------------------------------------

class Database {
public:
    ~Database()
    {
        // The statement goes first, because sqlite3_close() refuses to close a connection that
        // still has an unfinalized statement. After close() both pointers are null and nothing is
        // left to do here.
        if (stmt_)
            sqlite3_finalize(stmt_);
        if (db_)
            sqlite3_close(db_);
    }

    bool open(const std::string &path)
    {
        // SQLite normally sets the handle even when opening fails. fail() can then read the
        // message from it, and the destructor still has to close it.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            return fail("cannot create");
        return true;
    }

    bool exec(const std::string &sql)
    {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
            || fail(sql.c_str());
    }

    bool prepareInsert()
    {
        // The statement names no columns, so the values go in by position and depend on
        // createTableSql() using the same order. The table must exist before this is prepared.
        std::string sql = "INSERT INTO principal VALUES (";
        for (int i = 0; i < schema::kColumnCount; ++i)
            sql += i ? ",?" : "?";
        sql += ')';
        return sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) == SQLITE_OK
            || fail("prepare");
    }

    bool insert(const Row &row)
    {
        // SQLite numbers parameters from 1, hence i + 1. The texts are bound as SQLITE_STATIC,
        // meaning that SQLite keeps the pointers and makes no copy, so the row must stay unchanged
        // until the step below is done. Every parameter is bound again for the next row before it
        // is read.
        for (int i = 0; i < schema::kColumnCount; ++i) {
            const schema::ValueForm form = schema::kColumns[i].form;
            int rc;
            if (form == schema::ValueForm::Date)
                rc = sqlite3_bind_int64(stmt_, i + 1, row.fecha);
            else if (form == schema::ValueForm::Year)
                rc = sqlite3_bind_int(stmt_, i + 1, row.year);
            else if (row.null[i])
                rc = sqlite3_bind_null(stmt_, i + 1);
            else
                rc = sqlite3_bind_text(stmt_, i + 1, row.text[i].data(),
                    static_cast<int>(row.text[i].size()), SQLITE_STATIC);
            if (rc != SQLITE_OK)
                return fail("bind");
        }
        const bool ok = sqlite3_step(stmt_) == SQLITE_DONE;
        // A statement has to be reset before new values can be bound to it, so this is done after
        // a failed step as well.
        sqlite3_reset(stmt_);
        return ok || fail("insert");
    }

    bool close()
    {
        if (stmt_)
            sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        // Closing here and not in the destructor lets a failure reach the caller, which must know
        // that the file is complete before renaming it.
        const int rc = sqlite3_close(db_);
        db_ = nullptr;
        if (rc != SQLITE_OK) {
            // Set directly, because db_ is already null and fail() would report a lack of memory.
            error_ = "cannot close the database";
            return false;
        }
        return true;
    }

    const std::string &error() const { return error_; }

private:
    // Always returns false, so callers can write "check || fail(...)". A null handle means that
    // SQLite could not even allocate the connection.
    bool fail(const char *what)
    {
        error_ = what;
        error_ += ": ";
        error_ += db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }

    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
    std::string error_;
};

constexpr bool sameText(const char *a, const char *b)
{
    // A compile-time comparison for the static_assert below. It stops at the first difference or
    // at the end of a; the texts are equal only if both are at their terminating zero there.
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}
static_assert(sameText(schema::kColumns[0].sqlName, "ID"), "the application reads column ID");

std::string createTableSql()
{
    // No PRIMARY KEY or UNIQUE on ID on purpose: with an index, "SELECT ID FROM principal"
    // may be answered from it in ID order, no longer the table's natural order that the
    // vertical header relies on.
    std::string sql = "CREATE TABLE principal (";
    for (const schema::ColumnInfo &c : schema::kColumns) {
        // Relies on the first column having index 0, otherwise the list would begin with a comma.
        if (c.index > 0)
            sql += ", ";
        sql.append("\"").append(c.sqlName).append("\" ");
        // Must agree with Database::insert(), which binds integers for these same two forms and
        // text or NULL for the others.
        const bool integer = c.form == schema::ValueForm::Date || c.form == schema::ValueForm::Year;
        sql += integer ? "INTEGER" : "TEXT";
    }
    sql += ')';
    return sql;
}

// ---------------------------------------------------------------------------------------
// Generation
// ---------------------------------------------------------------------------------------

struct Slot {
    std::int64_t day; // days since 1970-01-01
    bool opinion;
    // On the same day judgments come before opinions. Slots that compare equal have the same
    // content, so the unstable std::sort still gives the same sequence with every library.
    bool operator<(const Slot &o) const { return day != o.day ? day < o.day : opinion < o.opinion; }
};

// Decision days of one year, sorted; weekdays only, away from the turn of the year.
void planDays(Rng &rng, int year, const YearPlan &plan, std::vector<Slot> &slots)
{
    slots.clear();
    const std::int64_t first = daysFromCivil(year, 1, 1);
    const int length = static_cast<int>(daysFromCivil(year + 1, 1, 1) - first);
    auto add = [&](std::uint64_t count, bool opinion) {
        for (std::uint64_t i = 0; i < count; ++i) {
            // The offset runs from 2 to length - 6, which is 3 January to 26 December in both
            // common and leap years. Moving a weekend day by one therefore cannot leave the year,
            // and the rows stay in date order from one year to the next.
            std::int64_t day = first + 2 + rng.below(length - 7);
            // Day 0, 1 January 1970, was a Thursday, so adding 4 puts Sunday at 0. Saturday goes
            // back to Friday and Sunday forward to Monday.
            const int weekday = static_cast<int>((day + 4) % 7); // 0 = Sunday
            if (weekday == 6)
                day -= 1;
            else if (weekday == 0)
                day += 1;
            slots.push_back({ day, opinion });
        }
    };
    add(plan.judgments[year - kFirstYear], false);
    add(plan.opinions[year - kFirstYear], true);
    std::sort(slots.begin(), slots.end());
}

int mentionPerMille(const CaseFrame &c)
{
    // Mentions grow over the years, from about 45 % to 75 % (about 60 % overall).
    const int base = 450 + (c.date.year - kFirstYear) * 300 / (kLastYear - kFirstYear);
    // Reads the kind and the date, so frame() has to set both first. In 2018 the base is 750,
    // which gives 375 for preliminary and compliance decisions and 525 for interpretations.
    switch (c.kind) {
    case Kind::AdvisoryOpinion:
        return 800;
    case Kind::Preliminary:
    case Kind::Compliance:
        return base / 2;
    case Kind::Interpretation:
        return base * 7 / 10;
    default:
        return base;
    }
}

// Plans the years, then makes the decisions in date order and inserts each one as soon as it is
// complete, so only one row and the days of one year are in memory. One random stream feeds all
// the steps, so moving, adding or removing a draw changes the rows after it for the same seed.
class Generator {
public:
    explicit Generator(std::uint64_t seed)
        : rng_(seed)
    {
    }

    bool run(Database &db, std::uint64_t rows)
    {
        const YearPlan plan = planYears(rows);
        // A position counted from 0: 397 rows put the NULL in row 198. With fewer than 10 rows the
        // value equals rows, which written never reaches before an insert, so no NULL appears.
        const std::uint64_t nullTopicRow = rows >= 10 ? rows / 2 : rows; // one NULL in column 7
        std::uint64_t written = 0;
        std::vector<Slot> slots;
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            planDays(rng_, year, plan, slots);
            for (const Slot &slot : slots) {
                CaseFrame c = frame(slot);
                row_.clear();
                writeIdentity(rng_, c, row_);
                writeFacts(rng_, c, row_);
                writeSecondaryTopics(rng_, row_, written == nullTopicRow);
                writeArticles(rng_, c, row_);
                writeMentionAndDissent(rng_, c, row_);
                writeClassification(rng_, c, row_);
                writeNotes(rng_, c, row_);
                writeCountry(rng_, c, row_);
                writeFormulas(rng_, c, row_);
                if (!db.insert(row_))
                    return false;
                ++written;
            }
        }
        return true;
    }

private:
    CaseFrame frame(const Slot &slot)
    {
        CaseFrame c;
        c.opinion = slot.opinion;
        c.date = civilFromDays(slot.day);
        // Taken before the counters go up below, so that this decision is not among those it can
        // cite.
        c.earlierJudgments = judgments_;
        c.earlierOpinions = opinions_;
        if (c.opinion) {
            c.number = ++opinions_;
            c.kind = Kind::AdvisoryOpinion;
            c.requester = rng_.weighted(kRequesters);
            c.topic = rng_.weighted(kPrimaryTopics);
        } else {
            c.number = ++judgments_;
            judgmentFrame(c);
        }
        // Has to follow the choice of kind, which changes the chance of a mention.
        c.mention = rng_.perMille(mentionPerMille(c));
        return c;
    }

    // A later judgment in an open case, or a new case.
    void judgmentFrame(CaseFrame &c)
    {
        OpenCase &slot = open_[rng_.below(static_cast<int>(kOpenCases))];
        Kind next;
        // The order of the tests matters: nextKind() runs last, and next is read only when it
        // returned true. Any other outcome falls through to a new case.
        if (slot.open && rng_.perMille(kPmFollowUp) && nextKind(rng_, slot.last, next)) {
            c.kind = next;
            // Copies the previous kind before slot.last is overwritten. As an interpretation
            // closes the case, it never becomes the thing that is interpreted later.
            c.interpreted = slot.last;
            c.name = slot.name;
            c.state = slot.state;
            c.topic = slot.topic;
            slot.last = next;
            slot.open = next != Kind::Interpretation && next != Kind::Compliance;
            return;
        }
        c.kind = freshKind(rng_);
        makeCaseName(rng_, c.name);
        c.state = rng_.weighted(kStates);
        c.topic = rng_.weighted(kPrimaryTopics);
        // The new case takes a random place in the ring, closing whatever was there.
        OpenCase &place = open_[rng_.below(static_cast<int>(kOpenCases))];
        // This place is drawn separately from the one tested above, so a new case may end a
        // different open case early.
        place.name = c.name;
        place.state = c.state;
        place.topic = c.topic;
        place.last = c.kind;
        place.open = true;
    }

    Rng rng_;
    Row row_;
    std::array<OpenCase, kOpenCases> open_ {};
    std::uint64_t judgments_ = 0;
    std::uint64_t opinions_ = 0;
};

bool writeDatabase(
    const std::string &path, std::uint64_t rows, std::uint64_t seed, std::string &error)
{
    Database db;
    Generator generator(seed);
    // Each step runs only if the one before it succeeded, and the order is needed: the table
    // before the prepared insert, and the insert loop inside one transaction, so that SQLite does
    // not commit row by row. With the journal and syncing off, an interrupted run can leave a
    // damaged file, which is why main() works on a temporary name.
    const bool ok = db.open(path) && db.exec("PRAGMA journal_mode=OFF")
        && db.exec("PRAGMA synchronous=OFF") && db.exec(createTableSql()) && db.exec("BEGIN")
        && db.prepareInsert() && generator.run(db, rows) && db.exec("COMMIT") && db.close();
    if (!ok)
        error = db.error();
    return ok;
}

// ---------------------------------------------------------------------------------------
// Command line
// ---------------------------------------------------------------------------------------

constexpr const char *kProgram = "make-sample-db";

void printUsage(std::FILE *to)
{
    std::fprintf(to,
        "Usage: %s [--rows N] [--seed S] [--out PATH]\n"
        "Writes a deterministic demonstration database (table 'principal').\n"
        "  --rows N    number of decisions, about 6.3%% advisory opinions (default %d)\n"
        "  --seed S    seed, a whole number; same seed and rows give the same file\n"
        "              (default %llu)\n"
        "  --out PATH  file to write, replaced if it exists (default basededatos.db)\n"
        "  --help      show this text\n",
        kProgram, kDefaultRows, static_cast<unsigned long long>(kDefaultSeed));
}

// A non-negative decimal whole number, nothing else.
bool parseWhole(std::string_view text, std::uint64_t max, std::uint64_t &value)
{
    // 20 digits is the length of the largest 64-bit value. Longer input is refused even if it only
    // has leading zeros.
    if (text.empty() || text.size() > 20)
        return false;
    std::uint64_t v = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(ch - '0');
        // Tests for overflow before multiplying. With max = 10,000,000 and v = 1,000,000, a digit
        // 0 passes because the limit is 1,000,000, while a digit 1 lowers it to 999,999 and is
        // refused. max must be at least 9, or the subtraction would wrap around.
        if (v > (max - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    // Written only on success, so a refused text leaves the caller's default in place.
    value = v;
    return true;
}

struct Options {
    std::uint64_t rows = kDefaultRows;
    std::uint64_t seed = kDefaultSeed;
    std::string out = "basededatos.db";
    bool help = false;
};

bool parseOptions(int argc, char **argv, Options &opt)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a wrong argument after --help is still reported as an error.
            opt.help = true;
            continue;
        }
        std::string_view name = arg;
        std::string_view value;
        bool hasValue = false;
        if (const std::size_t eq = arg.find('=');
            arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
            // Splits at the first equals sign only, so "--out=a=b" names the file "a=b".
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        if (name != "--rows" && name != "--seed" && name != "--out") {
            std::fprintf(stderr, "%s: unknown argument '%s' (see --help)\n", kProgram, argv[i]);
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %.*s needs a value (see --help)\n", kProgram,
                    static_cast<int>(name.size()), name.data());
                return false;
            }
            // Takes the next argument as it is, even if it begins with dashes, and moves i past it
            // so that it is not read as an option.
            value = argv[++i];
        }
        if (name == "--out") {
            // Catches both "--out=" and an empty separate argument. The numeric options need no
            // such test, because parseWhole() refuses an empty text.
            if (value.empty()) {
                std::fprintf(stderr, "%s: --out needs a file name\n", kProgram);
                return false;
            }
            opt.out = std::string(value);
        } else if (name == "--rows") {
            if (!parseWhole(value, kMaxRows, opt.rows)) {
                std::fprintf(stderr,
                    "%s: --rows expects a whole number from 0 to %llu, got '%.*s'\n", kProgram,
                    static_cast<unsigned long long>(kMaxRows), static_cast<int>(value.size()),
                    value.data());
                return false;
            }
        } else if (!parseWhole(value, UINT64_MAX, opt.seed)) {
            std::fprintf(stderr, "%s: --seed expects a non-negative whole number, got '%.*s'\n",
                kProgram, static_cast<int>(value.size()), value.data());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Options opt;
    if (!parseOptions(argc, argv, opt))
        return 2;
    if (opt.help) {
        printUsage(stdout);
        return 0;
    }

    // Build beside the target and rename at the end, so a failed run leaves no half file.
    const std::string tmp = opt.out + ".tmp";
    // A leftover temporary file has to go first: SQLite would open it as an existing database, and
    // creating the table would fail. It is fine if there is none.
    if (std::remove(tmp.c_str()) != 0 && errno != ENOENT) {
        std::fprintf(
            stderr, "%s: cannot remove %s: %s\n", kProgram, tmp.c_str(), std::strerror(errno));
        return 1;
    }
    std::string error;
    if (!writeDatabase(tmp, opt.rows, opt.seed, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, tmp.c_str(), error.c_str());
        // The database object is gone once writeDatabase() returns, so its file is closed before
        // it is removed.
        std::remove(tmp.c_str());
        return 1;
    }
    if (std::rename(tmp.c_str(), opt.out.c_str()) != 0) {
        // The message comes before the clean-up, because std::remove() could change errno.
        std::fprintf(
            stderr, "%s: cannot replace %s: %s\n", kProgram, opt.out.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
