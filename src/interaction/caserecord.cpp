#include "interaction/caserecord.h"

#include "data/diagnostics.h"
#include "ui/appicon.h"
#include "interaction/tablecopy.h"
#include "ui_caserecorddialog.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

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

} // namespace

CaseRecordDialog::CaseRecordDialog(
    const QAbstractItemModel &model, int row, QClipboard &clipboard, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CaseRecordDialog>())
    , model_(model)
    , clipboard_(clipboard)
{
    ui->setupUi(this);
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
        ui->camposLayout->addWidget(header);
        ui->camposLayout->addWidget(value);
        values_[static_cast<size_t>(column.index)] = value;
    }
    ui->camposLayout->addStretch();

    ui->anteriorButton->setShortcut(QKeySequence(QKeySequence::Back));
    ui->siguienteButton->setShortcut(QKeySequence(QKeySequence::Forward));
    connect(ui->anteriorButton, &QPushButton::clicked, this, [this] { showRow(row_ - 1); });
    connect(ui->siguienteButton, &QPushButton::clicked, this, [this] { showRow(row_ + 1); });
    connect(ui->copiarCitaButton, &QPushButton::clicked, this, [this] {
        diagnostics::runAction(this, QStringLiteral("no se pudo copiar la cita"), [this] {
            const QString citation = citationText(model_, row_);
            if (!citation.isEmpty())
                clipboard_.setText(citation);
        });
    });

    // Within the screen's free area, whatever its size: the fields scroll.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        resize(size().boundedTo(screen->availableGeometry().size() * 9 / 10));
    showRow(row);
}

CaseRecordDialog::~CaseRecordDialog() = default;

void CaseRecordDialog::showRow(int row)
{
    if (row < 0 || row >= model_.rowCount())
        return;
    row_ = row;
    const auto cell = [&](int column) { return model_.data(model_.index(row, column)).toString(); };
    for (int column = 0; column < schema::kColumnCount; ++column)
        values_[static_cast<size_t>(column)]->setText(cell(column));
    ui->tituloLabel->setText(tr("%1 · %2").arg(cell(schema::col::ID), cell(schema::col::Caratula)));
    ui->posicionLabel->setText(tr("Caso %1 de %2").arg(row + 1).arg(model_.rowCount()));
    ui->anteriorButton->setEnabled(row > 0);
    ui->siguienteButton->setEnabled(row + 1 < model_.rowCount());
    ui->fichaScroll->verticalScrollBar()->setValue(0);
}

void runCaseRecord(QWidget *parent, const QAbstractItemModel &model, int row, QClipboard &clipboard)
{
    if (row < 0 || row >= model.rowCount())
        return;
    CaseRecordDialog dialog(model, row, clipboard, parent);
    dialog.exec();
}
