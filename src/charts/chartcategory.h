#pragma once

#include "analysis/chartdata.h"
#include "filtering/narrowing.h"
#include "plot/figurehit.h"

#include <optional>

// The category of a chart under a click: the year of a point or bar of a year chart, the label
// of a bar or slice of a category chart, the text of a legend entry. Nothing for no hit.
std::optional<narrowing::Category> chartCategory(
    int kind, const ChartData &data, const FigureHit &hit);
