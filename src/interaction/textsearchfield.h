#pragma once

#include <QString>

class QLineEdit;

// The field of the search over the whole text ("Buscar en todo el texto"): what its tool tip
// explains, and how it shows that its query cannot be read or that the text is still being
// indexed.
namespace textfield {

// The object name of the field, which other programs and tests find it by.
inline constexpr const char *kObjectName = "busquedaTextoLineEdit";

// The query language, one example per rule.
QString help();
// "Consulta no válida: " and why.
QString invalidMessage(const QString &error);

// Marks field while its query cannot be read (error: why; empty: it can): a tinted background, a
// warning sign at its end, and the reason in its tool tip and accessible description.
void markQuery(QLineEdit &field, const QString &error);
// Disables field with the placeholder "Indexando el texto…" while the text is indexed, and
// enables it with its own placeholder afterwards.
void showIndexing(QLineEdit &field, bool indexing);

} // namespace textfield
