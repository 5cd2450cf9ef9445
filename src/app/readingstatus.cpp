/*
 * Keeps the status bar's counter and the checklist buttons in step with the session followed. A
 * change of the visible cases or of their order leads to refresh(), which counts the active
 * criteria and lists and rewrites the counter. The selection of each list is kept between calls
 * with the unticked entries it came from, so a button is touched only when its own list has
 * changed. follow() drops those kept selections before the first refresh of a new session.
 */
#include "app/readingstatus.h"

#include "data/textutil.h"
#include "filtering/casesession.h"
#include "filtering/searchcriteria.h"
#include "ui/windowfit.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// text on button, shortened with an ellipsis before figure when the button's largest width
// cannot show it whole: the figure is what changes, so it is what must stay readable.
QString fitted(const QPushButton &button, const QString &text, const QString &figure)
{
    const QString whole = text + figure;
    const QFontMetrics metrics = button.fontMetrics();
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = whole;
    // Measured as a button draws it: the ampersand that marks a mnemonic takes no width.
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, whole);
    // What the style adds around the text, found by asking for the size of a button with this text
    // and taking the text away.
    const int padding = button.style()
                            ->sizeFromContents(QStyle::CT_PushButton, &option, textSize, &button)
                            .width()
        - textSize.width();
    // The width the form gives the button: the text fits it in any wider window too.
    const QVariant designed = button.property(kDesignedWidth);
    const int room = (designed.isValid() ? designed.toInt() : button.maximumWidth()) - padding;
    if (textSize.width() <= room)
        return whole;
    // Only the text gives way. With a width of 160 and a padding of 20 the room is 140; if the
    // whole needs 170 and the figure 60, the text is cut to 80.
    return metrics.elidedText(text, Qt::ElideRight, room - metrics.horizontalAdvance(figure))
        + figure;
}

} // namespace

ReadingStatus::ReadingStatus(
    QStatusBar &bar, const std::array<QPushButton *, checklists::kCount> &buttons, QObject *parent)
    : QObject(parent)
    , counter_(new QLabel(&bar))
    , buttons_(buttons)
{
    counter_->setObjectName(QStringLiteral("contadorCasos"));
    counter_->setToolTip(tr("Casos que la búsqueda deja ver, de todos los de la base de datos"));
    bar.addPermanentWidget(counter_);
    // Taken before any figure is appended, since showSelection() builds each button's text from
    // these.
    for (const QPushButton *button : buttons_)
        baseTexts_ << button->text();
}

void ReadingStatus::follow(const CaseSession *session)
{
    if (session_)
        disconnect(session_, nullptr, this, nullptr);
    session_ = session;
    // Another database may have the same unticked entries but other totals, so equal entries must
    // not pass for a known selection.
    known_ = {};
    if (session) {
        connect(session, &CaseSession::visibleChanged, this, &ReadingStatus::refresh);
        connect(session, &CaseSession::orderChanged, this, &ReadingStatus::refresh);
    }
    refresh();
}

void ReadingStatus::refresh()
{
    if (!session_)
        return;
    const CaseSession &session = *session_;
    int criteriaOn = 0;
    for (size_t i = 0; i < criteria::kCount; ++i)
        criteriaOn += session.restricts(SearchPart::of(static_cast<criteria::Id>(i))) ? 1 : 0;
    // The query over the text counts as one more criterion, beside those of the criteria list.
    criteriaOn += session.restricts(SearchPart::text()) ? 1 : 0;
    int listsOn = 0;
    for (size_t i = 0; i < checklists::kCount; ++i) {
        const std::optional<QStringList> &unticked = session.state().unticked[i];
        Known &known = known_[i];
        // The valid flag matters on the first pass: a list with nothing unticked equals the empty
        // default, and its button would not be set.
        if (!known.valid || known.unticked != unticked) {
            known.unticked = unticked;
            known.selection = facets::selection(session, static_cast<checklists::Id>(i));
            known.valid = true;
            showSelection(i, known.selection);
        }
        listsOn += known.selection.restricts ? 1 : 0;
    }
    counter_->setText(counterText(
        session.visibleCount(), session.totalCount(), criteriaOn, listsOn, session.order()));
}

void ReadingStatus::showSelection(size_t list, const facets::Selection &selection)
{
    QPushButton *button = buttons_[list];
    const QString &base = baseTexts_.at(static_cast<int>(list));
    if (!selection.restricts) {
        button->setText(base);
        button->setToolTip(QString());
        return;
    }
    button->setText(fitted(*button, base, figure(selection.ticked, selection.total)));
    button->setToolTip(tr("%1: %2 de %3 entradas marcadas")
                           .arg(base, text::count(selection.ticked), text::count(selection.total)));
}

QString ReadingStatus::counterText(
    int visible, int total, int criteria, int lists, const CaseOrder &order)
{
    // The first call fills %1 and %2 together, and each later one the lowest number left: 37, 397,
    // 2 and 1 give "37 de 397 casos · criterios activos: 2 · listas activas: 1".
    QString said = tr("%1 de %2 casos · criterios activos: %3 · listas activas: %4")
                       .arg(text::count(visible), text::count(total))
                       .arg(criteria)
                       .arg(lists);
    if (!order.isDatabase())
        said += tr(" · orden: %1").arg(caseorder::described(order));
    return said;
}

QString ReadingStatus::figure(int ticked, int total)
{
    // The leading space belongs to the figure, so it is measured with it and survives when the
    // text before it is shortened.
    return tr(" (%1 de %2)").arg(text::count(ticked), text::count(total));
}
