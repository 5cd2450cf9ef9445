#pragma once

#include "data/error.h"

#include <QString>

#include <map>

#include <stdexcept>

// Charts and tables list every year between the first and the last year of the visible cases.
// A span wider than this can only come from a broken year value (a date typed into the year
// column, say), and listing it would exhaust time and memory.
inline constexpr int kMaxYearSpan = 10000;

// A range of years too wide to list; what() is the diagnostic.
class YearSpanError : public Error {
public:
    using Error::Error;
};

// The number of years from first to last, both included (0 when last is before first),
// computed without overflow at the limits of int. Throws YearSpanError above kMaxYearSpan.
int yearSpan(int first, int last);

// The first and last years of the corpus that the application was made for.
inline constexpr int kFirstCorpusYear = 1982;
inline constexpr int kLastCorpusYear = 2018;

// Extends a year-count map with zero entries for the years of the corpus (1982-2018)
// before firstkey and after lastkey. Existing entries and inner gaps are left alone.
void padDict(int firstkey, int lastkey, std::map<int, int> &counts);
