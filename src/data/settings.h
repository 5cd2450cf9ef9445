#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

// The user's settings (QSettings, per user): each one's key, type and default said once, here.
namespace settings {

template <class T> class Setting {
public:
    Setting(QString key, T fallback)
        : key_(std::move(key))
        , fallback_(std::move(fallback))
    {
    }
    const QString &key() const { return key_; }
    // The remembered value; the default when there is none (or none of this type).
    T get() const
    {
        const QVariant value = QSettings().value(key_);
        return value.isValid() && value.canConvert<T>() ? value.value<T>() : fallback_;
    }
    void set(const T &value) const { QSettings().setValue(key_, QVariant::fromValue(value)); }
    void forget() const { QSettings().remove(key_); }

private:
    QString key_;
    T fallback_;
};

// The absolute path of the last database opened successfully.
inline const Setting<QString> lastDatabase { QStringLiteral("baseDeDatos/ultima"), QString() };
// The absolute paths of the databases last opened, the newest first (at most eight).
inline const Setting<QStringList> recentDatabases { QStringLiteral("baseDeDatos/recientes"),
    QStringList() };
// The main window's size and place (QWidget::saveGeometry).
inline const Setting<QByteArray> windowGeometry { QStringLiteral("ventana/geometria"),
    QByteArray() };
// Whether the user keeps "Ignorar tildes" ticked.
inline const Setting<bool> ignoreAccents { QStringLiteral("busqueda/ignorarTildes"), false };
// The analysis panel: whether it is shown, and the chart and table kinds last chosen in it.
inline const Setting<bool> analysisShown { QStringLiteral("analisis/visible"), false };
inline const Setting<int> analysisChart { QStringLiteral("analisis/grafico"), 0 };
inline const Setting<int> analysisTable { QStringLiteral("analisis/tabla"), 0 };
// The analysis panel's page last shown (0: the chart and the table, 1: the text analyses) and
// the text analysis last chosen in it.
inline const Setting<int> analysisPage { QStringLiteral("analisis/pagina"), 0 };
inline const Setting<int> analysisText { QStringLiteral("analisis/texto"), 0 };
// The style of the citations copied and exported ("corteidh" or "apa").
inline const Setting<QString> citationStyle { QStringLiteral("citas/estilo"), QString() };
// The size and resolution last chosen for a saved figure: the choice (0 as shown, 1 one column,
// 2 two columns, 3 custom), the custom width and height in centimetres (0: none chosen yet), the
// dots per inch.
inline const Setting<int> figureSize { QStringLiteral("figuras/tamano"), 0 };
inline const Setting<double> figureWidthCm { QStringLiteral("figuras/anchoCm"), 0.0 };
inline const Setting<double> figureHeightCm { QStringLiteral("figuras/altoCm"), 0.0 };
inline const Setting<int> figureResolution { QStringLiteral("figuras/resolucion"), 300 };

// The case table's columns as the user left them, in the order shown: "column:width" for a
// shown column, "column:width:oculta" for a hidden one (column: its index in the table).
inline const Setting<QStringList> tableColumns { QStringLiteral("tabla/columnas"), QStringList() };

// The purposes of the file choosers, each with the folder it last used.
inline const QString kExportsPurpose = QStringLiteral("exportaciones");
inline const QString kSearchesPurpose = QStringLiteral("busquedas");
inline const QString kFiguresPurpose = QStringLiteral("figuras");
// The folder that the file chooser for purpose last used.
inline Setting<QString> folderFor(const QString &purpose)
{
    return Setting<QString>(QStringLiteral("carpetas/") + purpose, QString());
}

} // namespace settings
