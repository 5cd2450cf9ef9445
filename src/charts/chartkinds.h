#pragma once

#include <QStringList>

// The fourteen chart kinds, in the order of the chart dialog's choice list.
QStringList chartKindNames();
