#pragma once

#include <QString>

// The keys of the user's settings (QSettings, per user), each said once here.
namespace settingskeys {

// The absolute path of the last database opened successfully.
inline const QString kLastDatabase = QStringLiteral("baseDeDatos/ultima");
// The absolute paths of the databases last opened, the newest first (at most eight).
inline const QString kRecentDatabases = QStringLiteral("baseDeDatos/recientes");
// The main window's size and place (QWidget::saveGeometry).
inline const QString kWindowGeometry = QStringLiteral("ventana/geometria");
// Whether the user keeps "Ignorar tildes" ticked.
inline const QString kIgnoreAccents = QStringLiteral("busqueda/ignorarTildes");
// The analysis panel: whether it is shown, and the chart and table kinds last chosen in it.
inline const QString kAnalysisShown = QStringLiteral("analisis/visible");
inline const QString kAnalysisChart = QStringLiteral("analisis/grafico");
inline const QString kAnalysisTable = QStringLiteral("analisis/tabla");
// The analysis panel's page last shown (0: the chart and the table, 1: the text analyses) and
// the text analysis last chosen in it.
inline const QString kAnalysisPage = QStringLiteral("analisis/pagina");
inline const QString kAnalysisText = QStringLiteral("analisis/texto");

// The purposes of the file choosers, each with the folder it last used.
inline const QString kExportsPurpose = QStringLiteral("exportaciones");
inline const QString kSearchesPurpose = QStringLiteral("busquedas");
inline const QString kFiguresPurpose = QStringLiteral("figuras");
// The key of the folder last used for purpose.
inline QString folderKey(const QString &purpose)
{
    return QStringLiteral("carpetas/") + purpose;
}

} // namespace settingskeys
