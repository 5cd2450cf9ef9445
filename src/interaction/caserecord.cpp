/*
 * Fills and drives the window that shows one case field by field. The constructor makes a header
 * and a value label for each column once; display() then refills the values for sourceRow_:
 * showValue() marks the occurrences and records where the first or the chosen one lies,
 * showPosition() writes the bar, and scrollToHit() later brings that occurrence into view. The
 * case is remembered by its source row, so a new search changes only its position among the
 * visible ones. showRow() and highlight() both end in display().
 */
#include "interaction/caserecord.h"

#include "data/diagnostics.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/textmatch.h"
#include "interaction/citationstyle.h"
#include "interaction/tablecopy.h"
#include "ui/appicon.h"
#include "ui/keyboardorder.h"
#include "ui_caserecorddialog.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace {

QLabel *fieldLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Case texts are shown as they are: never read as markup, which a "<" in a text would start.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// The colours of an occurrence, and of the one the record was opened at: the marker colours of
// a printed page, dark text on them whatever the desktop's colours.
const QLatin1String kHitStyle("background-color:#ffe680;color:#000000;");
const QLatin1String kPlaceStyle("background-color:#ffa94d;color:#000000;");

} // namespace

CaseRecordDialog::CaseRecordDialog(
    const CustomSortFilterProxyModel &cases, int sourceRow, QClipboard &clipboard, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CaseRecordDialog>())
    , cases_(cases)
    , clipboard_(clipboard)
{
    ui->setupUi(this);
    // An ordinary window beside the main one, not a dialog that holds it.
    setWindowFlags(Qt::Window);
    setModal(false);
    setWindowIcon(applicationIcon());
    QFont bold = font();
    bold.setBold(true);
    ui->tituloLabel->setFont(bold);
    for (const schema::ColumnInfo &column : schema::kColumns) {
        QLabel *header
            = fieldLabel(ui->fichaContenido, QStringLiteral("encabezado_%1").arg(column.index));
        header->setText(QString::fromUtf8(column.header));
        header->setFont(bold);
        QLabel *value
            = fieldLabel(ui->fichaContenido, QStringLiteral("valor_%1").arg(column.index));
        value->setContentsMargins(0, 0, 0, 8);
        value->setAccessibleDescription(header->text()); // which field a screen reader is in
        ui->camposLayout->addWidget(header);
        ui->camposLayout->addWidget(value);
        // Kept under the column's index, by which showValue() and scrollToHit() find the label
        // again.
        values_[static_cast<size_t>(column.index)] = value;
    }
    // Takes up the spare height, so that short fields stay together at the top.
    ui->camposLayout->addStretch();
    ui->fichaScroll->setAccessibleName(tr("Campos del caso"));

    ui->anteriorButton->setShortcut(QKeySequence(QKeySequence::Back));
    ui->siguienteButton->setShortcut(QKeySequence(QKeySequence::Forward));
    connect(ui->anteriorButton, &QPushButton::clicked, this, [this] { showRow(row() - 1); });
    connect(ui->siguienteButton, &QPushButton::clicked, this, [this] { showRow(row() + 1); });
    connect(ui->copiarCitaButton, &QPushButton::clicked, this, [this] {
        diagnostics::runAction(this, QStringLiteral("no se pudo copiar la cita"), [this] {
            const QString citation = citations::cite(
                citationstyle::remembered(), citations::referenceOf(cases_.caseRow(sourceRow_)));
            // With no citation to give, the clipboard keeps what it held.
            if (citation.isEmpty())
                return;
            clipboard_.setText(citation);
            diagnostics::tell(this, tr("Cita copiada al portapapeles"));
        });
    });
    keyboard::closeWithKeys(*this);
    // A new search does not change the case shown, so only the bar and the buttons are brought up
    // to date.
    connect(
        &cases_, &CustomSortFilterProxyModel::refiltered, this, &CaseRecordDialog::showPosition);

    // Within the screen's free area, whatever its size: the fields scroll.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // boundedTo() only shrinks. On a free area of 1920 by 1040 the window gets at most 1728 by
    // 936.
    if (screen)
        resize(size().boundedTo(screen->availableGeometry().size() * 9 / 10));
    // Set directly and not through showRow(), which takes visible rows only: this case may be one
    // that the search leaves out.
    sourceRow_ = sourceRow;
    display();
}

// Defined here, where Ui::CaseRecordDialog and TextMatcher are complete types, as the unique_ptr
// members need in order to delete them.
CaseRecordDialog::~CaseRecordDialog() = default;

int CaseRecordDialog::row() const
{
    return cases_.shownRowOf(sourceRow_);
}

// row counts the visible cases; shownRows() turns it into the source row that is kept. The range
// check also ends the buttons' steps of one at the first and the last case.
void CaseRecordDialog::showRow(int row)
{
    if (row < 0 || row >= cases_.rowCount())
        return;
    const int source = cases_.shownRows()[static_cast<size_t>(row)];
    if (source != sourceRow_)
        place_.reset(); // the place chosen was in the case first shown
    sourceRow_ = source;
    display();
}

void CaseRecordDialog::display()
{
    const CaseRow &caseRow = cases_.caseRow(sourceRow_);
    // The showValue() calls below add to the count and keep the first column found, so both must
    // be reset before the loop.
    hitCount_ = 0;
    hitColumn_ = -1;
    for (int column = 0; column < schema::kColumnCount; ++column)
        showValue(column, caseRow.text(column));
    // Both texts go into one arg() call, so a "%2" inside the ID is not taken for a place to fill.
    // simplified() turns line breaks in the caption into spaces, as a title has one line.
    const QString heading = tr("%1 · %2").arg(
        caseRow.text(schema::col::ID), caseRow.text(schema::col::Caratula).simplified());
    ui->tituloLabel->setText(heading);
    setWindowTitle(tr("%1 — Ficha del caso").arg(heading));
    showPosition();
    ui->fichaScroll->verticalScrollBar()->setValue(0);
    // A window not yet visible is left to showEvent(), which queues the same scroll.
    if (isVisible())
        QTimer::singleShot(0, this, &CaseRecordDialog::scrollToHit);
}

void CaseRecordDialog::showPosition()
{
    // Counted from 0 and shown from 1: row 4 of 20 reads "Caso 5 de 20". For a case left out it is
    // -1, which disables both buttons, as the case has no neighbours.
    const int at = row();
    const int visible = cases_.rowCount();
    QString position = at >= 0
        ? tr("Caso %1 de %2").arg(at + 1).arg(visible)
        : tr("La búsqueda ya no deja ver este caso (%1 casos visibles)").arg(visible);
    if (matcher_)
        position
            += hitCount_ == 1 ? tr(" · 1 coincidencia") : tr(" · %1 coincidencias").arg(hitCount_);
    ui->posicionLabel->setText(position);
    ui->anteriorButton->setEnabled(at > 0);
    ui->siguienteButton->setEnabled(at >= 0 && at + 1 < visible);
}

void CaseRecordDialog::showValue(int column, const QString &text)
{
    QLabel *label = values_[static_cast<size_t>(column)];
    const std::vector<TextHit> hits
        = matcher_ ? mergedHits(matcher_->hits(text)) : std::vector<TextHit>();
    if (hits.empty()) {
        // The label may still be in rich text from the case shown before.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return;
    }
    // The text escaped, so that nothing in it is read as markup, with each occurrence marked.
    QString html = QStringLiteral("<p style=\"white-space:pre-wrap;margin:0\">");
    // The end of what is already written. For "abcdef" with a hit from 1 to 3, the loop writes "a"
    // and then "bc" marked, and the rest, "def", follows after it. This needs hits in ascending
    // order that do not overlap.
    int at = 0;
    for (const TextHit &hit : hits) {
        // A test of range, with the end left out: a hit from 10 to 14 is chosen by a place at 10
        // or 13, not at 14.
        const bool chosen = place_ && place_->column == column && hit.start <= place_->position
            && place_->position < hit.end;
        html += text.mid(at, hit.start - at).toHtmlEscaped();
        html += QStringLiteral("<span style=\"%1\">").arg(chosen ? kPlaceStyle : kHitStyle)
            + text.mid(hit.start, hit.end - hit.start).toHtmlEscaped() + QStringLiteral("</span>");
        at = hit.end;
        if (chosen || hitColumn_ < 0) { // the first, unless the chosen one comes later
            hitColumn_ = column;
            hitPosition_ = hit.start;
        }
    }
    html += text.mid(at).toHtmlEscaped() + QStringLiteral("</p>");
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    hitCount_ += int(hits.size());
}

void CaseRecordDialog::highlight(
    const std::vector<textquery::Term> &terms, std::optional<Place> place)
{
    // If building the matcher throws, the old matcher, the place and the fields shown stay as they
    // were.
    matcher_ = terms.empty() ? nullptr : std::make_unique<TextMatcher>(terms);
    place_ = place;
    display();
}

void CaseRecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Queued and not called: the labels get their final widths when the pending layout events are
    // handled, and scrollToHit() measures by those widths.
    QTimer::singleShot(0, this, &CaseRecordDialog::scrollToHit);
}

void CaseRecordDialog::scrollToHit()
{
    if (hitColumn_ < 0)
        return;
    // Where the occurrence falls inside its field: the field's text laid out as the label lays
    // it out, at the label's width.
    const QLabel *label = values_[static_cast<size_t>(hitColumn_)];
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    document.setHtml(label->text());
    document.setTextWidth(label->contentsRect().width());
    // hitPosition_ counts in the plain text. It serves in the document too, as parsing undoes the
    // escapes and pre-wrap keeps runs of spaces.
    const QTextBlock block = document.findBlock(hitPosition_);
    qreal y = 0;
    if (block.isValid() && block.layout()) {
        const QTextLine line = block.layout()->lineForTextPosition(hitPosition_ - block.position());
        y = document.documentLayout()->blockBoundingRect(block).top()
            + (line.isValid() ? line.y() : 0);
    }
    const QPoint at = label->mapTo(ui->fichaContenido, QPoint(0, int(y)));
    // The margin keeps some text around the occurrence in sight: in a viewport 600 pixels high,
    // 200 above and below it, as far as the scroll range allows.
    ui->fichaScroll->ensureVisible(0, at.y(), 0, ui->fichaScroll->viewport()->height() / 3);
}

CaseRecordDialog *openCaseRecord(QWidget *parent, const CustomSortFilterProxyModel &cases,
    int sourceRow, QClipboard &clipboard, const std::vector<textquery::Term> &terms,
    std::optional<CaseRecordDialog::Place> place)
{
    // Checked before the dialog is made, because its constructor reads the case at sourceRow at
    // once.
    if (!cases.caseModel() || sourceRow < 0 || sourceRow >= cases.caseModel()->rowCount())
        return nullptr;
    auto *record = new CaseRecordDialog(cases, sourceRow, clipboard, parent);
    // Gone once closed, and closed when its cases go (another database).
    record->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(record, &QDialog::finished, record, &QObject::deleteLater);
    // More than one of these may ask for the deletion; a repeated deleteLater() still deletes
    // once.
    QObject::connect(&cases, &QObject::destroyed, record, &QObject::deleteLater);
    // Done before show(), so that the first scroll already knows where the occurrence is.
    if (!terms.empty())
        record->highlight(terms, place);
    record->show();
    record->raise();
    record->activateWindow();
    return record;
}
