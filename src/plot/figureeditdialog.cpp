/*
 * Builds one form group per visible axis and per graph of a canvas, filled from its current state,
 * and writes the edits back on acceptance. Each editor pairs a guarded pointer to the plot object
 * with its widgets and a snapshot of what those widgets read just after being filled. On
 * acceptance the widgets are read again, the fields that differ from the snapshot go to the
 * canvas, and it is replotted once. The canvas pointer is a plain one, so the canvas has to
 * outlive the dialog. Helper functions create the widgets without a parent; the layouts they are
 * added to take them over.
 */
#include "plot/figureeditdialog.h"

#include "plot/figuretitle.h"

#include "ui_figureeditdialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <qcustomplot.h>

namespace {

// The sides in the order their axes are listed, with the name shown for them.
struct AxisSide {
    QCPAxis::AxisType type;
    // Source text, not yet translated: QT_TRANSLATE_NOOP only marks it for extraction, because
    // these tables are initialised before a translator can be installed. The lookup happens
    // through tr() when the dialog is built.
    const char *name;
};
const AxisSide kAxisSides[] = {
    { QCPAxis::atBottom, QT_TRANSLATE_NOOP("FigureEditDialog", "Eje X") },
    { QCPAxis::atLeft, QT_TRANSLATE_NOOP("FigureEditDialog", "Eje Y") },
    { QCPAxis::atTop, QT_TRANSLATE_NOOP("FigureEditDialog", "Eje X superior") },
    { QCPAxis::atRight, QT_TRANSLATE_NOOP("FigureEditDialog", "Eje Y derecho") },
};

// One entry of a combo box. The value is a plain int so that axis scales, pen styles and marker
// shapes, three unrelated enums, can share choiceBox; the apply methods cast it back.
struct Choice {
    const char *name;
    int value;
};
const Choice kScales[] = {
    { QT_TRANSLATE_NOOP("FigureEditDialog", "lineal"), QCPAxis::stLinear },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "logarítmica"), QCPAxis::stLogarithmic },
};
// Qt::NoPen stands for a series drawn without a line, only its markers.
const Choice kLineStyles[] = {
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Continua"), Qt::SolidLine },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Discontinua"), Qt::DashLine },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Raya y punto"), Qt::DashDotLine },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Punteada"), Qt::DotLine },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Ninguna"), Qt::NoPen },
};
const Choice kMarkers[] = {
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Ninguno"), QCPScatterStyle::ssNone },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Punto"), QCPScatterStyle::ssDot },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Círculo"), QCPScatterStyle::ssCircle },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Disco"), QCPScatterStyle::ssDisc },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Cuadrado"), QCPScatterStyle::ssSquare },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Rombo"), QCPScatterStyle::ssDiamond },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Triángulo"), QCPScatterStyle::ssTriangle },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Triángulo invertido"),
        QCPScatterStyle::ssTriangleInverted },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Cruz"), QCPScatterStyle::ssCross },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Más"), QCPScatterStyle::ssPlus },
    { QT_TRANSLATE_NOOP("FigureEditDialog", "Estrella"), QCPScatterStyle::ssStar },
};

// The previous ticker of an axis turned logarithmic, given back when it turns linear again.
constexpr char kLinearTicker[] = "voranzevLinearTicker";

// Stores the enum value as item data, so reading a choice back does not depend on its position or
// translated text. N is deduced from the table, so a new entry needs no count updated.
template <std::size_t N>
QComboBox *choiceBox(const Choice (&choices)[N], int current, const QString &objectName)
{
    auto *box = new QComboBox;
    box->setObjectName(objectName);
    for (const Choice &c : choices)
        box->addItem(FigureEditDialog::tr(c.name), c.value);
    int index = box->findData(current);
    // Adding the unlisted value as an extra item lets it survive an untouched dialog.
    // Qt::DashDotDotLine, for example, is not among the five line styles, so it becomes "(otro)"
    // at index 5 and reads back unchanged.
    if (index < 0) { // a style of the chart that the list does not name
        box->addItem(FigureEditDialog::tr("(otro)"), current);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    return box;
}

QDoubleSpinBox *numberBox(
    double value, double minimum, double maximum, int decimals, const QString &objectName)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(objectName);
    // Decimals and range must precede the value: setValue rounds and clamps to the settings in
    // force at that moment, and a new spin box has two decimals and a maximum of 99.99.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

// An axis limit written as the axis writes its tick labels ("1980.2" where the ticks read
// "1984", rather than "1980.200"), and read back the same way.
class LimitBox : public QDoubleSpinBox {
public:
    // The members are initialised before the body because setDecimals refreshes the text, which
    // already calls textFromValue below. Of the axis's number format only the first letter matters
    // here: "gb" gives 'g', the rest being about how powers are drawn.
    explicit LimitBox(const QCPAxis &axis)
        : locale_(axis.parentPlot()->locale())
        , format_(axis.numberFormat().isEmpty() ? 'g' : axis.numberFormat().at(0).toLatin1())
        , precision_(axis.numberPrecision())
    {
        setLocale(locale_);
        setDecimals(kLimitDecimals); // the value keeps what the text rounds
    }

    // With format 'g' and precision 6, a limit of 1980.234567 is shown as "1980.23" while the box
    // still holds the longer value.
    QString textFromValue(double value) const override
    {
        return locale_.toString(value, format_, precision_);
    }
    // Text that is not a number converts to 0; validate is what keeps such text from counting as
    // acceptable.
    double valueFromText(const QString &text) const override
    {
        return locale_.toDouble(text.trimmed());
    }
    // Answers Intermediate rather than Invalid for unfinished or out-of-range text, since Invalid
    // would refuse the keystroke. A lone "-" or "1e" can thus be typed on the way to a number.
    QValidator::State validate(QString &text, int &) const override
    {
        bool ok = false;
        const double value = locale_.toDouble(text.trimmed(), &ok);
        return ok && value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                              : QValidator::Intermediate;
    }

private:
    static constexpr int kLimitDecimals = 12;
    QLocale locale_;
    char format_;
    int precision_;
};

QDoubleSpinBox *limitBox(const QCPAxis &axis, double value, const QString &objectName)
{
    auto *box = new LimitBox(axis);
    box->setObjectName(objectName);
    // An axis limit beyond these bounds is clamped in the box, but the snapshot is taken from the
    // box too, so the axis keeps its own limit unless the user edits this one.
    box->setRange(-1e12, 1e12);
    box->setValue(value);
    return box;
}

QLineEdit *textBox(const QString &text, const QString &objectName)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    return edit;
}

// Opaque colours use the short form and translucent ones put alpha first: red at alpha 128 becomes
// "#80ff0000". QColor parses both forms, so the text can be turned back into the same colour.
QString colourName(const QColor &colour)
{
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// A title is recognised purely by position and type: a text element in the top left cell. Any
// other element there, such as an axis rect, fails the cast and counts as no title.
QCPTextElement *findTitle(QCustomPlot &canvas)
{
    QCPLayoutGrid *layout = canvas.plotLayout();
    if (layout->rowCount() == 0 || layout->columnCount() == 0)
        return nullptr;
    return qobject_cast<QCPTextElement *>(layout->element(0, 0));
}

// A new title is 1.2 times the size of the tick labels.
QFont titleFont(const QCustomPlot &canvas)
{
    QFont font = canvas.xAxis ? canvas.xAxis->tickLabelFont() : canvas.font();
    // pointSizeF is -1 for a font sized in pixels, so that case scales the pixel size instead: 9
    // pt becomes 10.8 pt, while 12 px becomes 14.4 and rounds to 14.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.2);
    else
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * 1.2)));
    return font;
}

// Scale type and ticker change together, as a linear ticker does not place its ticks by powers.
// The replaced ticker is parked in a dynamic property of the axis, so it outlives this dialog and
// a later one can restore it.
void setScale(QCPAxis &axis, QCPAxis::ScaleType scale)
{
    // Without this return, a second call for the logarithmic scale would save the logarithmic
    // ticker over the linear one.
    if (axis.scaleType() == scale)
        return;
    if (scale == QCPAxis::stLogarithmic) {
        axis.setProperty(kLinearTicker, QVariant::fromValue(axis.ticker()));
        axis.setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    } else {
        // An axis that was logarithmic from the start has no saved ticker, so it gets a default
        // one.
        const auto saved = axis.property(kLinearTicker).value<QSharedPointer<QCPAxisTicker>>();
        axis.setTicker(saved ? saved : QSharedPointer<QCPAxisTicker>::create());
    }
    axis.setScaleType(scale);
}

QGroupBox *addGroup(QWidget *container, const QString &title, const QString &objectName)
{
    auto *group = new QGroupBox(title);
    group->setObjectName(objectName);
    // The cast is unchecked: the container's layout must be a QVBoxLayout whose last item is the
    // spacer.
    auto *layout = static_cast<QVBoxLayout *>(container->layout());
    layout->insertWidget(layout->count() - 1, group); // before the closing spacer
    return group;
}

} // namespace

// Axes are gathered rect by rect and, within a rect, in the order of kAxisSides; hidden ones get
// no editor. The canvas is dereferenced at once and must not be null.
FigureEditDialog::FigureEditDialog(QCustomPlot *canvas, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::FigureEditDialog>())
    , canvas_(canvas)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Aceptar"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));

    if (QCPTextElement *title = findTitle(*canvas_))
        initialTitle_ = title->text();
    ui->titleEdit->setText(initialTitle_);

    for (QCPAxisRect *rect : canvas_->axisRects()) {
        for (const AxisSide &side : kAxisSides) {
            for (QCPAxis *axis : rect->axes(side.type)) {
                if (axis->visible())
                    addAxisEditor(axis, tr(side.name));
            }
        }
    }
    // Graph indices start at 0, but an unnamed series is titled from 1, as "Curva 1".
    for (int i = 0; i < canvas_->graphCount(); ++i)
        addGraphEditor(canvas_->graph(i), i + 1);
    // A tab with nothing to edit is taken out, and if no tab remains the whole tab widget is
    // hidden, leaving the title field.
    if (graphs_.empty())
        ui->tabs->removeTab(ui->tabs->indexOf(ui->curvesTab));
    if (axes_.empty())
        ui->tabs->removeTab(ui->tabs->indexOf(ui->axesTab));
    ui->tabs->setVisible(ui->tabs->count() > 0);
}

FigureEditDialog::~FigureEditDialog() = default;

void FigureEditDialog::addAxisEditor(QCPAxis *axis, const QString &title)
{
    // The size before the push is the editor's future index in axes_, so the object names run
    // "axis0", "axis1" and so on.
    QGroupBox *group
        = addGroup(ui->axesContainer, title, QStringLiteral("axis%1").arg(axes_.size()));
    auto *form = new QFormLayout(group);
    // Initialised in the member order of AxisEditor. The snapshot starts empty and is filled from
    // the widgets further down.
    AxisEditor e { axis, limitBox(*axis, axis->range().lower, QStringLiteral("minimum")),
        limitBox(*axis, axis->range().upper, QStringLiteral("maximum")),
        textBox(axis->label(), QStringLiteral("label")),
        choiceBox(kScales, axis->scaleType(), QStringLiteral("scale")), {} };
    form->addRow(tr("Mínimo"), e.minimum);
    form->addRow(tr("Máximo"), e.maximum);
    form->addRow(tr("Etiqueta"), e.label);
    form->addRow(tr("Escala"), e.scale);
    // Read from the widgets rather than the axis, so rounding or clamping by a box is part of the
    // baseline and does not look like an edit.
    e.initial = e.read();
    axes_.push_back(e);
}

void FigureEditDialog::addGraphEditor(QCPGraph *graph, int number)
{
    const QString title = graph->name().isEmpty() ? tr("Curva %1").arg(number) : graph->name();
    QGroupBox *group
        = addGroup(ui->curvesContainer, title, QStringLiteral("curve%1").arg(graphs_.size()));
    auto *form = new QFormLayout(group);
    // A graph without a line may still carry a solid pen for its markers, so its line style
    // decides first and the pen's style counts only when a line is drawn.
    const int lineStyle
        = graph->lineStyle() == QCPGraph::lsNone ? int(Qt::NoPen) : int(graph->pen().style());
    // The colour field is left null here because addColourField both creates it and adds its row,
    // which belongs between width and marker.
    GraphEditor e { graph, textBox(graph->name(), QStringLiteral("label")),
        choiceBox(kLineStyles, lineStyle, QStringLiteral("lineStyle")),
        numberBox(graph->pen().widthF(), 0, 50, 1, QStringLiteral("width")), nullptr,
        choiceBox(kMarkers, graph->scatterStyle().shape(), QStringLiteral("marker")),
        numberBox(graph->scatterStyle().size(), 0, 100, 1, QStringLiteral("markerSize")), {} };
    form->addRow(tr("Etiqueta"), e.name);
    form->addRow(tr("Estilo de línea"), e.lineStyle);
    form->addRow(tr("Ancho"), e.width);
    e.colour = addColourField(form, graph->pen().color());
    form->addRow(tr("Marcador"), e.marker);
    form->addRow(tr("Tamaño del marcador"), e.markerSize);
    // Has to follow the colour assignment: read() dereferences every widget pointer.
    e.initial = e.read();
    graphs_.push_back(e);
}

// A colour is typed (#rrggbb or a colour name) or picked in the colour dialog.
QLineEdit *FigureEditDialog::addColourField(QFormLayout *form, const QColor &colour)
{
    auto *row = new QHBoxLayout;
    QLineEdit *edit = textBox(colourName(colour), QStringLiteral("colour"));
    auto *pick = new QToolButton;
    pick->setText(QStringLiteral("…"));
    pick->setToolTip(tr("Elegir un color"));
    row->addWidget(edit);
    row->addWidget(pick);
    form->addRow(tr("Color"), row);
    // Connected after the initial text is set, so filling the field does not trigger a check. A
    // colour picked in the dialog arrives through setText and is checked like a typed one.
    connect(edit, &QLineEdit::textChanged, this, &FigureEditDialog::updateOkButton);
    connect(pick, &QToolButton::clicked, this, [this, edit] {
        const QColor chosen = QColorDialog::getColor(QColor(edit->text()), this, tr("Color"),
            QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        // Cancelling the colour dialog returns an invalid colour, and the text then stays as it
        // was.
        if (chosen.isValid())
            edit->setText(colourName(chosen));
    });
    return edit;
}

// A colour that is not one cannot be applied.
void FigureEditDialog::updateOkButton()
{
    bool valid = true;
    // One bad colour in any series blocks acceptance for the whole dialog, since accept applies
    // all editors together.
    for (const GraphEditor &e : graphs_)
        valid = valid && QColor::isValidColor(e.colour->text());
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

FigureEditDialog::AxisFields FigureEditDialog::AxisEditor::read() const
{
    return { minimum->value(), maximum->value(), label->text(), scale->currentData().toInt() };
}

FigureEditDialog::GraphFields FigureEditDialog::GraphEditor::read() const
{
    return { name->text(), lineStyle->currentData().toInt(), width->value(), colour->text(),
        marker->currentData().toInt(), markerSize->value() };
}

// Everything is applied before the single replot, so no half-changed figure is drawn; the base
// class then closes the dialog.
void FigureEditDialog::accept()
{
    applyTitle();
    for (const AxisEditor &e : axes_)
        applyAxis(e);
    for (const GraphEditor &e : graphs_)
        applyGraph(e);
    canvas_->replot();
    QDialog::accept();
}

void FigureEditDialog::applyTitle()
{
    const QString text = ui->titleEdit->text();
    if (text == initialTitle_)
        return;
    QCPLayoutGrid *layout = canvas_->plotLayout();
    QCPTextElement *title = findTitle(*canvas_);
    if (text.isEmpty()) {
        if (title) {
            layout->remove(title);
            layout->simplify(); // drops the emptied title row
        }
    } else if (title) {
        title->setText(text);
    } else {
        // The new row pushes the existing content down by one, freeing cell (0, 0), where
        // findTitle looks. The layout takes ownership of the element.
        layout->insertRow(0);
        layout->addElement(0, 0, new FigureTitle(canvas_, text, titleFont(*canvas_)));
    }
}

// Only what the user changed is applied, so values rounded for display stay exact.
void FigureEditDialog::applyAxis(const AxisEditor &e)
{
    // The guarded pointer is null if the axis was deleted while the dialog was open.
    if (!e.axis)
        return;
    const AxisFields now = e.read();
    // The scale goes first because switching to logarithmic makes QCustomPlot adjust a range that
    // touches or crosses zero. The range is fetched afterwards, so the typed limits are laid over
    // the adjusted one.
    if (now.scale != e.initial.scale)
        setScale(*e.axis, static_cast<QCPAxis::ScaleType>(now.scale));
    if (now.label != e.initial.label)
        e.axis->setLabel(now.label);
    QCPRange range = e.axis->range();
    // The limits are merged one by one: on an axis from 0.123456 to 100, typing a maximum of 50
    // keeps the lower limit at full precision.
    if (now.minimum != e.initial.minimum)
        range.lower = now.minimum;
    if (now.maximum != e.initial.maximum)
        range.upper = now.maximum;
    if (now.minimum != e.initial.minimum || now.maximum != e.initial.maximum)
        e.axis->setRange(range.lower, range.upper);
}

void FigureEditDialog::applyGraph(const GraphEditor &e)
{
    if (!e.graph)
        return;
    QCPGraph &graph = *e.graph;
    const GraphFields now = e.read();
    if (now.name != e.initial.name)
        graph.setName(now.name);
    // Pen and marker style are edited as copies and handed back at the end, because the getters
    // give values and not handles into the graph.
    QPen pen = graph.pen();
    QCPScatterStyle marker = graph.scatterStyle();
    if (now.lineStyle != e.initial.lineStyle) {
        const auto style = static_cast<Qt::PenStyle>(now.lineStyle);
        if (style == Qt::NoPen) {
            graph.setLineStyle(QCPGraph::lsNone); // the pen still draws the markers
        } else {
            pen.setStyle(style);
            // Only a graph that had no line is switched to a plain one; step or impulse styles
            // survive a change of dash pattern.
            if (graph.lineStyle() == QCPGraph::lsNone)
                graph.setLineStyle(QCPGraph::lsLine);
        }
    }
    if (now.width != e.initial.width)
        pen.setWidthF(now.width);
    if (now.colour != e.initial.colour) {
        const QColor colour(now.colour);
        pen.setColor(colour);
        // A marker without a pen of its own is drawn with the graph's pen and follows the new
        // colour by itself. One with its own pen or fill has to be recoloured here, keeping pen
        // width and brush pattern.
        if (marker.isPenDefined()) {
            QPen markerPen = marker.pen();
            markerPen.setColor(colour);
            marker.setPen(markerPen);
        }
        if (marker.brush().style() != Qt::NoBrush) {
            QBrush fill = marker.brush();
            fill.setColor(colour);
            marker.setBrush(fill);
        }
    }
    if (now.marker != e.initial.marker)
        marker.setShape(static_cast<QCPScatterStyle::ScatterShape>(now.marker));
    if (now.markerSize != e.initial.markerSize)
        marker.setSize(now.markerSize);
    graph.setPen(pen);
    graph.setScatterStyle(marker);
}
