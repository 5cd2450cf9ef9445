#pragma once

#include "data/caserow.h"

class CustomSortFilterProxyModel;

// The cases that the proxy shows now, in its order: the typed input of every computation that
// an action runs (charts, tables, exports), built once per action.
CaseRows visibleRows(const CustomSortFilterProxyModel &proxy);
