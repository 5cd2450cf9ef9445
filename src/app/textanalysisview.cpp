/*
 * Builds the page's controls, reports their changes and displays the results it is handed. A
 * changed choice goes out as choiceChanged, the listener reads kind(), window() and the other
 * getters, and the finished Result comes back through show(). Between the two the controls may be
 * ahead of the table, so shownKind_ and shownWindow_ record what is on screen, and copying, saving
 * and double-clicks work from that shown state. The figure exists only for a trend without a
 * notice: canvas_ is null otherwise, and show() replaces it each time.
 */
#include "app/textanalysisview.h"

#include "app/textanalyses.h"
#include "charts/chartdraw.h"
#include "data/diagnostics.h"
#include "data/settings.h"
#include "data/tsv.h"
#include "filtering/searchwords.h"
#include "interaction/tablecopy.h"
#include "interaction/tablehelpers.h"
#include "plot/figurecaption.h"
#include "plot/figuresaver.h"
#include "plot/plotcanvas.h"
#include "tables/tabledialog.h"
#include "tables/texttablemodel.h"
#include "ui/filechooser.h"
#include "ui/keyboardorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>

namespace {

using textanalysis::Kind;

// A label and its control, side by side.
QWidget *labelled(const QString &text, QWidget *control)
{
    auto *part = new QWidget;
    auto *layout = new QHBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text);
    label->setBuddy(control);
    layout->addWidget(label);
    layout->addWidget(control);
    return part;
}

} // namespace

TextAnalysisView::TextAnalysisView(QWidget &messages)
    : messages_(messages)
    , choice_(new QComboBox)
    , window_(new QSpinBox)
    , minimum_(new QSpinBox)
    , split_(new QComboBox)
    , stopWords_(new QCheckBox(tr("Omitir palabras vacías")))
    , caption_(new QLabel)
    , saveImage_(new QPushButton(tr("Guardar imagen…")))
    , canvasSlot_(new QVBoxLayout)
    , figurePart_(new QWidget)
    , view_(new QTableView)
    , model_(new TextTableModel(this))
    , notice_(new QLabel)
{
    setObjectName(QStringLiteral("analisisTextoPagina"));
    choice_->setObjectName(QStringLiteral("analisisTextoCombo"));
    choice_->setAccessibleName(tr("Análisis del texto del panel"));
    choice_->addItems(textanalysis::kindNames());
    // The stored number may not fit the list of analyses, so anything outside 0 to kKindCount - 1
    // falls back to the first one.
    const int remembered = settings::analysisText.get();
    choice_->setCurrentIndex(
        remembered >= 0 && remembered < textanalysis::kKindCount ? remembered : 0);

    window_->setObjectName(QStringLiteral("analisisTextoVentana"));
    window_->setAccessibleName(tr("Palabras a cada lado de la consulta"));
    window_->setRange(textanalysis::kMinimumWindow, textanalysis::kMaximumWindow);
    window_->setValue(textanalysis::kDefaultWindow);
    minimum_->setObjectName(QStringLiteral("analisisTextoMinimo"));
    minimum_->setAccessibleName(tr("Mínimo de veces junto a la consulta"));
    minimum_->setRange(1, 1000000);
    minimum_->setValue(textanalysis::kDefaultMinimum);
    split_->setObjectName(QStringLiteral("analisisTextoDividir"));
    split_->setAccessibleName(tr("Dividir la tendencia por una lista"));
    // The item data carries the checklist's number, with -1 for no split. split() reads this data
    // and not the position, which is one higher: checklist 0 stands at position 1.
    split_->addItem(tr("Sin dividir"), -1);
    for (int list = 0; list < checklists::kCount; ++list)
        split_->addItem(searchwords::listName(checklists::Id(list)), list);
    stopWords_->setObjectName(QStringLiteral("analisisTextoPalabrasVacias"));
    stopWords_->setAccessibleName(stopWords_->text());
    stopWords_->setToolTip(tr("Deja fuera de la lista los artículos, preposiciones, conjunciones, "
                              "pronombres y las formas de «ser», «estar» y «haber»"));
    stopWords_->setChecked(true);

    auto *windowPart = new QWidget;
    auto *windowLayout = new QHBoxLayout(windowPart);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(labelled(tr("Ventana:"), window_));
    windowLayout->addWidget(labelled(tr("Mínimo:"), minimum_));
    windowPart_ = windowPart;
    splitPart_ = labelled(tr("Dividir por:"), split_);
    auto *options = new QHBoxLayout;
    options->addWidget(windowPart_);
    options->addWidget(splitPart_);
    options->addWidget(stopWords_);
    options->addStretch();

    caption_->setObjectName(QStringLiteral("analisisTextoLinea"));
    caption_->setWordWrap(true);
    caption_->setTextFormat(Qt::PlainText);
    caption_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *copyButton = new QPushButton(tr("Copiar"));
    copyButton->setObjectName(QStringLiteral("analisisTextoCopiarButton"));
    copyButton->setAccessibleName(tr("Copiar la tabla del análisis del texto"));
    auto *saveData = new QPushButton(tr("Guardar datos…"));
    saveData->setObjectName(QStringLiteral("analisisTextoGuardarDatosButton"));
    saveData->setAccessibleName(tr("Guardar los datos del análisis del texto en XLSX o CSV"));
    saveImage_->setObjectName(QStringLiteral("analisisTextoGuardarImagenButton"));
    saveImage_->setAccessibleName(tr("Guardar la figura de la tendencia como imagen"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(saveData);
    buttons->addWidget(saveImage_);
    buttons->addStretch();

    view_->setObjectName(QStringLiteral("analisisTextoTablaView"));
    view_->setAccessibleName(tr("Tabla del análisis del texto"));
    view_->setModel(model_);
    keyboard::leaveWithTab(*view_); // one stop of Tab; the arrows move inside
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The mark is cleared before sorting is switched on, because setSortingEnabled sorts at once
    // by the column the header marks. With -1 the rows keep the order of the analysis until a
    // heading is clicked.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(true);
    view_->horizontalHeader()->setStretchLastSection(true);
    // Widths are estimated from a limited number of rows, so that resizing the columns in show()
    // stays quick on a long word list.
    view_->horizontalHeader()->setResizeContentsPrecision(200);
    installCopyShortcut(*view_, [this] { copy(true); });
    // The button in the table's corner selects every cell.
    if (auto *corner = view_->findChild<QAbstractButton *>())
        corner->setAccessibleName(tr("Seleccionar toda la tabla"));
    notice_->setObjectName(QStringLiteral("analisisTextoAviso"));
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->hide();

    auto *figureLayout = new QVBoxLayout(figurePart_);
    figureLayout->setContentsMargins(0, 0, 0, 0);
    figureLayout->addLayout(canvasSlot_);
    auto *tablePart = new QWidget;
    auto *tableLayout = new QVBoxLayout(tablePart);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(view_, 1);
    tableLayout->addWidget(notice_);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(figurePart_);
    split->addWidget(tablePart);
    split->setChildrenCollapsible(false);
    // Only the proportion matters: the splitter scales these to its real height, 3 parts for the
    // figure to 2 for the table.
    split->setSizes({ 3000, 2000 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choice_);
    layout->addLayout(options);
    layout->addWidget(caption_);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);
    // Tab walks the page as it is read.
    QWidget *const order[] = { choice_, window_, minimum_, split_, stopWords_, copyButton, saveData,
        saveImage_, view_ };
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Connected only now that the controls have their first values: setting those above must not
    // write the setting back or announce a change. The setting is stored and the options are
    // adjusted before choiceChanged goes out, so a listener finds the page already in its new
    // state.
    connect(choice_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int kind) {
        settings::analysisText.set(kind);
        showOptions();
        emit choiceChanged();
    });
    for (QSpinBox *box : { window_, minimum_ })
        connect(
            box, qOverload<int>(&QSpinBox::valueChanged), this, &TextAnalysisView::choiceChanged);
    connect(split_, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &TextAnalysisView::choiceChanged);
    connect(stopWords_, &QCheckBox::toggled, this, &TextAnalysisView::choiceChanged);
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(false); });
    connect(saveData, &QPushButton::clicked, this, [this] {
        // Takes the model's table and shownKind_, so the sheet's name fits the rows on screen even
        // when the choice has moved on.
        saveTableSheet(&messages_, model_->table().sheet(textanalysis::sheetName(shownKind_)));
    });
    connect(saveImage_, &QPushButton::clicked, this, &TextAnalysisView::saveImage);
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // In the word lists the first column holds the word; a trend's rows do not stand for
        // words, so a double-click there does nothing.
        if (shownKind_ != Kind::Trend && index.isValid())
            emit wordChosen(shownKind_, model_->table().text(index.row(), 0));
    });
    showOptions();
}

TextAnalysisView::~TextAnalysisView() = default;

Kind TextAnalysisView::kind() const
{
    // currentIndex() is -1 when nothing is chosen, hence the floor of 0. Otherwise the position is
    // the Kind itself, so textanalysis::kindNames() must list the names in the order of the
    // enumeration.
    return Kind(std::max(0, choice_->currentIndex()));
}

int TextAnalysisView::window() const
{
    return window_->value();
}

int TextAnalysisView::minimum() const
{
    return minimum_->value();
}

bool TextAnalysisView::omitStopWords() const
{
    return stopWords_->isChecked();
}

std::optional<checklists::Id> TextAnalysisView::split() const
{
    const int list = split_->currentData().toInt();
    return list < 0 ? std::nullopt : std::optional(checklists::Id(list));
}

// Hides the options that the chosen analysis does not use. Hidden ones keep their values, so going
// from the collocates to the trend and back finds the same window and minimum.
void TextAnalysisView::showOptions()
{
    const Kind k = kind();
    windowPart_->setVisible(k == Kind::Collocates);
    splitPart_->setVisible(k == Kind::Trend);
    stopWords_->setVisible(k != Kind::Trend);
}

void TextAnalysisView::show(
    Kind kind, int window, const textanalyses::Result &result, const QString &caption)
{
    shownKind_ = kind;
    shownWindow_ = window;
    // The order the user chose stays across updates of the same analysis.
    QHeaderView *header = view_->horizontalHeader();
    // Read before setTable, because the old headings are gone afterwards. Only under equal
    // headings does a column number keep its meaning: a table sorted by column 2 is sorted by
    // column 2 again after an update, while one with other headings starts in its own order.
    const bool sameColumns = model_->table().headers() == result.table.headers();
    const int sortedBy = sameColumns ? header->sortIndicatorSection() : -1;
    const Qt::SortOrder order = header->sortIndicatorOrder();
    model_->setTable(result.table);
    if (sortedBy >= 0)
        model_->sort(sortedBy, order);
    else
        header->setSortIndicator(-1, Qt::AscendingOrder);
    view_->resizeColumnsToContents();
    notice_->setText(result.notice);
    notice_->setVisible(!result.notice.isEmpty());

    // A refused trend has a notice and no lines, so it is laid out like a word list: the caption
    // above, no figure and no image to save.
    const bool trend = kind == Kind::Trend && result.notice.isEmpty();
    caption_->setText(caption);
    caption_->setVisible(!trend); // the trend's figure carries it
    // The old figure is hidden at once, since deleteLater destroys it only when control is back in
    // the event loop and it would stay visible until then. canvas_ is cleared so that nothing
    // reaches the dying widget.
    if (canvas_) {
        canvasSlot_->removeWidget(canvas_);
        canvas_->hide();
        canvas_->deleteLater();
        canvas_ = nullptr;
    }
    if (trend) {
        std::unique_ptr<PlotCanvas> canvas = drawTrend(result.lines, tr("Por 10 000 palabras"));
        setFigureCaption(*canvas, caption);
        canvas->setObjectName(QStringLiteral("analisisTextoGrafico"));
        canvas->setAccessibleName(caption);
        canvas->setMinimumSize(160, 140);
        // From here Qt owns the figure: addWidget makes it a child of figurePart_, which deletes
        // it at the latest when the page goes.
        canvas_ = canvas.release();
        canvasSlot_->addWidget(canvas_);
    }
    figurePart_->setVisible(trend);
    saveImage_->setVisible(trend);
}

void TextAnalysisView::copy(bool selectedOnly)
{
    const QVector<QStringList> rows = selectedOnly
        ? copyTableRows(*model_, view_->selectionModel()->selectedIndexes())
        : model_->table().textRows();
    const QString text = writeTsv(rows);
    // When there is no text to copy, the clipboard keeps what it held and no message appears.
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
    diagnostics::tell(
        &messages_, tr("Tabla copiada al portapapeles como texto separado por tabulaciones"));
}

bool TextAnalysisView::saveImageTo(const QString &path)
{
    // Returns false without a figure, before path is used. The empty filter leaves the format to
    // the extension, whereas saveImage passes the filter chosen in the dialog.
    return canvas_ && saveFigureAs(*canvas_, path, QString());
}

void TextAnalysisView::saveImage()
{
    if (!canvas_)
        return;
    const filechooser::Chosen chosen
        = filechooser::chooseFileToSave(&messages_, tr("Guardar la figura"), figureFilters(),
            QStringLiteral("tendencia"), settings::kExportsPurpose);
    if (!chosen.path.isEmpty())
        saveFigureAs(*canvas_, chosen.path, chosen.filter);
}
