/*
 * Ties the full-text field, the text index and the concordance windows to the session being
 * followed. Typed text goes to the session with setText, and the session's stateChanged brings the
 * text, the query's error and the state of the actions back through showState. follow() swaps
 * sessions: it cancels the work of the old one and, if the new one has no index yet, starts
 * building it. Indexing and concordances run as background tasks; working_ holds the concordance
 * in preparation, and while it is set no other is started.
 */
#include "app/textsearchcontroller.h"

#include "data/casetable.h"
#include "app/actions.h"
#include "data/diagnostics.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/textindex.h"
#include "interaction/caserecord.h"
#include "interaction/concordancewindow.h"
#include "interaction/textsearchfield.h"
#include "ui/backgroundtask.h"
#include "ui/shortcutpriority.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

TextSearchController::TextSearchController(QMainWindow &window, actions::Registry &registry,
    QClipboard &clipboard, QTableView &table, QWidget &lastControl)
    : QObject(&window)
    , window_(window)
    , clipboard_(clipboard)
    , field_(new QLineEdit(&window))
    , button_(new QPushButton(tr("Concordancia…"), &window))
    , concordance_(registry.action(actions::Concordance))
{
    field_->setObjectName(QLatin1String(textfield::kObjectName));
    field_->setAccessibleName(tr("Buscar en todo el texto"));
    field_->setClearButtonEnabled(true);
    field_->setMaximumHeight(34);
    textfield::showIndexing(*field_, false);
    textfield::markQuery(*field_, QString());
    button_->setObjectName(QStringLiteral("concordanciaButton"));
    button_->setAccessibleName(tr("Concordancia"));
    button_->setToolTip(tr("Cada aparición de las palabras buscadas en los casos visibles, con "
                           "las palabras de alrededor (Ctrl+K)"));
    button_->setMaximumHeight(34);

    // Between the search panel and the table it filters.
    auto *column = qobject_cast<QBoxLayout *>(window.centralWidget()->layout());
    if (!column)
        throw std::logic_error("the main window's layout is not a column");
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("busquedaTextoLayout"));
    row->addWidget(field_, 1);
    row->addWidget(button_);
    column->insertLayout(column->indexOf(&table), row);
    QWidget::setTabOrder(&lastControl, field_);
    QWidget::setTabOrder(field_, button_);
    QWidget::setTabOrder(button_, &table);

    registry.claim(actions::Concordance, this, [this](bool) { openConcordance(); });
    registry.claim(actions::FindText, this, [this](bool) {
        field_->setFocus(Qt::ShortcutFocusReason);
        field_->selectAll();
    });
    // Typed in a field right after a search; a line edit would take Ctrl+K (and this one
    // Ctrl+E, which the export's own filter does not cover) for itself.
    const QList<QLineEdit *> fields = window.findChildren<QLineEdit *>();
    // The list was taken after field_ became a child of the window, so it includes this field;
    // line edits created later are not covered.
    ShortcutPriority::install(
        Qt::Key_K, Qt::ControlModifier, QList<QWidget *>(fields.begin(), fields.end()), this);
    ShortcutPriority::install(Qt::Key_E, Qt::ControlModifier, { field_ }, this);

    connect(field_, &QLineEdit::textChanged, this, &TextSearchController::fieldEdited);
    connect(button_, &QPushButton::clicked, concordance_, &QAction::trigger);
    updateActions();
}

TextSearchController::~TextSearchController() = default;

// The order matters: sessionLeft goes out while the old session is still in place and sends its
// concordance windows away; then the tasks are cancelled and the old session's signals cut, and
// only then is session_ replaced. A null session is allowed: the field is emptied and the actions
// are disabled.
void TextSearchController::follow(CaseSession *session)
{
    emit sessionLeft();
    for (QPointer<BackgroundTask> *task : { &indexing_, &working_ }) {
        if (*task)
            (*task)->cancel(); // it ends by itself; nothing of it reaches the new session
    }
    if (session_)
        disconnect(session_, nullptr, this, nullptr);
    session_ = session;
    if (session) {
        connect(session, &CaseSession::stateChanged, this, &TextSearchController::showState);
        startIndexing();
    }
    showState();
}

void TextSearchController::startIndexing()
{
    if (session_->hasTextIndex()) {
        textfield::showIndexing(*field_, false);
        return;
    }
    textfield::showIndexing(*field_, true);
    // The task shares ownership of the table, which therefore lasts even if the session goes
    // first. built is a slot common to both steps: the first puts the index there and the second
    // takes it out, which a unique_ptr captured by value could not do.
    const std::shared_ptr<const CaseTable> table = session_->sharedTable();
    auto built = std::make_shared<std::unique_ptr<TextIndex>>();
    const QPointer<CaseSession> target = session_;
    indexing_ = BackgroundTask::start(
        *window_.statusBar(), tr("Indexando el texto…"), tr("no se pudo indexar el texto"),
        [table, built](Progress &progress) {
            *built = TextIndex::build(
                *table, [&](int done, int total) { return progress.report(done, total); });
        },
        [this, target, built] {
            // Drops an index that comes too late: target is null when its session was destroyed
            // and differs from session_ when another one is followed. *built is null when no index
            // was made.
            if (!target || target != session_ || !*built)
                return;
            target->setTextIndex(std::move(*built));
            textfield::showIndexing(*field_, false);
            updateActions();
            emit indexReady();
        },
        this, BackgroundTask::Stop::NotOffered);
    connect(indexing_, &BackgroundTask::ended, this, [this] {
        if (session_ && !session_->hasTextIndex())
            field_->setPlaceholderText(tr("La búsqueda en el texto no está disponible"));
    });
}

void TextSearchController::fieldEdited(const QString &text)
{
    // showing_ is set while showState writes to the field, so that the session's own text does not
    // go back to it as if it had been typed.
    if (!showing_ && session_)
        diagnostics::runAction(&window_, QString(), [&] { session_->setText(text); });
}

void TextSearchController::showState()
{
    const QString text = session_ ? session_->state().text : QString();
    // Only a different text is written, because setText moves the cursor to the end. When the
    // state merely echoes a letter typed in the middle of the field, the cursor stays where it
    // was.
    if (field_->text() != text) {
        showing_ = true;
        field_->setText(text);
        showing_ = false;
    }
    const QString error = session_ ? session_->textQuery().error : QString();
    textfield::markQuery(*field_, error);
    // The status bar is touched only when the error changes, and only this message is cleared: if
    // another one has replaced it meanwhile, that one stays. shownError_ keeps the text needed to
    // recognise it.
    if (error != shownError_) {
        QStatusBar &bar = *window_.statusBar();
        if (!error.isEmpty())
            bar.showMessage(textfield::invalidMessage(error));
        else if (bar.currentMessage() == textfield::invalidMessage(shownError_))
            bar.clearMessage();
        shownError_ = error;
    }
    updateActions();
}

void TextSearchController::updateActions()
{
    const bool ready = session_ && session_->hasTextIndex() && !working_
        && !session_->textQuery().shownTerms().empty();
    concordance_->setEnabled(ready);
    button_->setEnabled(ready);
}

void TextSearchController::openConcordance()
{
    if (!session_ || !session_->hasTextIndex() || working_)
        return;
    const std::vector<textquery::Term> terms = session_->textQuery().shownTerms();
    if (terms.empty())
        return;
    const std::shared_ptr<const CaseTable> table = session_->sharedTable();
    const CaseRows rows = session_->visibleRows();
    // Only the texts where the index says the terms are will be read.
    auto columns
        = std::make_shared<std::vector<quint32>>(session_->textIndex()->columnsWith(terms));
    // Kept as it is now: the field can change while the lines are counted, and the window must
    // name the query that its lines answer.
    const QString query = session_->state().text;
    // Counted here; the window finds each case's lines again as it shows them.
    auto lines = std::make_shared<std::shared_ptr<const concordance::PagedLines>>();
    working_ = BackgroundTask::start(
        *window_.statusBar(), tr("Preparando la concordancia…"),
        tr("no se pudo preparar la concordancia"),
        [rows, terms, columns, lines](Progress &progress) {
            *lines
                = std::make_shared<const concordance::PagedLines>(rows, terms, std::move(*columns),
                    [&](int done, int total) { return progress.report(done, total); });
        },
        [this, table, lines, query, terms, cases = int(rows.size())] {
            auto *dialog
                = new ConcordanceDialog(table, *lines, query, cases, recordOpener(terms), &window_);
            if (provenance_) {
                // The lines are those of the search now: so is what their workbook says.
                dialog->setProvenance(
                    [p = provenance_(tr("Concordancia de «%1»").arg(query), cases)] { return p; });
            }
            showConcordance(dialog);
        },
        this);
    // Covers the endings in which showConcordance does not run, such as a failure: the actions are
    // enabled again when the task object goes. Qt clears every QPointer before it emits destroyed,
    // so working_ already reads null by then.
    connect(working_, &QObject::destroyed, this, &TextSearchController::updateActions);
    updateActions();
}

ConcordanceDialog::OpenRecord TextSearchController::recordOpener(
    const std::vector<textquery::Term> &terms)
{
    // The session is remembered when the opener is made. A window can outlast its session for a
    // moment, as its deletion is deferred, and a line chosen then must not be looked up among
    // another session's cases.
    return [this, made = QPointer<CaseSession>(session_), terms](const concordance::Line &line) {
        if (!made || made != session_)
            return;
        diagnostics::runAction(&window_, QString(), [&] {
            openCaseRecord(&window_, made->proxy(), line.row, clipboard_, terms,
                CaseRecordDialog::Place { line.column, line.start });
        });
    };
}

void TextSearchController::showConcordance(ConcordanceDialog *dialog)
{
    // The task object can still exist while its completion step runs; working_ would then not be
    // null and updateActions would leave the button disabled.
    working_ = nullptr; // done: another may be asked for from the window
    updateActions();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // The lines are of this session's cases: they go with it.
    connect(this, &TextSearchController::sessionLeft, dialog, &QObject::deleteLater);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TextSearchController::openConcordanceBeside(
    std::shared_ptr<const TextWords> words, const QString &word, int window)
{
    // The words must be of this very table, compared by address: lines are sought by row and by
    // word number, and with the words of another table both could point elsewhere.
    if (!session_ || !words || &words->table() != &session_->table() || working_)
        return;
    const std::vector<textquery::Term> terms = session_->textQuery().shownTerms();
    if (terms.empty())
        return;
    // The text is split and folded first and must come out as exactly one word, since the search
    // is for a single word number. A text that gives two words, or none, leaves id empty and no
    // window opens.
    std::optional<TextWords::Id> id;
    diagnostics::runAction(&window_, QString(), [&] {
        const std::vector<std::string> folded = WordReader().words(word);
        if (folded.size() == 1)
            id = words->idOf(folded.front());
    });
    if (!id)
        return;
    const std::shared_ptr<const CaseTable> table = session_->sharedTable();
    const CaseRows rows = session_->visibleRows();
    const QString query = session_->state().text;
    auto lines = std::make_shared<std::vector<concordance::Line>>();
    // Here the lines are collected in full from the words already read, while openConcordance only
    // counts them in advance and lets the index narrow down the texts to read.
    working_ = BackgroundTask::start(
        *window_.statusBar(), tr("Preparando la concordancia…"),
        tr("no se pudo preparar la concordancia"),
        [words, terms, rows, id = *id, window, lines](Progress &progress) {
            *lines = textwords::linesBeside(*words, terms, rows, id, window,
                [&](int done, int total) { return progress.report(done, total); });
        },
        [this, table, lines, query, terms, word, window, cases = int(rows.size())] {
            if (!session_)
                return;
            auto *dialog = new ConcordanceDialog(
                table, std::move(*lines), query, cases, recordOpener(terms), &window_);
            dialog->setBeside(word, window);
            showConcordance(dialog);
        },
        this);
    connect(working_, &QObject::destroyed, this, &TextSearchController::updateActions);
    updateActions();
}
