#pragma once

#include <QString>

class CaseSession;
class QStatusBar;

// A status message about a change of the search ("Filtro aplicado: País: Perú", "Búsqueda
// abierta: …"): it stays until the search changes again (an undo included), then goes, so that
// the bar never describes a search that is no longer there.
void showSearchMessage(QStatusBar &bar, const QString &message, const CaseSession &session);
