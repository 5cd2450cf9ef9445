/*
 * Writes the visible cases to an xlsx or csv file or to a data package, and keeps the search in a
 * JSON file that can be opened again. Each menu action asks for a path and hands it to a method
 * that takes one. The background exports collect rows, table, provenance and terms on the calling
 * thread, and the worker touches just that copy, so the window can go on changing. Cases and
 * search come from the session set by follow(), which has to be called before an export or a
 * search can succeed.
 */
#include "app/exportscontroller.h"

#include "app/actions.h"
#include "data/diagnostics.h"
#include "data/progress.h"
#include "data/settings.h"
#include "data/tablemodel.h"
#include "data/tabularfile.h"
#include "filtering/casesession.h"
#include "interaction/caseexport.h"
#include "interaction/savedsearch.h"
#include "ui/backgroundtask.h"
#include "ui/filechooser.h"
#include "ui/searchmessage.h"
#include "ui/shortcutpriority.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QMessageBox>
#include <QLineEdit>
#include <QStatusBar>

#include <atomic>
#include <memory>

namespace {

QStringList searchFilters()
{
    return { QStringLiteral("Búsqueda guardada (*.json)") };
}

// For messages only: the paths handed to the writers keep the form in which they arrived.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The window is the QObject parent, so it deletes this controller, and the reference kept to it
// stays valid for the controller's life.
ExportsController::ExportsController(QWidget &window, actions::Registry &registry, QStatusBar &bar)
    : QObject(&window)
    , window_(window)
    , bar_(bar)
{
    registry.claim(actions::ExportCases, this, [this](bool) { askAndExportCases(); });
    registry.claim(actions::SaveSearch, this, [this](bool) { askAndSaveSearch(); });
    registry.claim(actions::OpenSearch, this, [this](bool) { askAndOpenSearch(); });
    registry.claim(actions::ExportPackage, this, [this](bool) { askAndExportPackage(); });
    // Typed right after a search, in one of its fields.
    const QList<QLineEdit *> fields = window.findChildren<QLineEdit *>();
    // The fields are collected once, so a line edit added to the window after this constructor is
    // not covered. The list is rebuilt because a QList of QLineEdit pointers does not convert to
    // one of QWidget pointers.
    ShortcutPriority::install(
        Qt::Key_E, Qt::ControlModifier, QList<QWidget *>(fields.begin(), fields.end()), this);
}

CaseSession &ExportsController::session() const
{
    // The QPointer becomes null when the session is destroyed, so this also covers a session that
    // was closed, not just one never set.
    if (!session_)
        throw Error(QStringLiteral("no hay casos abiertos"));
    return *session_;
}

std::optional<Provenance> ExportsController::provenanceNow(const QString &content) const
{
    // Tested before session() is called: without a maker this returns nothing even when no session
    // is open, instead of throwing.
    if (!provenance_)
        return std::nullopt;
    return provenance_(content, session().visibleCount());
}

namespace {

// The cases of an export: the visible rows when it was asked, and the table they point into,
// kept by the export whatever the window does meanwhile (another search, another database).
struct Snapshot {
    std::shared_ptr<const CaseTable> table;
    CaseRows rows;
    std::optional<Provenance> provenance; // made when the export was asked
};

TabularFormat exportFormatOf(const QString &path)
{
    // An unknown extension is thrown as FileWriteError, so callers handle it like any other
    // failure to write.
    const std::optional<TabularFormat> format = tabularFormatOf(path);
    if (!format)
        throw FileWriteError(QStringLiteral("formato desconocido (se exporta a xlsx o csv)"));
    return *format;
}

} // namespace

// Returns a copy of the terms, so a worker can use them without reading the session. When not
// asked, the session is not consulted at all.
std::vector<textquery::Term> ExportsController::passagesOf(bool asked) const
{
    return asked ? session().textQuery().shownTerms() : std::vector<textquery::Term>();
}

int ExportsController::exportCasesTo(const QString &path, bool passages)
{
    // Settled first, so a wrong extension fails before any rows are collected. This variant blocks
    // until the file is written and passes no progress object.
    const TabularFormat format = exportFormatOf(path);
    const CaseRows rows = session().visibleRows();
    exportCases(rows, path, format, nullptr, provenanceNow(tr("Casos")), passagesOf(passages));
    return static_cast<int>(rows.size());
}

void ExportsController::exportPackageInBackground(const QString &folder)
{
    const QString shown = native(folder);
    const QString failure
        = QStringLiteral("no se pudo exportar el paquete de datos a \"%1\"").arg(shown);
    // Covers the snapshot and the start of the task. What fails later, on the worker, is outside
    // this call, which is why the failure text goes to BackgroundTask too.
    diagnostics::runAction(&window_, failure, [&] {
        const auto cases = std::make_shared<const Snapshot>(Snapshot {
            session().model().sharedTable(), session().visibleRows(), provenanceNow(tr("Casos")) });
        BackgroundTask::start(
            bar_, tr("Exportando el paquete de datos…"), failure,
            [cases, folder](Progress &progress) {
                // The package writer takes a plain Provenance, so an empty one stands in when no
                // maker was set; exportCases accepts the optional as it is.
                exportCasePackage(
                    cases->rows, folder, cases->provenance.value_or(Provenance()), &progress);
            },
            [this, shown, count = cases->rows.size()] {
                // The count was captured at the start, so the message tells the rows exported even
                // if another search has changed the visible ones since.
                bar_.showMessage(tr("%1 casos exportados como paquete de datos a \"%2\"")
                                     .arg(QString::number(count), shown));
            },
            this);
    });
}

void ExportsController::exportCasesInBackground(const QString &path, bool passages)
{
    const QString failure
        = QStringLiteral("no se pudieron exportar los casos a \"%1\"").arg(native(path));
    // Format, target and snapshot are checked or taken here on the calling thread. If one of them
    // throws, no task starts and the failure is reported at once.
    diagnostics::runAction(&window_, failure, [&] {
        const TabularFormat format = exportFormatOf(path);
        filesafety::checkOutputTarget(path); // said at once, before any thread
        const auto cases = std::make_shared<const Snapshot>(Snapshot {
            session().model().sharedTable(), session().visibleRows(), provenanceNow(tr("Casos")) });
        // Set once the file has replaced the target: a cancel that comes later changes nothing.
        auto written = std::make_shared<std::atomic<bool>>(false);
        BackgroundTask::start(
            bar_, tr("Exportando casos…"),
            [cases, path, format, written, terms = passagesOf(passages)](Progress &progress) {
                // The flag is set only after exportCases returns, so true means that the file is
                // complete. It is shared because the worker sets it and the end callback reads it.
                exportCases(cases->rows, path, format, &progress, cases->provenance, terms);
                written->store(true);
            },
            [this, failure, path, written, count = cases->rows.size()](std::exception_ptr error) {
                // A second runAction is needed because the outer one has already returned by the
                // time the task ends.
                diagnostics::runAction(&window_, failure, [&] {
                    try {
                        // An error counts only while the file is unwritten. If 120 cases are
                        // written and a cancel arrives just afterwards, error is set but written
                        // is true, so the bar says 120 cases exported, not cancelled.
                        if (error && !written->load())
                            std::rethrow_exception(error);
                        bar_.showMessage(tr("%1 casos exportados a \"%2\"")
                                             .arg(QString::number(count), native(path)));
                    } catch (const Cancelled &) {
                        // Only a cancel is handled here; another exception leaves this block and
                        // is reported by runAction with the failure text.
                        bar_.showMessage(
                            tr("Exportación cancelada: \"%1\" no cambió").arg(native(path)));
                    }
                });
            });
    });
}

void ExportsController::saveSearchTo(const QString &path)
{
    savedsearch::writeSearchFile(path, session().state(), session().order());
}

QString ExportsController::openSearchFrom(const QString &path)
{
    // The file is read completely before openIn starts, so one that cannot be read leaves the
    // current search as it was.
    return savedsearch::openIn(session(), savedsearch::readSearchFile(path));
}

void ExportsController::askAndExportCases()
{
    // Below the dialog's own controls: the column "Fragmento", while there is a query to show.
    QWidget options;
    auto *passages = new QCheckBox(
        tr("Añadir la columna «Fragmento»: dónde coincide la consulta de texto"), &options);
    passages->setObjectName(QStringLiteral("fragmentoCheck"));
    passages->setAccessibleName(tr("Añadir la columna Fragmento a la exportación"));
    // Tests session_ directly because session() would throw here, outside runAction. Without a
    // session the dialog still opens with the box disabled, and the export itself then reports the
    // problem.
    passages->setEnabled(session_ && !session_->textQuery().shownTerms().empty());
    auto *row = new QHBoxLayout(&options);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(passages);
    row->addStretch();
    const filechooser::Chosen chosen = filechooser::chooseFileToSave(&window_, tr("Exportar casos"),
        tabularFilters(), QStringLiteral("casos"), settings::kExportsPurpose, &options, {});
    if (!chosen.path.isEmpty())
        exportCasesInBackground(chosen.path, passages->isEnabled() && passages->isChecked());
}

void ExportsController::askAndExportPackage()
{
    const QString folder = filechooser::chooseFolder(
        &window_, tr("Exportar como paquete de datos"), settings::kExportsPurpose);
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    QStringList there;
    // Looks for the two files of a package, so other files in the folder raise no question.
    for (const QString &name : { datapackage::kDataFile, datapackage::kDescriptorFile }) {
        if (QFileInfo::exists(dir.filePath(name)))
            there << QStringLiteral("«%1»").arg(name);
    }
    // With neither file present nothing is asked. With both, the list has two entries, so the
    // plural question is used and the names are joined by " y ". No is the default, and an answer
    // other than Yes leaves without exporting.
    if (!there.isEmpty()
        && QMessageBox::question(&window_, tr("Exportar como paquete de datos"),
               (there.size() == 1 ? tr("La carpeta «%1» ya tiene %2. ¿Reemplazarlo?")
                                  : tr("La carpeta «%1» ya tiene %2. ¿Reemplazarlos?"))
                   .arg(native(folder), there.join(tr(" y "))),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    exportPackageInBackground(folder);
}

void ExportsController::askAndSaveSearch()
{
    saveThroughChooser(tr("Guardar búsqueda"), searchFilters(), QStringLiteral("busqueda"),
        settings::kSearchesPurpose, QStringLiteral("no se pudo guardar la búsqueda en \"%1\""),
        [this](const QString &path) {
            saveSearchTo(path);
            return tr("Búsqueda guardada en \"%1\"").arg(native(path));
        });
}

void ExportsController::saveThroughChooser(const QString &title, const QStringList &filters,
    const QString &name, const QString &purpose, const QString &failure,
    const std::function<QString(const QString &)> &write)
{
    const filechooser::Chosen chosen
        = filechooser::chooseFileToSave(&window_, title, filters, name, purpose);
    if (chosen.path.isEmpty())
        return;
    // The argument write(...) runs before showMessage, so when writing throws, no success message
    // appears. An empty path, meaning no file was chosen, has already returned above.
    diagnostics::runAction(
        &window_, failure.arg(native(chosen.path)), [&] { bar_.showMessage(write(chosen.path)); });
}

void ExportsController::askAndOpenSearch()
{
    const QString path = filechooser::chooseFileToOpen(
        &window_, tr("Abrir búsqueda"), searchFilters(), settings::kSearchesPurpose);
    if (!path.isEmpty())
        openSearch(path);
}

void ExportsController::openSearch(const QString &path)
{
    diagnostics::runAction(
        &window_, QStringLiteral("no se pudo abrir la búsqueda \"%1\"").arg(native(path)), [&] {
            const QString notice = openSearchFrom(path);
            // A notice is not an exception: the search was opened, but the notice takes the place
            // of the success message.
            if (!notice.isEmpty())
                diagnostics::reportFailure(&window_, notice);
            else
                showSearchMessage(
                    bar_, tr("Búsqueda abierta: \"%1\"").arg(native(path)), session());
        });
}
