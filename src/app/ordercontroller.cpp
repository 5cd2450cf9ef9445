/*
 * Ties the order menu and the table header's sort mark to the order the session keeps. The actions
 * and the header lead to choose() or show(): choose() hands an order to the session, directly if
 * its key is ready and through a background task otherwise, and show() then redraws the menu and
 * the mark from what the session reports. A click therefore never decides what is displayed; the
 * session's order does. follow() changes the session and cancels a sort still running for the
 * earlier one.
 */
#include "app/ordercontroller.h"

#include "app/actions.h"
#include "data/diagnostics.h"
#include "filtering/casesession.h"
#include "ui/backgroundtask.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>

namespace {

// An action's place here is the number of its CaseOrder::Key: the constructor casts the index to a
// key and show() compares the key with the index, so both orders must change together.
constexpr std::array<actions::Id, caseorder::kKeyCount> kKeyActions { actions::OrderDatabase,
    actions::OrderRelevance, actions::OrderDate, actions::OrderCaption, actions::OrderCountry,
    actions::OrderId };

} // namespace

OrderController::OrderController(
    QWidget &window, actions::Registry &registry, QHeaderView &header, QStatusBar &bar)
    : QObject(&window)
    , window_(window)
    , header_(header)
    , bar_(bar)
{
    // An action group is exclusive by default: checking one key unchecks the others, which show()
    // relies on.
    auto *keys = new QActionGroup(this);
    for (size_t i = 0; i < kKeyActions.size(); ++i) {
        QAction *action = registry.action(kKeyActions[i]);
        action->setCheckable(true);
        keys->addAction(action);
        keys_[i] = action;
        const auto key = static_cast<CaseOrder::Key>(i);
        registry.claim(kKeyActions[i], this, [this, key](bool) {
            CaseOrder order { key, false };
            // A column's key keeps the direction chosen.
            if (order.hasDirection())
                order.descending = directions_[1]->isChecked();
            choose(order);
        });
    }
    keys_[size_t(CaseOrder::Key::Relevance)]->setToolTip(
        tr("Los casos que mejor responden a la consulta de «Buscar en todo el texto», primero"));
    auto *directions = new QActionGroup(this);
    for (const bool descending : { false, true }) {
        const actions::Id id = descending ? actions::OrderDescending : actions::OrderAscending;
        QAction *action = registry.action(id);
        action->setCheckable(true);
        directions->addAction(action);
        directions_[descending ? 1 : 0] = action;
        registry.claim(id, this, [this, descending](bool) {
            if (!session_)
                return;
            // Works on a copy of the present order, so the key stays and only the direction
            // changes.
            CaseOrder order = session_->order();
            order.descending = descending;
            choose(order);
        });
    }
    // A click on a header selects its column, and the header would move its sort mark there:
    // the mark stays on the column the order follows.
    connect(&header_, &QHeaderView::sortIndicatorChanged, this, [this] {
        // show() moves the mark itself, which emits this same signal; without the flag it would
        // call itself again.
        if (!marking_)
            show();
    });
    show();
}

void OrderController::follow(CaseSession *session)
{
    if (working_)
        working_->cancel(); // its order was of the cases before
    if (session_)
        disconnect(session_, nullptr, this, nullptr);
    session_ = session;
    if (session) {
        connect(session, &CaseSession::orderChanged, this, &OrderController::show);
        connect(session, &CaseSession::stateChanged, this, &OrderController::show);
    }
    show();
}

void OrderController::choose(const CaseOrder &order)
{
    const QString failure = QStringLiteral("no se pudieron ordenar los casos");
    // The slow path is taken only when the session lacks what this order needs; the task sorts and
    // the session receives a finished permutation.
    if (session_ && !session_->orderReady(order)) {
        if (working_)
            working_->cancel(); // the newer choice wins
        // A million cases' keys take a second or two to read and sort: not on this thread.
        const std::shared_ptr<const CaseTable> table = session_->sharedTable();
        // Shared by the two callbacks: the worker fills it and the closing one moves it into the
        // session. The table is held by a shared pointer too, so it outlives a session that goes
        // meanwhile.
        auto sorted = std::make_shared<std::vector<int>>();
        working_ = BackgroundTask::start(
            bar_, tr("Ordenando los casos…"), failure,
            [table, order, sorted](Progress &) { *sorted = caseorder::permutation(*table, order); },
            [this, target = QPointer<CaseSession>(session_), order, sorted] {
                // The permutation holds the rows of one session's table; it is dropped if that
                // session has been destroyed or replaced.
                if (target && target == session_)
                    target->setOrder(order, std::move(*sorted));
                show();
            },
            this);
        // However the task ends, its destruction brings the menu back to the session's order.
        connect(working_, &QObject::destroyed, this, &OrderController::show);
        // The click has already checked its action, but the session still has the old order: the
        // menu returns to that one until the sort is done.
        show();
        return;
    }
    diagnostics::runAction(&window_, failure, [&] {
        if (session_)
            session_->setOrder(order);
    });
    show(); // also when nothing changed: the menu goes back to the order there is
}

void OrderController::show()
{
    const CaseOrder order = session_ ? session_->order() : CaseOrder();
    for (size_t i = 0; i < keys_.size(); ++i) {
        keys_[i]->setEnabled(session_ != nullptr);
        keys_[i]->setChecked(size_t(order.key) == i);
    }
    // Must follow the loop, which enables every key when there is a session; relevance has a
    // stricter condition.
    keys_[size_t(CaseOrder::Key::Relevance)]->setEnabled(
        session_ && session_->canOrderByRelevance());
    for (QAction *direction : directions_)
        direction->setEnabled(order.hasDirection());
    directions_[order.descending ? 1 : 0]->setChecked(true);
    const int column = caseorder::column(order.key);
    marking_ = true;
    // A negative column means that the order follows no column of the table, so the mark is
    // hidden.
    header_.setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header_.setSortIndicator(
            column, order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    marking_ = false;
}
