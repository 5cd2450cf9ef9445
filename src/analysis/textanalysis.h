#pragma once

#include "data/tabularfile.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <vector>

class ItemIndex;

// The four analyses of the words of the cases, from the counts made over the words of the
// whole-text search (filtering/textwords.h): their measures and their tables. Pure: numbers in,
// tables out.
namespace textanalysis {

enum class Kind { Frequencies, Trend, Collocates, Keywords };
inline constexpr int kKindCount = 4;
// "Frecuencia de palabras", "Tendencia de la consulta", "Colocaciones de la consulta",
// "Palabras clave de los casos visibles".
QString kindName(Kind kind);
QStringList kindNames();
// The name of the sheet of an analysis's workbook ("Frecuencias").
QString sheetName(Kind kind);

// The collocates' window: words on each side of an occurrence.
inline constexpr int kMinimumWindow = 1;
inline constexpr int kMaximumWindow = 10;
inline constexpr int kDefaultWindow = 5;
// The fewest times a word must be seen beside the occurrences to be listed as a collocate.
inline constexpr int kDefaultMinimum = 2;

// The measures. words: the words of the cases counted; rest: the words of the other cases.
// A count per 10 000 words (0 when there are no words).
double per10000(double count, double words);
// 14 + log2(2·together / (hits + frequency)).
double logDice(double together, double hits, double frequency);
// log2(together·words / (hits·frequency·2·window)).
double mutualInformation(double together, double words, double hits, double frequency, int window);
// The log-likelihood 2·Σ O·ln(O/E) of a word seen a times in words and b times in rest (a term
// with O = 0 adds 0), negative when a/words < b/rest.
double logLikelihood(double a, double words, double b, double rest);
// log2(((a + 0.5) / words) / ((b + 0.5) / rest)).
double logRatio(double a, double words, double b, double rest);

// The table of an analysis: texts in its first columns, numbers in the others, each number
// column with the decimals it is shown and written with (0 for counts).
class Table {
public:
    static constexpr int kText = -1;

    Table() = default;
    // decimals: per column, kText for the first columns that hold texts.
    Table(QStringList headers, std::vector<int> decimals);

    const QStringList &headers() const { return headers_; }
    int columnCount() const { return int(headers_.size()); }
    int rowCount() const { return rows_; }
    bool isNumber(int column) const { return column >= textColumns_; }

    void addRow(std::initializer_list<QString> texts, std::initializer_list<double> numbers);
    // A cell as shown, copied and written to CSV: a number with a point and its decimals.
    QString text(int row, int column) const;
    // The value of a number cell.
    double number(int row, int column) const;
    // Puts the rows in the order of less (row numbers as they are now); equal rows keep theirs.
    // Returns where each row was: the row now at i was at the returned [i].
    std::vector<int> sort(const std::function<bool(int a, int b)> &less);
    // Whether row a comes before row b by column (numbers by value, texts by code point).
    bool cellLess(int column, int a, int b) const;

    // The table as a sheet: numbers as numbers of a workbook, written with their decimals.
    Sheet sheet(const QString &name) const;
    // Every row's texts, the header first (the rows of the clipboard's text).
    QVector<QStringList> textRows() const;

private:
    QStringList headers_;
    std::vector<int> decimals_;
    int textColumns_ = 0;
    int rows_ = 0;
    std::vector<QString> texts_; // row after row
    std::vector<double> numbers_; // row after row
};

// The words of the cases by number, as the tables show them, and the words left out of the
// tables ("Omitir palabras vacías"; empty: none).
struct Words {
    const std::vector<QString> &shown;
    const std::vector<bool> &omitted;
    bool left(size_t word) const { return word < omitted.size() && omitted[word]; }
};

// 1. Palabra, Frecuencia, Casos, Por 10 000 palabras; by Frecuencia (most first), then Palabra.
Table frequencies(const Words &words, const std::vector<qint64> &frequency,
    const std::vector<int> &cases, qint64 total);

// 3. Palabra, Junto, Frecuencia, LogDice, MI for the words seen at least minimum times within
// window words of the hits occurrences; by LogDice (highest first), then Palabra.
Table collocates(const Words &words, const std::vector<qint64> &together,
    const std::vector<qint64> &frequency, qint64 hits, qint64 total, int window, int minimum);

// 4. Palabra, Frecuencia, Frecuencia en el resto, G2, Log Ratio for every word of either the
// visible cases (a, of total words) or the others (b, of rest words); by G2 (highest first),
// then Palabra.
Table keywords(const Words &words, const std::vector<qint64> &a, const std::vector<qint64> &b,
    qint64 total, qint64 rest);

// 2. One visible case as the trend counts it: its row, year, words and occurrences.
struct CaseTally {
    int row = 0;
    int year = 0;
    qint64 words = 0;
    qint64 hits = 0;
};
// One line of the trend's figure: per 10 000 words over the years (name empty when it is the
// only one).
struct TrendLine {
    QString name;
    std::vector<int> years;
    std::vector<double> values;
    bool operator==(const TrendLine &o) const
    {
        return name == o.name && years == o.years && values == o.values;
    }
};
struct Trend {
    Table table;
    std::vector<TrendLine> lines;
};
// Año, Casos, Casos con coincidencias, Coincidencias, Palabras, Por 10 000 palabras for every
// year of the cases, in order. Given the item index of a checklist's column (groups, titled
// groupTitle), one line per entry instead for the kMostLines entries with the most occurrences
// (then the most cases, then in the list's order), the cases of the other entries as "Otros";
// the table then starts with a column of the entry.
inline constexpr int kMostLines = 10;
Trend trend(const std::vector<CaseTally> &cases, const ItemIndex *groups = nullptr,
    const QString &groupTitle = QString());

} // namespace textanalysis
