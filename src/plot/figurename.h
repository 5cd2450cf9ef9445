#pragma once

#include <QString>

// The file name (without extension) that the save dialog proposes for a figure of the kind
// named kindName: the words before a colon, accents folded, in lower case, joined by hyphens.
// "Porcentaje de Casos por País: Gráfico de Torta" gives "porcentaje-de-casos-por-pais";
// "figura" when no letter or digit is left.
QString figureFileName(const QString &kindName);
