/*
 * Offers size and resolution controls for saving a figure and turns the choice into a
 * FigureGeometry. The controls start from the stored settings; every later change runs update(),
 * which refreshes the enabled state, the size boxes and the summary line. The save function at the
 * end places these options in the file chooser, stores the choice once a path is accepted, and
 * passes the geometry on to the writer.
 */
#include "plot/figuresaveoptions.h"

#include "data/settings.h"
#include "plot/plotcanvas.h"
#include "ui/filechooser.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Sizes in centimetres between these bounds: a figure smaller than a stamp has no room for its
// text, and one larger than a poster is not what a journal takes.
constexpr double kSmallestCm = 2;
constexpr double kLargestCm = 100;

QString centimetresText(double cm)
{
    return QLocale(QLocale::Spanish).toString(cm, 'f', 1);
}

} // namespace

// An empty size is replaced by 375 × 300, since centimetres() divides by the shown width.
// canvasDpi is a divisor too and must be above zero.
FigureSaveOptions::FigureSaveOptions(const QSize &shown, double canvasDpi, QWidget *parent)
    : QGroupBox(tr("Tamaño y resolución"), parent)
    , shown_(shown.isEmpty() ? QSize(375, 300) : shown)
    , canvasDpi_(canvasDpi)
    , size_(new QComboBox)
    , width_(new QDoubleSpinBox)
    , height_(new QDoubleSpinBox)
    , resolution_(new QComboBox)
    , summary_(new QLabel)
{
    setObjectName(QStringLiteral("opcionesFigura"));
    size_->setObjectName(QStringLiteral("tamanoFiguraCombo"));
    size_->setAccessibleName(tr("Tamaño de la figura"));
    size_->addItems({ tr("Como en pantalla"), tr("Una columna (8,4 cm)"),
        tr("Dos columnas (17,4 cm)"), tr("Personalizado (cm × cm)") });
    for (auto [box, name, accessible] :
        { std::tuple { width_, "anchoFiguraSpin", tr("Ancho de la figura en centímetros") },
            std::tuple { height_, "altoFiguraSpin", tr("Alto de la figura en centímetros") } }) {
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(accessible);
        box->setLocale(QLocale(QLocale::Spanish));
        box->setDecimals(1);
        box->setSingleStep(0.1);
        // The range also applies to values set from code, so a derived size outside it is shown
        // clamped, although centimetres() still returns it exactly for the fixed choices.
        box->setRange(kSmallestCm, kLargestCm);
        box->setSuffix(QStringLiteral(" cm"));
    }
    resolution_->setObjectName(QStringLiteral("resolucionFiguraCombo"));
    resolution_->setAccessibleName(tr("Resolución de la figura"));
    for (const int ppp : kResolutions)
        resolution_->addItem(tr("%1 ppp").arg(ppp), ppp);
    summary_->setObjectName(QStringLiteral("resumenFiguraLabel"));

    auto *sizeLabel = new QLabel(tr("Tamaño:"));
    sizeLabel->setBuddy(size_);
    auto *times = new QLabel(QStringLiteral("×"));
    auto *resolutionLabel = new QLabel(tr("Resolución:"));
    resolutionLabel->setBuddy(resolution_);
    auto *grid = new QGridLayout(this);
    grid->addWidget(sizeLabel, 0, 0);
    grid->addWidget(size_, 0, 1);
    grid->addWidget(width_, 0, 2);
    grid->addWidget(times, 0, 3);
    grid->addWidget(height_, 0, 4);
    grid->addWidget(resolutionLabel, 1, 0);
    grid->addWidget(resolution_, 1, 1);
    grid->addWidget(summary_, 1, 2, 1, 3);
    grid->setColumnStretch(1, 1);

    const QSizeF shownCm = shownCentimetres(shown_, canvasDpi_);
    const double width = settings::figureWidthCm.get();
    const double height = settings::figureHeightCm.get();
    // A stored size of zero or less counts as none remembered, and the box then starts from the
    // size on screen.
    width_->setValue(width > 0 ? width : shownCm.width());
    height_->setValue(height > 0 ? height : shownCm.height());
    // Clamped to the four entries, so a stored index out of range still selects something. An
    // unknown resolution falls back to the second entry.
    size_->setCurrentIndex(std::clamp(settings::figureSize.get(), 0, 3));
    const int remembered = resolution_->findData(settings::figureResolution.get());
    resolution_->setCurrentIndex(remembered >= 0 ? remembered : 1);

    // Connected after the initial values are in place, so filling the controls does not run
    // update() several times; the one call below settles the state. This update() is the class's
    // own and hides QWidget::update().
    connect(size_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { update(); });
    connect(
        resolution_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { update(); });
    connect(width_, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { update(); });
    connect(height_, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { update(); });
    update();
}

void FigureSaveOptions::setFilter(const QString &filter)
{
    // A name without extension makes saveTarget take the format from the filter alone. If no
    // format results, the resolution stays available.
    const std::optional<FigureFormat> format = saveTarget(QStringLiteral("figura"), filter).format;
    raster_ = !format || isRaster(*format);
    update();
}

QSizeF FigureSaveOptions::centimetres() const
{
    const QSizeF shownCm = shownCentimetres(shown_, canvasDpi_);
    // A 375 × 300 canvas has a ratio of 0.8, so a width of 8.4 cm comes with a height of 6.72 cm.
    const double ratio = shownCm.height() / shownCm.width(); // the figure's proportion on screen
    switch (size_->currentIndex()) {
    case OneColumn:
        return QSizeF(kOneColumnCm, kOneColumnCm * ratio);
    case TwoColumns:
        return QSizeF(kTwoColumnsCm, kTwoColumnsCm * ratio);
    case Custom:
        return QSizeF(width_->value(), height_->value());
    default:
        return shownCm;
    }
}

int FigureSaveOptions::ppp() const
{
    return resolution_->currentData().toInt();
}

FigureGeometry FigureSaveOptions::geometry() const
{
    if (size_->currentIndex() == AsShown) {
        // Exactly the pixels shown, each drawn at the resolution chosen.
        FigureGeometry g = physicalGeometry(centimetres(), ppp(), canvasDpi_);
        g.layout = shown_;
        return g;
    }
    return physicalGeometry(centimetres(), ppp(), canvasDpi_);
}

void FigureSaveOptions::remember() const
{
    settings::figureSize.set(size_->currentIndex());
    settings::figureResolution.set(ppp());
    // For the other choices the boxes hold derived sizes, which would overwrite the last custom
    // size.
    if (size_->currentIndex() == Custom) {
        settings::figureWidthCm.set(width_->value());
        settings::figureHeightCm.set(height_->value());
    }
}

void FigureSaveOptions::update()
{
    const bool custom = size_->currentIndex() == Custom;
    width_->setEnabled(custom);
    height_->setEnabled(custom);
    if (!custom) {
        // Blocked because setValue emits valueChanged, which is connected to update() and would
        // re-enter it. The boxes keep these figures when the user switches to the custom size, as
        // a starting point.
        const QSignalBlocker quietWidth(width_), quietHeight(height_);
        const QSizeF cm = centimetres();
        width_->setValue(cm.width());
        height_->setValue(cm.height());
    }
    resolution_->setEnabled(raster_);
    // Computed again from the choice rather than read from the boxes, so it carries no rounding to
    // one decimal for the fixed sizes.
    const QSizeF cm = centimetres();
    QString text = tr("%1 × %2 cm").arg(centimetresText(cm.width()), centimetresText(cm.height()));
    if (raster_) {
        const FigureGeometry g = geometry();
        text += tr(" · %1 × %2 píxeles")
                    .arg(qRound(g.layout.width() * g.scale))
                    .arg(qRound(g.layout.height() * g.scale));
    } else {
        text += tr(" · vectorial");
    }
    summary_->setText(text);
}

// The options live on the stack for the whole call, as the chooser receives their address and a
// callback that refers to them. metadata is called only once a path has been chosen, and may be
// empty.
QString saveFigureWithChooser(QWidget *parent, QCustomPlot &canvas, const QString &baseName,
    const QString &purpose, const std::function<FigureMetadata()> &metadata)
{
    const auto *plot = qobject_cast<const PlotCanvas *>(&canvas);
    // A canvas that is not a PlotCanvas has no dpi of its own to ask for, so that of a default
    // PlotCanvas stands in.
    FigureSaveOptions options(canvas.size(), plot ? plot->dpi() : PlotCanvas().dpi());
    const filechooser::Chosen chosen = filechooser::chooseFileToSave(parent,
        QCoreApplication::translate("FigureSaveOptions", "Guardar la figura"), figureFilters(),
        baseName, purpose, &options,
        [&options](const QString &filter) { options.setFilter(filter); });
    if (chosen.path.isEmpty())
        return QString();
    // Done before writing, so the choice is kept even when the save fails.
    options.remember();
    const SaveTarget target = saveTarget(chosen.path, chosen.filter);
    if (!saveFigureAs(canvas, chosen.path, chosen.filter, options.geometry(),
            metadata ? metadata() : FigureMetadata()))
        return QString();
    return target.path;
}
