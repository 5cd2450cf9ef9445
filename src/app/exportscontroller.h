#pragma once

#include "data/provenance.h"
#include "filtering/casesession.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QStatusBar;
class QWidget;
namespace actions {
class Registry;
}

// "Exportar casos…", "Guardar búsqueda…" and "Abrir búsqueda…" of the "Archivo" menu: the visible
// cases written to a file, and the search kept in a file and set again.
class ExportsController : public QObject {
    Q_OBJECT
public:
    // Does the work of the three actions of registry; success is said in bar.
    ExportsController(QWidget &window, actions::Registry &registry, QStatusBar &bar);

    // The session whose cases and search these are, from now on.
    void follow(CaseSession *session) { session_ = session; }
    // What an exported file says of where its cases came from.
    void setProvenance(ProvenanceMaker make) { provenance_ = std::move(make); }

    // The visible cases written to path, in the format its extension names (xlsx or csv), with
    // the column "Fragmento" when passages is true and the search has a query with words;
    // returns how many. Throws FileWriteError.
    int exportCasesTo(const QString &path, bool passages = false);
    // The same on a worker thread, from a snapshot of the visible cases, with its progress and
    // "Cancelar" in the status bar; the end is said there: how many cases were written, or that
    // the export was cancelled and the file left as it was, or why it failed.
    void exportCasesInBackground(const QString &path, bool passages = false);
    // The visible cases written as a data package (casos.csv and datapackage.json) into folder,
    // on a worker thread, as exportCasesInBackground does.
    void exportPackageInBackground(const QString &folder);
    // The search written to path; throws FileWriteError.
    void saveSearchTo(const QString &path);
    // The search saved in path made the session's; returns the notice of the entries that the
    // database lacks (empty when there are none). Throws savedsearch::SearchFileError.
    QString openSearchFrom(const QString &path);
    // The same as "Abrir búsqueda…" does it: what went wrong, or that it was opened, said in the
    // status bar (until the search changes again).
    void openSearch(const QString &path);

    // The three actions, each asking for its file first.
    void askAndExportCases();
    // "Exportar como paquete de datos…": asks for a folder; files of the package already there
    // are replaced only when the user says so.
    void askAndExportPackage();
    void askAndSaveSearch();
    void askAndOpenSearch();

private:
    // Asks for a file to save (title, filters, suggested name, the purpose's remembered folder)
    // and writes it with write, which returns the status bar's message; a failure is reported
    // as failure ("%1": the file).
    void saveThroughChooser(const QString &title, const QStringList &filters, const QString &name,
        const QString &purpose, const QString &failure,
        const std::function<QString(const QString &)> &write);
    CaseSession &session() const;
    // The provenance of the visible cases now, when a maker was given.
    std::optional<Provenance> provenanceNow(const QString &content) const;
    // The terms whose passages an export adds when asked: the query's words, if any.
    std::vector<textquery::Term> passagesOf(bool asked) const;

    QWidget &window_;
    QStatusBar &bar_;
    QPointer<CaseSession> session_;
    ProvenanceMaker provenance_;
};
