/*
 * Answers a command line that asks for exports without opening a window. readRequest turns the
 * parsed options into a Request and refuses what contradicts itself, before the database is read;
 * runRequest then loads the database, applies the saved search, the text query and the order to
 * its session, and writes the outputs one after another from the cases left visible. run turns the
 * outcome into an exit code: 0 for done, 1 for a failure in the work, 2 for a request that makes
 * no sense. main is the stand-alone entry, and the two requested functions tell whether a command
 * line concerns this code at all.
 */
#include "app/batch.h"

#include "app/commandline.h"
#include "app/opendatabase.h"
#include "app/textanalyses.h"
#include "charts/chartkinds.h"
#include "data/database.h"
#include "data/citations.h"
#include "data/diagnostics.h"
#include "data/filesafety.h"
#include "data/provenance.h"
#include "data/tabularfile.h"
#include "filtering/caseorder.h"
#include "filtering/casesession.h"
#include "filtering/concordance.h"
#include "filtering/textindex.h"
#include "interaction/caseexport.h"
#include "interaction/textsearchfield.h"
#include "interaction/savedsearch.h"
#include "plot/figuresaver.h"
#include "plot/plotcanvas.h"
#include "analysis/summarytable.h"
#include "tables/tabledrawing.h"
#include "analysis/tableexport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace batch {

namespace {

// The one definition of each option's name, help text and value name. Error messages take the name
// from here with names().first(), but both requested functions, optionList and the list of
// unrepeatable options in readRequest name the options one by one, so a new member has to be added
// to those as well.
struct Options {
    QCommandLineOption search { QStringLiteral("search"),
        QStringLiteral("Abre la búsqueda guardada en ARCHIVO antes de todo lo demás."),
        QStringLiteral("ARCHIVO") };
    QCommandLineOption text { QStringLiteral("texto"),
        QStringLiteral("Busca CONSULTA en todo el texto de los casos, como el campo \"Buscar en "
                       "todo el texto\" (junto con la búsqueda de --search, si la hay)."),
        QStringLiteral("CONSULTA") };
    QCommandLineOption concordance { QStringLiteral("concordancia"),
        QStringLiteral("Escribe en ARCHIVO (.xlsx o .csv) la concordancia de la consulta de "
                       "texto en los casos visibles."),
        QStringLiteral("ARCHIVO") };
    QCommandLineOption exportCases { QStringLiteral("export-cases"),
        QStringLiteral("Exporta los casos visibles a ARCHIVO (.xlsx o .csv)."),
        QStringLiteral("ARCHIVO") };
    QCommandLineOption chart { QStringLiteral("chart"),
        QStringLiteral("Dibuja el gráfico número K (desde 0, en el orden de la ventana de "
                       "gráficos) en el archivo de --out (.png, .jpg, .bmp, .pdf o .svg)."),
        QStringLiteral("K") };
    QCommandLineOption table { QStringLiteral("table"),
        QStringLiteral("Escribe la tabla número K (desde 0, en el orden de la ventana de tablas) "
                       "en el archivo de --out: sus datos (.xlsx o .csv) o su dibujo (.png, .jpg, "
                       ".bmp, .pdf o .svg)."),
        QStringLiteral("K") };
    QCommandLineOption out { QStringLiteral("out"),
        QStringLiteral("El archivo que escriben --chart y --table."), QStringLiteral("ARCHIVO") };
    QCommandLineOption width { QStringLiteral("width"),
        QStringLiteral("Ancho de la figura en píxeles (por omisión 375)."), QStringLiteral("PX") };
    QCommandLineOption height { QStringLiteral("height"),
        QStringLiteral("Alto de la figura en píxeles (por omisión 300)."), QStringLiteral("PX") };
    QCommandLineOption scale { QStringLiteral("scale"),
        QStringLiteral("Multiplica los píxeles de una imagen .png, .jpg, .bmp o .tif (por omisión "
                       "1)."),
        QStringLiteral("S") };
    QCommandLineOption frequencies { QStringLiteral("frecuencias"),
        QStringLiteral("Escribe en ARCHIVO (.xlsx o .csv) la frecuencia de cada palabra de los "
                       "casos visibles."),
        QStringLiteral("ARCHIVO") };
    QCommandLineOption trend { QStringLiteral("tendencia"),
        QStringLiteral("Escribe en ARCHIVO (.xlsx o .csv) las coincidencias de la consulta de "
                       "texto por año, por 10 000 palabras."),
        QStringLiteral("ARCHIVO") };
    QCommandLineOption collocates { QStringLiteral("colocaciones"),
        QStringLiteral("Escribe en ARCHIVO (.xlsx o .csv) las palabras que acompañan a la "
                       "consulta de texto (LogDice y MI)."),
        QStringLiteral("ARCHIVO") };
    QCommandLineOption window { QStringLiteral("ventana"),
        QStringLiteral("Palabras a cada lado de la consulta en --colocaciones (de 1 a 10, por "
                       "omisión 5)."),
        QStringLiteral("N") };
    QCommandLineOption minimum { QStringLiteral("minimo"),
        QStringLiteral("Veces que una palabra debe estar junto a la consulta para figurar en "
                       "--colocaciones (por omisión 2)."),
        QStringLiteral("K") };
    QCommandLineOption keywords { QStringLiteral("palabras-clave"),
        QStringLiteral("Escribe en ARCHIVO (.xlsx o .csv) las palabras que distinguen a los casos "
                       "visibles del resto (G2 y Log Ratio)."),
        QStringLiteral("ARCHIVO") };
    QCommandLineOption omitStopWords { QStringLiteral("omitir-palabras-vacias"),
        QStringLiteral("Deja fuera de --frecuencias, --colocaciones y --palabras-clave los "
                       "artículos, preposiciones, conjunciones, pronombres y las formas de "
                       "\"ser\", \"estar\" y \"haber\".") };
    QCommandLineOption cm { QStringLiteral("cm"),
        QStringLiteral("Tamaño de la figura en centímetros, ANCHOxALTO (por ejemplo 8.4x6): la "
                       "figura se compone a ese tamaño, con el texto a la medida de la página "
                       "impresa."),
        QStringLiteral("ANCHOxALTO") };
    QCommandLineOption ppp { QStringLiteral("ppp"),
        QStringLiteral("Resolución de una imagen .png, .jpg, .bmp o .tif en puntos por pulgada "
                       "(por omisión 300 con --cm), escrita en el archivo."),
        QStringLiteral("N") };
    QCommandLineOption citations { QStringLiteral("citas"),
        QStringLiteral("Escribe las citas de los casos visibles en ARCHIVO: .ris, .json (CSL "
                       "JSON), .bib (BibLaTeX) o .txt (una cita por línea en el estilo de "
                       "--estilo)."),
        QStringLiteral("ARCHIVO") };
    QCommandLineOption style { QStringLiteral("estilo"),
        QStringLiteral("Estilo de las citas: corteidh (por omisión) o apa."),
        QStringLiteral("ESTILO") };
    QCommandLineOption order { QStringLiteral("orden"),
        QStringLiteral("Ordena los casos visibles por CLAVE: relevancia (con una consulta de "
                       "texto), fecha, caratula, pais o id; con \"-\" delante, al revés (-fecha: "
                       "los más recientes primero). Por omisión, el orden de la base de datos (o "
                       "el de --search)."),
        QStringLiteral("CLAVE") };
    QCommandLineOption passages { QStringLiteral("fragmento"),
        QStringLiteral("Añade a --export-cases la columna \"Fragmento\": el pasaje de cada caso en "
                       "torno a su mejor coincidencia con la consulta de texto.") };
    QCommandLineOption package { QStringLiteral("paquete"),
        QStringLiteral("Escribe los casos visibles como paquete de datos en CARPETA: casos.csv y "
                       "datapackage.json."),
        QStringLiteral("CARPETA") };
};

// The single instance, built on first use. analysisOptions and readRequest hand out pointers to
// its members, which stay valid because it lives until the program ends.
const Options &options()
{
    static const Options o;
    return o;
}

// What a run was asked, checked before the database is read.
struct Request {
    // Empty in this and the other text fields means that the option was not given; runRequest
    // decides by that which files to write.
    QString search;
    QString text; // --texto
    QString concordanceFile;
    QString casesFile;
    // Numbered from 0, which is why absence needs an optional: 0 is the first chart. At most one
    // of chart and table is set once readRequest returns, since both write to out.
    std::optional<int> chart;
    std::optional<int> table;
    QString out;
    std::optional<FigureFormat> figure; // of --out, when it names an image
    std::optional<TabularFormat> data; // of --out, when it names a data file
    // The layout in pixels before scale is applied; geometryOf does not look at it when
    // centimetres is set.
    QSize size;
    // Greater than 0 and at most 16 after readRequest, so geometryOf can divide by it.
    double scale = 1;
    // The text analyses: the file of each (empty: not asked for), in the order of the kinds.
    std::array<QString, textanalysis::kKindCount> analyses;
    // Between kMinimumWindow and kMaximumWindow after readAnalysisOptions, which also keeps
    // minimum at 1 or more.
    int window = textanalysis::kDefaultWindow;
    int minimum = textanalysis::kDefaultMinimum;
    bool omitStopWords = false;
    std::optional<QSizeF> centimetres; // --cm
    int ppp = 0; // --ppp; 0: not given
    QString citationsFile;
    // Has a value whenever citationsFile is not empty; runRequest dereferences it on that
    // condition.
    std::optional<citations::Format> citationFormat;
    citations::Style style = citations::Style::CorteIdh;
    QString packageFolder;
    std::optional<CaseOrder> order; // --orden
    bool passages = false; // --fragmento
};

// The options of the text analyses, in the order of the kinds.
std::array<const QCommandLineOption *, textanalysis::kKindCount> analysisOptions()
{
    // Indexed by size_t(kind) alongside Request::analyses, so an entry out of place would send one
    // analysis to the file meant for another.
    const Options &o = options();
    return { &o.frequencies, &o.trend, &o.collocates, &o.keywords };
}

bool anyAnalysis(const Request &r)
{
    return std::any_of(
        r.analyses.begin(), r.analyses.end(), [](const QString &f) { return !f.isEmpty(); });
}

// A mistake in what was asked, as opposed to a failure while doing it: run ends with 2 for this
// type and with 1 for other exceptions. It has to be thrown outside within, which rethrows what it
// catches as a plain Error and would turn the 2 into a 1.
class UsageError : public Error {
public:
    using Error::Error;
};

// This message and the two after it each serve two moments: the reading of the options, when
// neither --texto nor --search is there to supply a query, and the run itself, when the saved
// search has been opened and the session still has no query that will do.
const QString kNoQueryToCount = QStringLiteral("--tendencia y --colocaciones cuentan las "
                                               "coincidencias de una consulta de texto (--texto, "
                                               "o \"texto\" en --search)");

const QString kNoQueryToRank = QStringLiteral("--orden relevancia ordena los casos por una "
                                              "consulta de texto (--texto, o \"texto\" en "
                                              "--search)");

const QString kNoQueryForPassages = QStringLiteral("--fragmento muestra dónde coincide una "
                                                   "consulta de texto (--texto, o \"texto\" en "
                                                   "--search)");

// The largest figure drawn: 100 million pixels (a raster image of 10 000 x 10 000), and a PDF page
// within the 14 400 points that the format allows on each side.
constexpr double kMaximumPixels = 100e6;
// At 72 points to the inch, 14 400 points are 200 inches, the 508 cm that the message of
// checkFigureSize quotes.
constexpr int kMaximumPdfSide = 14400;

// The value of option as a whole number from 0 up. The fallback is returned only when the option
// is absent; an option given with an empty value, with "2.5", with "-3" or with a number too large
// for an int is refused, not replaced by the fallback.
int number(const QCommandLineParser &parser, const QCommandLineOption &option, int fallback)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // toInt reports text that is not a number and a number out of range alike through ok, so only
    // the sign is left to test.
    if (!ok || value < 0)
        throw UsageError(QStringLiteral("--%1 espera un número entero no negativo, no \"%2\"")
                             .arg(option.names().first(), parser.value(option)));
    return value;
}

std::optional<FigureFormat> figureFormatOf(const QString &path)
{
    // A path without an extension, the empty one included, has no format; saveTarget is not asked
    // about it.
    if (QFileInfo(path).suffix().isEmpty())
        return std::nullopt;
    return saveTarget(path, QString()).format;
}

// The geometry of the figure of a request: its pixels (--width, --height, --scale), or its size
// in centimetres and its resolution (--cm, --ppp).
FigureGeometry geometryOf(const Request &r)
{
    // A canvas made only to ask its resolution. It is a widget, so the application object must
    // exist before any request is read.
    const double canvasDpi = PlotCanvas().dpi();
    // A ppp of 0 means that --ppp was not given, and 300 takes its place. The size in centimetres
    // wins over size and scale, which readRequest does not let the user combine with it.
    if (r.centimetres)
        return physicalGeometry(*r.centimetres, r.ppp > 0 ? r.ppp : 300, canvasDpi);
    FigureGeometry g;
    g.layout = r.size;
    g.scale = r.scale;
    if (r.ppp > 0) { // the pixels asked for, said to be of that resolution
        // The final pixels are layout times scale, so the layout's own resolution is the final one
        // divided by scale. With --ppp 300 --scale 2, a layout 375 pixels wide counts as 150 per
        // inch and becomes 750 pixels at 300 per inch: 2.5 inches either way.
        g.layoutDpi = r.ppp / r.scale;
        g.dpi = r.ppp;
    }
    return g;
}

// Refuses a figure too large to draw in reasonable time and memory, or too small to have a pixel.
void checkFigureSize(const Request &r)
{
    // Expects r.figure to be set, and size, scale, centimetres and ppp to be final, because the
    // geometry is worked out from them.
    const FigureGeometry g = geometryOf(r);
    const bool raster = isRaster(*r.figure);
    // The scale multiplies the pixels of a raster image only; for a vector format the limits apply
    // to the layout as it is.
    const double scale = raster ? g.scale : 1.0;
    // The conversion to double comes before the multiplication, because two large int sides would
    // overflow: 100 000 by 100 000 is already 10 000 million. The scale counts twice, once per
    // side: 375 by 300 at scale 16 is 112 500 × 256, or 28.8 million, and passes; 5000 by 3000 at
    // scale 3 is 135 million and does not.
    const double pixels = double(g.layout.width()) * g.layout.height() * scale * scale;
    const QString asked = r.centimetres ? QStringLiteral("--cm y --ppp")
                                        : QStringLiteral("--width × --height × --scale²");
    if (pixels > kMaximumPixels) {
        throw UsageError(QStringLiteral("la figura tendría %1 millones de píxeles (%2); el "
                                        "máximo es %3 millones")
                             .arg(pixels / 1e6, 0, 'f', 1)
                             .arg(asked)
                             .arg(kMaximumPixels / 1e6, 0, 'f', 0));
    }
    // Rounding decides whether a side keeps a pixel: at scale 0.001, a width of 375 gives 0.375
    // and rounds to 0, which is refused; at 0.002, 375 by 300 gives 0.75 and 0.6, and both round
    // to 1.
    if (qRound(g.layout.width() * scale) < 1 || qRound(g.layout.height() * scale) < 1)
        throw UsageError(
            QStringLiteral("la figura tendría menos de un píxel de ancho o de alto "
                           "(%1)")
                .arg(r.centimetres ? QStringLiteral("--cm")
                                   : QStringLiteral("--width y --height por --scale")));
    // Points per layout pixel. At a layout resolution of 150, a width of 375 pixels is 375 × 72 /
    // 150 = 180 points; without a resolution a pixel counts as one point.
    const double points = g.layoutDpi > 0 ? 72.0 / g.layoutDpi : 1.0;
    if (*r.figure == FigureFormat::Pdf
        && (g.layout.width() * points > kMaximumPdfSide
            || g.layout.height() * points > kMaximumPdfSide)) {
        throw UsageError(QStringLiteral("una página PDF mide a lo sumo %1 puntos (508 cm) por "
                                        "lado; %2 lo superan")
                             .arg(kMaximumPdfSide)
                             .arg(r.centimetres ? QStringLiteral("--cm")
                                                : QStringLiteral("--width y --height")));
    }
}

// Refuses two outputs that would be the same file (by name, a symbolic link or a hard link):
// the second would silently replace the first.
void checkOutputsApart(const Request &r)
{
    // Each file is kept with the option that asked for it, so that the message can name both sides
    // of a clash. An output added to Request needs an entry here too, or it can overwrite another
    // one.
    std::vector<std::pair<QString, QString>> outputs; // option, file
    if (!r.concordanceFile.isEmpty())
        outputs.emplace_back(QStringLiteral("--concordancia"), r.concordanceFile);
    if (!r.casesFile.isEmpty())
        outputs.emplace_back(QStringLiteral("--export-cases"), r.casesFile);
    if (!r.out.isEmpty())
        outputs.emplace_back(QStringLiteral("--out"), r.out);
    if (!r.citationsFile.isEmpty())
        outputs.emplace_back(QStringLiteral("--citas"), r.citationsFile);
    if (!r.packageFolder.isEmpty()) {
        // The package option names a folder, but what can clash are the two files written in it,
        // so each is entered under its full path: exporting the cases to the package's own data
        // file is refused.
        for (const QString &name : { datapackage::kDataFile, datapackage::kDescriptorFile })
            outputs.emplace_back(QStringLiteral("--paquete"), QDir(r.packageFolder).filePath(name));
    }
    for (int k = 0; k < textanalysis::kKindCount; ++k) {
        if (!r.analyses[size_t(k)].isEmpty())
            outputs.emplace_back(
                QStringLiteral("--") + analysisOptions()[size_t(k)]->names().first(),
                r.analyses[size_t(k)]);
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        // Starting at i + 1 compares each pair once and no file with itself.
        for (size_t j = i + 1; j < outputs.size(); ++j) {
            if (filesafety::sameOutput(outputs[i].second, outputs[j].second)) {
                throw UsageError(QStringLiteral("%1 y %2 escribirían el mismo archivo (\"%3\" y "
                                                "\"%4\"); cada uno necesita un archivo propio")
                                     .arg(outputs[i].first, outputs[j].first,
                                         QDir::toNativeSeparators(outputs[i].second),
                                         QDir::toNativeSeparators(outputs[j].second)));
            }
        }
    }
}

// The options of the text analyses beyond their files.
void readAnalysisOptions(const QCommandLineParser &parser, Request &r)
{
    // Reads r.analyses, r.text and r.search, so readRequest must have filled them before the call.
    const Options &o = options();
    using textanalysis::Kind;
    const bool collocates = !r.analyses[size_t(Kind::Collocates)].isEmpty();
    // An option that would have no effect is an error here, not something to pass over: the user
    // would otherwise believe that it had been applied.
    if ((parser.isSet(o.window) || parser.isSet(o.minimum)) && !collocates)
        throw UsageError(QStringLiteral("--ventana y --minimo acompañan a --colocaciones"));
    if (parser.isSet(o.window)) {
        bool ok = false;
        r.window = parser.value(o.window).toInt(&ok);
        // The test of ok matters for the message as well as the range: toInt leaves 0 in r.window
        // for text that is no number, and the message therefore quotes the text typed.
        if (!ok || r.window < textanalysis::kMinimumWindow
            || r.window > textanalysis::kMaximumWindow)
            throw UsageError(QStringLiteral("--ventana espera un número entero del %1 al %2, no "
                                            "\"%3\"")
                                 .arg(textanalysis::kMinimumWindow)
                                 .arg(textanalysis::kMaximumWindow)
                                 .arg(parser.value(o.window)));
    }
    if (parser.isSet(o.minimum)) {
        bool ok = false;
        r.minimum = parser.value(o.minimum).toInt(&ok);
        if (!ok || r.minimum < 1)
            throw UsageError(QStringLiteral("--minimo espera un número entero mayor que 0, no "
                                            "\"%1\"")
                                 .arg(parser.value(o.minimum)));
    }
    r.omitStopWords = parser.isSet(o.omitStopWords);
    // --tendencia is not among the analyses that this option goes with, so the two on their own
    // are refused.
    if (r.omitStopWords && r.analyses[size_t(Kind::Frequencies)].isEmpty() && !collocates
        && r.analyses[size_t(Kind::Keywords)].isEmpty())
        throw UsageError(QStringLiteral("--omitir-palabras-vacias acompaña a --frecuencias, "
                                        "--colocaciones o --palabras-clave"));
    // With --search the question stays open, because the query may be in the saved file;
    // analysisRequests settles it once that file has been opened.
    if ((collocates || !r.analyses[size_t(Kind::Trend)].isEmpty()) && r.text.isEmpty()
        && r.search.isEmpty())
        throw UsageError(kNoQueryToCount);
}

// "8.4x6" (or "8,4x6", "8.4X6", "8.4×6"): a width and a height in centimetres.
std::optional<QSizeF> centimetresOf(const QString &text)
{
    // Compiled once for all calls. The anchors make the whole text match, and no sign is allowed,
    // so "-8x6" and "8x6 cm" give no size.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*[x×X]\\s*(\\d+(?:[.,]\\d+)?)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double width = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const double height = match.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    // The pattern lets a zero through, as in "0x6"; a side of no length is refused here.
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    return QSizeF(width, height);
}

// Builds the Request or throws a UsageError for the first thing found wrong. The order of the
// steps counts: the analysis files are read before anyAnalysis and readAnalysisOptions look at
// them, and the format of --out, the size, the scale and the resolution before checkFigureSize
// does.
Request readRequest(const QCommandLineParser &parser)
{
    const Options &o = options();
    // parser.value returns the last value when an option is repeated, so an earlier one would be
    // lost without a word. The two options missing from this list, --fragmento and
    // --omitir-palabras-vacias, take no value, and repeating them changes nothing.
    for (const QCommandLineOption *option :
        { &o.search, &o.text, &o.concordance, &o.exportCases, &o.chart, &o.table, &o.out, &o.width,
            &o.height, &o.scale, &o.frequencies, &o.trend, &o.collocates, &o.window, &o.minimum,
            &o.keywords, &o.cm, &o.ppp, &o.citations, &o.style, &o.package, &o.order }) {
        if (parser.values(*option).size() > 1)
            throw UsageError(QStringLiteral("--%1 se indicó más de una vez; se admite una sola")
                                 .arg(option->names().first()));
    }
    Request r;
    r.search = parser.value(o.search);
    r.text = parser.value(o.text);
    r.concordanceFile = parser.value(o.concordance);
    r.casesFile = parser.value(o.exportCases);
    // isSet, and not the value, tells "--chart 0" from no chart at all; the fallback of 0 is never
    // used here.
    if (parser.isSet(o.chart))
        r.chart = number(parser, o.chart, 0);
    if (parser.isSet(o.table))
        r.table = number(parser, o.table, 0);
    r.out = parser.value(o.out);
    r.citationsFile = parser.value(o.citations);
    r.packageFolder = parser.value(o.package);
    // isSet is tested instead of the name, so that an option given with an empty file name is put
    // to formatOf too and not taken for one left out.
    if (parser.isSet(o.citations)) {
        r.citationFormat = citations::formatOf(r.citationsFile);
        if (!r.citationFormat)
            throw UsageError(QStringLiteral("--citas escribe archivos .ris, .json, .bib o .txt, "
                                            "no \"%1\"")
                                 .arg(r.citationsFile));
    }
    if (parser.isSet(o.style)) {
        const std::optional<citations::Style> style
            = citations::styleFromKey(parser.value(o.style));
        if (!style)
            throw UsageError(
                QStringLiteral("--estilo es corteidh o apa, no \"%1\"").arg(parser.value(o.style)));
        if (!parser.isSet(o.citations))
            throw UsageError(QStringLiteral("--estilo es el de las citas de --citas"));
        r.style = *style;
    }
    if (parser.isSet(o.order)) {
        r.order = caseorder::fromWord(parser.value(o.order));
        if (!r.order)
            throw UsageError(QStringLiteral("--orden es %1 (con \"-\" delante para invertirlo), no "
                                            "\"%2\"")
                                 .arg(caseorder::wordList(), parser.value(o.order)));
        // A saved search may bring the query, so only the absence of both options is an error at
        // this point; runRequest asks the session again before it sets the order.
        if (r.order->key == CaseOrder::Key::Relevance && parser.value(o.text).isEmpty()
            && parser.value(o.search).isEmpty())
            throw UsageError(kNoQueryToRank);
    }
    r.passages = parser.isSet(o.passages);
    if (r.passages && !parser.isSet(o.exportCases))
        throw UsageError(QStringLiteral("--fragmento es una columna de --export-cases"));
    if (r.passages && parser.value(o.text).isEmpty() && parser.value(o.search).isEmpty())
        throw UsageError(kNoQueryForPassages);
    // An empty folder name would read as "not given" from here on, and the package would be
    // skipped silently.
    if (parser.isSet(o.package) && r.packageFolder.isEmpty())
        throw UsageError(QStringLiteral("--paquete espera una carpeta"));
    if (r.chart && r.table)
        throw UsageError(QStringLiteral("--chart y --table no se piden a la vez"));
    if ((r.chart || r.table) && r.out.isEmpty())
        throw UsageError(QStringLiteral("--chart y --table escriben en el archivo de --out"));
    // From here on, a file in r.out implies exactly one of chart and table.
    if (!r.out.isEmpty() && !r.chart && !r.table)
        throw UsageError(QStringLiteral("--out es el archivo de --chart o de --table"));
    for (int k = 0; k < textanalysis::kKindCount; ++k) {
        const QCommandLineOption &option = *analysisOptions()[size_t(k)];
        r.analyses[size_t(k)] = parser.value(option);
        // Checked when the option is set, even with an empty name; writeAnalyses relies on this
        // when it dereferences the format of each file.
        if (parser.isSet(option) && !tabularFormatOf(r.analyses[size_t(k)]))
            throw UsageError(QStringLiteral("--%1 escribe archivos .xlsx o .csv, no \"%2\"")
                                 .arg(option.names().first(), r.analyses[size_t(k)]));
    }
    // Options that only narrow or order the cases, such as --search or --texto alone, end here: a
    // run has to write something.
    if (r.casesFile.isEmpty() && r.concordanceFile.isEmpty() && !r.chart && !r.table
        && r.citationsFile.isEmpty() && r.packageFolder.isEmpty() && !anyAnalysis(r))
        throw UsageError(QStringLiteral(
            "nada que hacer: falta --export-cases, --concordancia, --citas, --paquete, --chart, "
            "--table, --frecuencias, --tendencia, --colocaciones o --palabras-clave"));
    readAnalysisOptions(parser, r);
    // A first reading for the sake of an early message. applyText parses again, because the query
    // that counts may be this one joined to the saved search's.
    if (const QString error = textquery::parse(r.text).error; !error.isEmpty())
        throw UsageError(QStringLiteral("--texto: %1").arg(textfield::invalidMessage(error)));
    if (parser.isSet(o.concordance) && !tabularFormatOf(r.concordanceFile))
        throw UsageError(QStringLiteral("--concordancia escribe archivos .xlsx o .csv, no \"%1\"")
                             .arg(r.concordanceFile));
    if (parser.isSet(o.exportCases) && !tabularFormatOf(r.casesFile))
        throw UsageError(QStringLiteral("--export-cases escribe archivos .xlsx o .csv, no \"%1\"")
                             .arg(r.casesFile));
    // Only the chart number can be bounded now. The list of tables comes from the opened database,
    // so runRequest checks the table number.
    if (r.chart && *r.chart >= kChartKindCount)
        throw UsageError(QStringLiteral("no hay gráfico número %1 (van del 0 al %2)")
                             .arg(*r.chart)
                             .arg(kChartKindCount - 1));
    r.figure = figureFormatOf(r.out);
    // Set for a table only, so a chart never passes as a data file. After the test that follows, a
    // chart has a figure format, and a table has a data format or a figure format; saveCanvas
    // depends on that.
    if (r.table)
        r.data = tabularFormatOf(r.out);
    if ((r.chart || r.table) && !r.figure && !r.data) {
        // The list of formats is put into its own sentence first. The arg that takes two strings
        // then fills both places at once, so a "%1" or "%2" in the file name is not mistaken for a
        // place to fill.
        throw UsageError(
            QStringLiteral("formato desconocido para --out: \"%1\" (%2)")
                .arg(r.out,
                    (r.chart ? QStringLiteral("un gráfico se guarda en %1")
                             : QStringLiteral("una tabla se guarda en xlsx o csv, o "
                                              "dibujada en %1"))
                        .arg(tiffAvailable() ? QStringLiteral("png, jpg, bmp, tif, pdf o svg")
                                             : QStringLiteral("png, jpg, bmp, pdf o svg"))));
    }
    if (parser.isSet(o.cm)) {
        if (parser.isSet(o.width) || parser.isSet(o.height) || parser.isSet(o.scale))
            throw UsageError(QStringLiteral("--cm da el tamaño de la figura: no se combina con "
                                            "--width, --height ni --scale"));
        r.centimetres = centimetresOf(parser.value(o.cm));
        if (!r.centimetres)
            throw UsageError(QStringLiteral("--cm espera ANCHOxALTO en centímetros, por ejemplo "
                                            "8.4x6, no \"%1\"")
                                 .arg(parser.value(o.cm)));
    }
    if (parser.isSet(o.ppp)) {
        r.ppp = number(parser, o.ppp, 0);
        // number has already refused negative values. Zero has to be refused as well, because a
        // ppp of 0 in the Request means that the option was not given.
        if (r.ppp < 1 || r.ppp > 2400)
            throw UsageError(QStringLiteral("--ppp espera un número entero de 1 a 2400, no \"%1\"")
                                 .arg(parser.value(o.ppp)));
    }
    // A table written as data has no size or resolution, so these options are refused for it.
    if ((r.centimetres || r.ppp > 0) && !r.figure)
        throw UsageError(QStringLiteral("--cm y --ppp son de la figura de --chart o --table"));
    // The canvas's own preferred size stands in for whichever of the two sides was not given; one
    // may be given without the other.
    const QSize natural = PlotCanvas().sizeHint();
    r.size = QSize(
        number(parser, o.width, natural.width()), number(parser, o.height, natural.height()));
    // number accepts 0, which is of no use as a side; isEmpty is true when either side is 0.
    if (r.size.isEmpty())
        throw UsageError(QStringLiteral("--width y --height deben ser mayores que 0"));
    if (parser.isSet(o.scale)) {
        bool ok = false;
        r.scale = parser.value(o.scale).toDouble(&ok);
        if (!ok || !(r.scale > 0) || r.scale > 16)
            throw UsageError(QStringLiteral("--scale espera un número mayor que 0 y a lo sumo 16, "
                                            "no \"%1\"")
                                 .arg(parser.value(o.scale)));
    }
    // Comes after every option that geometryOf uses has been read. Data files have no figure to
    // measure.
    if (r.figure)
        checkFigureSize(r);
    checkOutputsApart(r);
    return r;
}

// Saves a drawn canvas as the request says, with what it shows and where it came from in its
// metadata; saveFigure reports its own failures.
bool saveCanvas(PlotCanvas &canvas, const Request &r, const FigureMetadata &metadata)
{
    // The canvas takes the unscaled layout size, and the scale and resolution travel to saveFigure
    // in the geometry. r.figure must have a value, which holds for a chart and for a table whose
    // r.data is empty. False means not saved, and the caller only has to turn it into an exit
    // code.
    const FigureGeometry geometry = geometryOf(r);
    canvas.resize(geometry.layout);
    return saveFigure(canvas, r.out, *r.figure, geometry, metadata);
}

// Runs step, naming what failed in what it throws.
template <class Step> auto within(const QString &what, Step step)
{
    // The result of step is returned as it comes. Any failure leaves as an Error that reads "what:
    // reason", so the caller states the task once and the steps inside throw only their reason.
    try {
        return step();
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("%1: %2").arg(what, messageOf(e)));
    }
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

// The text query of the request (that of --texto, with the saved search's when there is one)
// made the session's, its text indexed first.
void applyText(CaseSession &session, const Request &r)
{
    // The saved query is parsed alone before it is joined to the one from --texto: an error in the
    // joined text could not say which of the two is at fault, and this one lies in the search
    // file.
    const QString saved = session.state().text;
    if (const QString error = textquery::parse(saved).error; !error.isEmpty())
        throw Error(QStringLiteral("la consulta de texto de la búsqueda guardada no se puede "
                                   "leer: %1")
                        .arg(error));
    QString text = r.text;
    // The parentheses keep each query's operators to itself when both are joined: a saved "a b"
    // with --texto "c" becomes "(a b) (c)". When only one of them is there, it is used unchanged.
    if (!saved.isEmpty() && !text.isEmpty())
        text = QStringLiteral("(%1) (%2)").arg(saved, text); // both apply
    else if (text.isEmpty())
        text = saved;
    // Without a query nothing is indexed, which spares the work on a plain export. Code further on
    // must therefore not use the session's text index unless the query has terms.
    if (text.isEmpty())
        return;
    if (const QString error = textquery::parse(text).error; !error.isEmpty())
        throw Error(QStringLiteral("la consulta de texto no se puede leer: %1").arg(error));
    within(QStringLiteral("no se pudo indexar el texto"),
        [&] { session.setTextIndex(TextIndex::build(session.table())); });
    session.setText(text);
}

// The text analyses asked for, checked before anything is written: a trend or collocates need a
// query with words to look for, keywords a rest of the cases to compare with.
std::vector<textanalyses::Request> analysisRequests(
    const Request &r, const CaseSession &session, const CaseRows &rows)
{
    // One request for each analysis with a file, in the order of the kinds. Positions in this
    // vector do not match those in r.analyses, since kinds not asked for are left out; q.kind
    // leads back to the file.
    std::vector<textanalyses::Request> requests;
    for (int k = 0; k < textanalysis::kKindCount; ++k) {
        if (r.analyses[size_t(k)].isEmpty())
            continue;
        textanalyses::Request q;
        q.kind = textanalysis::Kind(k);
        q.table = session.sharedTable();
        q.visible = rows;
        q.query = session.textQuery();
        q.window = r.window;
        q.minimum = r.minimum;
        q.omitStopWords = r.omitStopWords;
        // A refusal of the keywords depends on which cases are visible, so it is a failure of the
        // run with its own reason, exit code 1. For the other kinds the refusal is reported as a
        // missing query, a mistake in the request, exit code 2.
        if (const QString why = textanalyses::whyNot(q); !why.isEmpty()) {
            if (q.kind == textanalysis::Kind::Keywords)
                throw Error(QStringLiteral("--palabras-clave: %1").arg(why));
            throw UsageError(kNoQueryToCount);
        }
        requests.push_back(std::move(q));
    }
    return requests;
}

// Writes each text analysis to its file; the words of the cases are read once for all.
void writeAnalyses(const Request &r, const std::vector<textanalyses::Request> &requests)
{
    // Null for the first analysis; what a run hands back in its result is passed to the next.
    std::shared_ptr<const TextWords> words;
    for (const textanalyses::Request &q : requests) {
        const QString &file = r.analyses[size_t(q.kind)];
        within(QStringLiteral("no se pudo escribir %1 en %2")
                   .arg(textanalysis::kindName(q.kind).toLower(), quoted(file)),
            [&] {
                const textanalyses::Result result = textanalyses::run(q, words);
                words = result.words;
                // Thrown inside the step so that the message names the analysis and its file, and
                // before writeSheet, so that no file is written for an analysis without a result.
                // Files of earlier analyses stay as they are.
                if (!result.notice.isEmpty())
                    throw Error(result.notice);
                writeSheet(file, *tabularFormatOf(file),
                    result.table.sheet(textanalysis::sheetName(q.kind)));
            });
    }
}

// Applies the request to the session and writes its outputs in a fixed order: concordance, cases,
// package, citations, text analyses, then the chart or the table. The first failure ends the run
// and leaves the files already written in place. Returns 1 only for a figure that could not be
// saved; other failures are thrown.
int runRequest(const Request &r, const QString &databasePath)
{
    OpenDatabase open(std::make_unique<Database>(databasePath));
    // Warnings are printed and the run goes on; they do not affect the exit code.
    for (const QString &warning : open.load())
        diagnostics::writeLine(QStringLiteral("aviso: ") + warning);
    CaseSession &session = *open.session();
    if (!r.search.isEmpty()) {
        const QString notice = within(
            QStringLiteral("no se pudo abrir la búsqueda %1").arg(quoted(r.search)),
            [&] { return savedsearch::openIn(session, savedsearch::readSearchFile(r.search)); });
        if (!notice.isEmpty())
            diagnostics::reportFailure(notice); // the ignored entries change nothing
    }
    // Comes after the saved search is opened, because it joins the query which that search left in
    // the session's state.
    applyText(session, r);
    if (r.order) {
        // Asked of the session now that its query is final. The order has to be set before the
        // visible rows are taken below, since the lists are written in the order those rows have.
        if (r.order->key == CaseOrder::Key::Relevance && !session.canOrderByRelevance())
            throw UsageError(kNoQueryToRank);
        session.setOrder(*r.order);
    }
    const std::vector<textquery::Term> passagesOf
        = r.passages ? session.textQuery().shownTerms() : std::vector<textquery::Term>();
    // A query can be present and still have no terms to show, so the terms are tested and not the
    // text. When --fragmento is absent the list stays empty, and exportCases receives it that way.
    if (r.passages && passagesOf.empty())
        throw UsageError(kNoQueryForPassages);
    // The cases in the table's order for what lists them, in the database's for what counts
    // them (the same counts whatever the order).
    const CaseRows rows = session.visibleRows();
    // Used for the analyses, the chart and the summary table, so --orden does not alter them; the
    // concordance, the cases, the package and the citations use rows.
    const CaseRows counted = session.visibleRowsInDatabaseOrder();
    const std::vector<textanalyses::Request> analyses = analysisRequests(r, session, counted);
    if (!r.concordanceFile.isEmpty()) {
        within(QStringLiteral("no se pudo escribir la concordancia en %1")
                   .arg(quoted(r.concordanceFile)),
            [&] {
                const std::vector<textquery::Term> terms = session.textQuery().shownTerms();
                // Guards the use of the text index just below: with terms there is a query, and
                // with a query applyText has set the index.
                if (terms.empty())
                    throw Error(QStringLiteral("no hay una consulta de texto con palabras que "
                                               "buscar (--texto, o \"texto\" en --search)"));
                // Counted first, then written line by line: never held whole.
                const concordance::PagedLines lines(
                    rows, terms, session.textIndex()->columnsWith(terms));
                // The source's function holds the reader by reference, and the reader goes through
                // lines, so all of them have to outlive writeRows; that is why they are locals of
                // the same step.
                concordance::PagedLines::Reader reader(lines);
                SheetSource source = concordanceSource(
                    session.table(), lines.size(), [&reader](qint64 i) { return reader.at(i); });
                const TabularFormat format = *tabularFormatOf(r.concordanceFile);
                if (format == TabularFormat::Xlsx) {
                    // Only a workbook has room for a second sheet. The provenance is worked out
                    // here and kept in the function by value; the sheet is made from it when the
                    // function is called.
                    source.appendix
                        = [p = open.provenance(
                               QStringLiteral("Concordancia de «%1»").arg(session.state().text),
                               qint64(rows.size()))] { return provenance::sheet(p); };
                }
                writeRows(r.concordanceFile, format, source);
            });
    }
    // Shared by the outputs below: they differ in what they contain, while the number of visible
    // cases is the same for each.
    const auto provenance
        = [&](const QString &content) { return open.provenance(content, qint64(rows.size())); };
    if (!r.casesFile.isEmpty()) {
        within(
            QStringLiteral("no se pudieron exportar los casos a %1").arg(quoted(r.casesFile)), [&] {
                const TabularFormat format = *tabularFormatOf(r.casesFile);
                // The provenance goes with a workbook; for a .csv none is passed. The format has a
                // value because readRequest refused other extensions.
                exportCases(rows, r.casesFile, format, nullptr,
                    format == TabularFormat::Xlsx
                        ? std::optional(provenance(QStringLiteral("Casos")))
                        : std::nullopt,
                    passagesOf);
            });
    }
    if (!r.packageFolder.isEmpty()) {
        within(QStringLiteral("no se pudo escribir el paquete de datos en %1")
                   .arg(quoted(r.packageFolder)),
            [&] {
                // The folder is made when it does not exist yet (not its parents).
                if (!QFileInfo(r.packageFolder).isDir() && !QDir().mkdir(r.packageFolder))
                    throw FileWriteError(QStringLiteral("no se puede crear la carpeta"));
                exportCasePackage(rows, r.packageFolder, provenance(QStringLiteral("Casos")));
            });
    }
    if (!r.citationsFile.isEmpty()) {
        within(
            QStringLiteral("no se pudieron escribir las citas en %1").arg(quoted(r.citationsFile)),
            [&] {
                // Built from rows, so the citations follow --orden. The text of the whole file is
                // composed in memory before it is written.
                std::vector<citations::CaseReference> references;
                references.reserve(rows.size());
                for (const CaseRow *row : rows)
                    references.push_back(citations::referenceOf(*row));
                filesafety::writeFileAtomically(
                    r.citationsFile, citations::file(*r.citationFormat, r.style, references));
            });
    }
    writeAnalyses(r, analyses);
    if (r.chart) {
        const QStringList formulas = session.tickedEntries(checklists::FormulasAbrev);
        const std::unique_ptr<PlotCanvas> canvas
            = drawChart(*r.chart, chartData(*r.chart, counted, formulas));
        // No canvas means that the visible cases give the chart nothing to show; the run fails
        // with 1 and the file of --out is not touched.
        if (!canvas)
            throw Error(
                QStringLiteral("el gráfico %1 no tiene nada que dibujar con los casos visibles")
                    .arg(*r.chart));
        const QString name = chartKindNames().at(*r.chart);
        // saveFigure has already told the user what went wrong, so a failure becomes an exit code
        // without a second message.
        return saveCanvas(*canvas, r, figureMetadata(name, provenance(name))) ? 0 : 1;
    }
    if (r.table) {
        // The upper bound that readRequest could not check. It is thrown as a UsageError, and
        // outside within, so that it ends with 2 like the same mistake in a chart number.
        if (*r.table >= open.tableNames().size())
            throw UsageError(QStringLiteral("no hay tabla número %1 (van del 0 al %2)")
                                 .arg(*r.table)
                                 .arg(open.tableNames().size() - 1));
        const SummaryTable table
            = within(QStringLiteral("no se puede generar la tabla %1").arg(*r.table),
                [&] { return buildSummaryTable(*r.table, counted); });
        const QString name = open.tableNames().at(*r.table);
        // The extension of --out decides: a data format writes the table's rows, and otherwise the
        // table is drawn on a canvas and saved as a figure.
        if (r.data) {
            within(
                QStringLiteral("no se pudieron guardar los datos en %1").arg(quoted(r.out)), [&] {
                    exportTable(table.exportRows, r.out, *r.data,
                        *r.data == TabularFormat::Xlsx ? std::optional(provenance(name))
                                                       : std::nullopt);
                });
            return 0;
        }
        PlotCanvas canvas;
        drawSummaryTable(canvas, table, loadTableFont());
        return saveCanvas(canvas, r, figureMetadata(name, provenance(name))) ? 0 : 1;
    }
    // Reached when neither a chart nor a table was asked for; the other outputs have been written
    // by then.
    return 0;
}

} // namespace

// The order of this list is the one in which --help shows the options, with companions next to the
// option they go with.
QList<QCommandLineOption> optionList()
{
    const Options &o = options();
    return { o.search, o.text, o.order, o.exportCases, o.passages, o.concordance, o.citations,
        o.style, o.package, o.chart, o.table, o.out, o.width, o.height, o.scale, o.cm, o.ppp,
        o.frequencies, o.trend, o.collocates, o.window, o.minimum, o.keywords, o.omitStopWords };
}

void addOptions(QCommandLineParser &parser)
{
    parser.addOptions(optionList());
}

// --width, --height and --scale are the only options that do not count on their own. Companions
// such as --estilo or --ventana do, so that one given alone can reach readRequest and be refused
// there with a reason.
bool requested(const QCommandLineParser &parser)
{
    const Options &o = options();
    return parser.isSet(o.search) || parser.isSet(o.exportCases) || parser.isSet(o.chart)
        || parser.isSet(o.table) || parser.isSet(o.out) || parser.isSet(o.text)
        || parser.isSet(o.concordance) || parser.isSet(o.citations) || parser.isSet(o.package)
        || parser.isSet(o.style) || parser.isSet(o.cm) || parser.isSet(o.ppp)
        || parser.isSet(o.frequencies) || parser.isSet(o.trend) || parser.isSet(o.collocates)
        || parser.isSet(o.keywords) || parser.isSet(o.window) || parser.isSet(o.minimum)
        || parser.isSet(o.omitStopWords) || parser.isSet(o.order) || parser.isSet(o.passages);
}

// The same question asked of the raw arguments, for use before there is an application object or a
// parser. The names are repeated as plain text and have to match the options tested in the
// overload above.
bool requested(int argc, char *argv[])
{
    // The spellings that the parsers accept: "--name" and, as the toolkit's own options are
    // written, "-name"; either followed by "=value" or not.
    static const char *const names[] = { "search", "export-cases", "chart", "table", "out", "texto",
        "concordancia", "citas", "estilo", "paquete", "cm", "ppp", "frecuencias", "tendencia",
        "colocaciones", "ventana", "minimo", "palabras-clave", "omitir-palabras-vacias", "orden",
        "fragmento" };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false; // the rest are file names
        if (argv[i][0] != '-')
            continue;
        // Skips one dash or two, so "-chart" and "--chart" both leave "chart". A lone "-" leaves
        // an empty word, which matches no name.
        const char *word = argv[i] + (argv[i][1] == '-' ? 2 : 1);
        for (const char *name : names) {
            const size_t n = std::strlen(name);
            // The character after the name has to end the word or begin a value: "chart" matches
            // "--chart" and "--chart=3", but not "--charts", where an "s" follows.
            if (std::strncmp(word, name, n) == 0 && (word[n] == '\0' || word[n] == '='))
                return true;
        }
    }
    return false;
}

// The boundary for exceptions: each failure is reported once and becomes an exit code, so the
// caller has none to catch. An application object must exist, since reading the request already
// creates a canvas.
int run(const QCommandLineParser &parser, const QString &databasePath)
{
    try {
        return runRequest(readRequest(parser), databasePath);
    } catch (const UsageError &e) {
        // This handler has to stay ahead of the general one, which would also catch a UsageError
        // and return 1 for it.
        diagnostics::reportFailure(e.message());
        return 2;
    } catch (const std::exception &e) {
        diagnostics::reportFailure(messageOf(e));
        return 1;
    }
}

int main(int argc, char *argv[])
{
    // Nothing is shown, so no display is needed, and figures do not depend on one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed after the platform variable is set, because the constructor is what reads it. A
    // full QApplication is needed even without windows: the figures are drawn on a widget.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Exporta casos, gráficos y tablas de la base de datos sin abrir ventanas."));
    // As the application's own command line: "-chart 3" is "--chart 3".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOptions(parser); // --help and --version were answered before (answerInformationOptions)
    parser.addPositionalArgument(QStringLiteral("BASE"),
        QStringLiteral("La base de datos de casos (por omisión, basededatos.db en la carpeta de "
                       "trabajo)."),
        QStringLiteral("[BASE]"));
    // parse, unlike process, neither prints nor exits on an error, so the message and the exit
    // code 2 stay in the same form as for other mistakes in the request.
    if (!parser.parse(QCoreApplication::arguments())) {
        diagnostics::reportFailure(commandLineError(parser));
        return 2;
    }
    const QStringList positional = parser.positionalArguments();
    // A second name is refused instead of ignored; it may be part of a path with spaces typed
    // without quotes.
    if (positional.size() > 1) {
        diagnostics::reportFailure(
            QStringLiteral("se espera una sola base de datos, no %1").arg(positional.size()));
        return 2;
    }
    // Without a name the default is relative, so it is looked for in the folder the program was
    // started from.
    return run(parser, positional.value(0, QStringLiteral("basededatos.db")));
}

} // namespace batch
