#pragma once

#include "data/provenance.h"

#include "filtering/casesession.h"
#include "filtering/concordance.h"
#include "filtering/textwords.h"
#include "interaction/concordancewindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

class BackgroundTask;
class QAction;
class QClipboard;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QTableView;
class QWidget;
namespace actions {
class Registry;
}

// The search over the whole text of the cases: the field "Buscar en todo el texto" and the
// "Concordancia…" button in a row above the case table, "Concordancia…" (Ctrl+K) in the
// "Archivo" menu, Ctrl+F to the field. The field writes its query into the session and shows the
// session's query, whatever set it; the text of each database is indexed on a thread of its own
// while the field waits, disabled, with a progress bar in the status bar.
class TextSearchController : public QObject {
    Q_OBJECT
public:
    // The field and its button go in a row of their own above table, after lastControl in the
    // order of Tab; the controller does the work of registry's "Concordancia…" and
    // "Buscar en todo el texto".
    TextSearchController(QMainWindow &window, actions::Registry &registry, QClipboard &clipboard,
        QTableView &table, QWidget &lastControl);
    ~TextSearchController() override;

    // The session the field writes into and shows, from now on; its text is indexed now.
    void follow(CaseSession *session);

    QLineEdit &field() const { return *field_; }
    QAction &concordanceAction() const { return *concordance_; }

    // Works out the concordance of the query in the visible cases (on a thread of its own), then
    // shows it.
    void openConcordance();
    // The same with only the lines that have word within window words of the hit (a collocate
    // of the text analyses), found among words, the words of the session's cases.
    void openConcordanceBeside(
        std::shared_ptr<const TextWords> words, const QString &word, int window);
    // What an exported concordance says of where it came from.
    void setProvenance(ProvenanceMaker make) { provenance_ = std::move(make); }

signals:
    // The session's text index is ready: the field searches from now on.
    void indexReady();
    // Another session (or none) follows: its concordances close.
    void sessionLeft();

private:
    void startIndexing();
    void fieldEdited(const QString &text);
    void showState();
    void updateActions();
    // Shows a concordance window made of the found lines, over the window; it closes with the
    // session that made it.
    void showConcordance(ConcordanceDialog *dialog);
    // What a double-click on a line of a concordance does: the case's record at the line's hit
    // (while the session that made the lines is the window's).
    ConcordanceDialog::OpenRecord recordOpener(const std::vector<textquery::Term> &terms);

    QMainWindow &window_;
    QClipboard &clipboard_;
    QLineEdit *field_;
    QPushButton *button_;
    QAction *concordance_;
    QPointer<CaseSession> session_;
    QPointer<BackgroundTask> indexing_;
    QPointer<BackgroundTask> working_; // the concordance being worked out
    QString shownError_;
    bool showing_ = false;
    ProvenanceMaker provenance_;
};
