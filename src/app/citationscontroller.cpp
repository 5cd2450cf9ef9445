/*
 * Turns cases into citations, either as text on the clipboard or as a file in one of several
 * formats. Both routes use the one style that citationstyle remembers, and the menu entries and
 * the export dialog's combo box change it. An export does its asking, checking and row picking in
 * the window's thread, then hands a fixed set of cases to a background task that builds and writes
 * the file. Reading cases needs a live session from follow(); without one, session() throws and
 * the enclosing runAction ends the action.
 */
#include "app/citationscontroller.h"

#include "app/actions.h"

#include "data/casetable.h"
#include "data/diagnostics.h"
#include "data/filesafety.h"
#include "data/settings.h"
#include "data/tablemodel.h"
#include "interaction/citationstyle.h"
#include "interaction/contextmenu.h"
#include "interaction/tablecopy.h"
#include "ui/backgroundtask.h"
#include "ui/filechooser.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>

#include <memory>
#include <vector>

namespace {

// The styles offered, in the order of both the menu and the export dialog's combo box. A style
// left out of here has no menu entry, so styleAction returns null for it.
constexpr citations::Style kStyles[] = { citations::Style::CorteIdh, citations::Style::Apa };

// The path alone decides the format. An unknown one throws, so the export stops before its
// background task starts.
citations::Format citationFormatOf(const QString &path)
{
    const std::optional<citations::Format> format = citations::formatOf(path);
    if (!format)
        throw FileWriteError(
            QStringLiteral("formato desconocido (las citas se exportan a ris, json, bib o txt)"));
    return *format;
}

// The cases of an export, kept by it whatever the window does meanwhile.
struct Snapshot {
    // The rows are walked as pointers to cases, so the table is held with them: switching to
    // another database during the write must not free what they point to.
    std::shared_ptr<const CaseTable> table;
    CaseRows rows;
};

// Runs on the worker thread, so it works from its arguments alone and touches neither the window
// nor the session.
QByteArray citationFile(const CaseRows &rows, citations::Format format, citations::Style style)
{
    std::vector<citations::CaseReference> references;
    references.reserve(rows.size());
    for (const CaseRow *row : rows)
        references.push_back(citations::referenceOf(*row));
    return citations::file(format, style, references);
}

} // namespace

CitationsController::CitationsController(
    QWidget &window, actions::Registry &registry, QTableView &table, QStatusBar &bar)
    : QObject(&window)
    , window_(window)
    , table_(table)
    , bar_(bar)
    , export_(registry.action(actions::ExportCitations))
    , styles_(new QActionGroup(this))
{
    registry.claim(actions::ExportCitations, this, [this](bool) { exportCitations(); });
    // Right after "Exportar citas…".
    QMenu &file = *registry.menu(actions::Menu::File);
    const QList<QAction *> items = file.actions();
    const int at = items.indexOf(export_);
    auto *styleMenu = new QMenu(tr("Estilo de las citas"), &file);
    styleMenu->setObjectName(QStringLiteral("menuEstiloCitas"));
    // A null position makes insertMenu append. With export_ at index 2 of 5 entries the submenu
    // goes before entry 3; with export_ last (4 + 1 is not below 5) or not in the menu (-1) it
    // goes to the end.
    file.insertMenu(at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr, styleMenu);
    const citations::Style chosen = citationstyle::remembered();
    for (const citations::Style style : kStyles) {
        QAction *action = styleMenu->addAction(citations::styleName(style));
        action->setObjectName(style == citations::Style::CorteIdh
                ? QStringLiteral("estiloCorteIdhAction")
                : QStringLiteral("estiloApaAction"));
        action->setCheckable(true);
        action->setChecked(style == chosen);
        // The key by which styleAction finds the entry again.
        action->setData(int(style));
        // A QActionGroup is exclusive by default, so checking one style unchecks the other.
        styles_->addAction(action);
        // triggered, unlike toggled, is not emitted by setChecked, so the setChecked in setStyle
        // does not call back into it.
        connect(action, &QAction::triggered, this, [this, style] { setStyle(style); });
    }
}

QAction *CitationsController::styleAction(citations::Style style) const
{
    for (QAction *action : styles_->actions()) {
        if (action->data().toInt() == int(style))
            return action;
    }
    return nullptr;
}

// Shared by the menu and the export dialog, so a style picked in the dialog also moves the menu's
// check mark.
void CitationsController::setStyle(citations::Style style)
{
    citationstyle::remember(style);
    if (QAction *action = styleAction(style))
        action->setChecked(true);
}

// The QPointer turns null when the session is destroyed. Call this inside a runAction, which
// handles the exception.
CaseSession &CitationsController::session() const
{
    if (!session_)
        throw Error(QStringLiteral("no hay casos abiertos"));
    return *session_;
}

CaseRows CitationsController::chosenRows(bool selectedOnly) const
{
    CaseRows visible = session().visibleRows();
    if (!selectedOnly)
        return visible;
    // The table shows the visible rows in the same order: a view row is an index into them.
    CaseRows::Rows rows;
    for (const int row : rowsOf(shownSelectedIndexes(table_))) {
        // The sign is tested first, since a negative row cast to size_t would become a huge index.
        if (row >= 0 && size_t(row) < visible.size())
            rows.push_back(visible[size_t(row)]);
    }
    // Rows without a table give an empty result instead of dereferencing null.
    return visible.table() ? CaseRows(*visible.table(), std::move(rows)) : CaseRows();
}

void CitationsController::copySelected()
{
    diagnostics::runAction(&window_, QStringLiteral("no se pudieron copiar las citas"), [&] {
        const QModelIndexList cells = shownSelectedIndexes(table_);
        const QString text = citationsText(session().proxy(), cells, citationstyle::remembered());
        // Returning here leaves the clipboard's earlier content alone.
        if (text.isEmpty()) {
            bar_.showMessage(tr("Ningún caso seleccionado: no se copió ninguna cita"));
            return;
        }
        QApplication::clipboard()->setText(text);
        const int count = rowsOf(cells).size();
        diagnostics::tell(&window_,
            count == 1 ? tr("Cita copiada al portapapeles")
                       : tr("%1 citas copiadas al portapapeles").arg(count));
    });
}

void CitationsController::exportCitations()
{
    const int selected = rowsOf(shownSelectedIndexes(table_)).size();
    // Below the dialog's own controls: which cases, and the style of a text file.
    QWidget options;
    auto *onlySelected
        = new QCheckBox(tr("Solo los casos seleccionados (%1)").arg(selected), &options);
    onlySelected->setObjectName(QStringLiteral("citasSeleccionadosCheck"));
    onlySelected->setAccessibleName(tr("Exportar solo las citas de los casos seleccionados"));
    // With nothing selected the box stays unticked, so the export takes every visible case.
    onlySelected->setEnabled(selected > 0);
    auto *style = new QComboBox(&options);
    style->setObjectName(QStringLiteral("estiloCitasCombo"));
    style->setAccessibleName(tr("Estilo de las citas"));
    for (const citations::Style s : kStyles)
        style->addItem(citations::styleName(s), int(s));
    style->setCurrentIndex(style->findData(int(citationstyle::remembered())));
    auto *styleLabel = new QLabel(tr("Estilo de las citas en texto:"), &options);
    styleLabel->setBuddy(style);
    auto *row = new QHBoxLayout(&options);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(onlySelected);
    row->addStretch();
    row->addWidget(styleLabel);
    row->addWidget(style);

    // The check box and the combo box are read after the dialog closes, so options must outlive
    // this call.
    const filechooser::Chosen chosen = filechooser::chooseFileToSave(&window_, tr("Exportar citas"),
        citations::filters(), QStringLiteral("citas"), settings::kExportsPurpose, &options, {});
    if (chosen.path.isEmpty())
        return;
    // Comes after the cancel check, so a cancelled dialog changes no style, and before the style
    // is read back below. The choice stays remembered even if the export then fails.
    setStyle(static_cast<citations::Style>(style->currentData().toInt()));
    const QString shown = QDir::toNativeSeparators(chosen.path);
    const QString failure = QStringLiteral("no se pudieron exportar las citas a \"%1\"").arg(shown);
    diagnostics::runAction(&window_, failure, [&] {
        const citations::Format format = citationFormatOf(chosen.path);
        filesafety::checkOutputTarget(chosen.path); // said at once, before any thread
        // Taken here because the selection and the model belong to the window's thread; the task
        // shares it as const.
        const auto cases = std::make_shared<const Snapshot>(
            Snapshot { session().model().sharedTable(), chosenRows(onlySelected->isChecked()) });
        // Fixed now, so that picking another style in the menu during the write does not alter
        // this file.
        const citations::Style citationStyle = citationstyle::remembered();
        BackgroundTask::start(
            bar_, tr("Exportando citas…"), failure,
            [cases, format, citationStyle, path = chosen.path](Progress &) {
                filesafety::writeFileAtomically(
                    path, citationFile(cases->rows, format, citationStyle));
            },
            [this, shown, count = cases->rows.size()] {
                bar_.showMessage(tr("%1 citas exportadas a \"%2\"").arg(count).arg(shown));
            },
            this);
    });
}
