#pragma once

#include "data/citations.h"

// The style of the citations that the application copies and exports, chosen once and kept in
// the user's settings ("Corte IDH" unless chosen otherwise).
namespace citationstyle {

citations::Style remembered();
void remember(citations::Style style);

} // namespace citationstyle
