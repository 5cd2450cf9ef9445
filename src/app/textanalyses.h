#pragma once

#include "analysis/textanalysis.h"
#include "data/caserow.h"
#include "filtering/checklists.h"
#include "filtering/textquery.h"
#include "filtering/textwords.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CaseTable;

// One text analysis of the visible cases as the analysis panel and a run without a window make
// it: the words of the table (read once, kept by the caller), counted over the visible cases,
// measured and laid out as a table.
namespace textanalyses {

struct Request {
    textanalysis::Kind kind = textanalysis::Kind::Frequencies;
    std::shared_ptr<const CaseTable> table;
    CaseRows visible;
    textquery::Query query; // the search's query over the whole text
    int window = textanalysis::kDefaultWindow;
    int minimum = textanalysis::kDefaultMinimum;
    bool omitStopWords = false;
    std::optional<checklists::Id> split; // the trend, one line per entry of this checklist
};

struct Result {
    std::shared_ptr<const TextWords> words; // of the request's table
    textanalysis::Table table;
    std::vector<textanalysis::TrendLine> lines; // the trend's
    QString notice; // why there is no table; empty when there is one
    bool stopped = false; // asked to stop before the end
};

// Why the request has no table, said before any word is read: "Escriba una consulta en «Buscar
// en todo el texto»" for a trend or collocates without a query to look for, or keywords without
// a rest (every case visible, or none); empty when it has one.
QString whyNot(const Request &request);

// The analysis. words: the table's words when they were read before (null: read now). While
// going on is false the counting stops and the result says so. Throws TextSearchError, and Error
// when the list of stop words cannot be read.
Result run(const Request &request, std::shared_ptr<const TextWords> words,
    const std::function<bool()> &goingOn = {});

// The words of the list of stop words (the resource palabras_vacias.txt) among those of words, by
// number. Throws Error when the list cannot be read.
std::vector<bool> stopWords(const TextWords &words);

// The name of the list of stop words among the resources.
inline constexpr const char *kStopWordsFile = "palabras_vacias.txt";

} // namespace textanalyses
