/*
 * Maps the chosen citation style to and from its stored key; a key without a style gives CorteIdh.
 */
#include "interaction/citationstyle.h"

#include "data/settings.h"

namespace citationstyle {

citations::Style remembered()
{
    return citations::styleFromKey(settings::citationStyle.get())
        .value_or(citations::Style::CorteIdh);
}

void remember(citations::Style style)
{
    settings::citationStyle.set(citations::styleKey(style));
}

} // namespace citationstyle
