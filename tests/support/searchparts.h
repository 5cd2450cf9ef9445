#pragma once

#include "filtering/casesession.h"

#include <QStringList>

namespace fixture {

// A caption that no case of a test has: the search leaves no case.
inline const QString kNoCaption = QStringLiteral("ninguna carátula dice esto");

// The names of the parts of the session's search that restrict the cases now, in the order of
// the parts: the criteria's and the checklists' names as saved searches give them, and "Texto"
// for the query over the whole text.
inline QStringList restrictingParts(const CaseSession &session)
{
    QStringList names;
    for (int i = 0; i < SearchPart::kCount; ++i) {
        const SearchPart part = SearchPart::at(i);
        if (!session.restricts(part))
            continue;
        if (part.isCriterion())
            names << QLatin1String(criteria::kCriteria[size_t(i)].name);
        else if (part.isChecklist())
            names << QLatin1String(checklists::kChecklists[size_t(i - criteria::kCount)].name);
        else
            names << QStringLiteral("Texto");
    }
    return names;
}

} // namespace fixture
