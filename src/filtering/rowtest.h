#pragma once

#include "data/caserow.h"

#include <functional>

// A test of one case: whether a part of the search keeps it. Empty: the part keeps every case.
using RowTest = std::function<bool(const CaseRow &)>;
