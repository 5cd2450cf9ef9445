#pragma once

#include "data/caserow.h"

#include <vector>

class QAbstractItemModel;

// The cases behind the rows of model, in model order: the rows that a filter proxy over the
// case table accepts, or every row of the case table itself. Reading the rows directly spares
// a QVariant per cell on paths that scan every visible case. Empty for any other model.
std::vector<const CaseRow *> visibleRows(const QAbstractItemModel &model);
