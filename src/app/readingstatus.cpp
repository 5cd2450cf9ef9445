#include "app/readingstatus.h"

#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "filtering/searchcriteria.h"
#include "filtering/textindex.h"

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
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, whole);
    const int padding = button.style()
                            ->sizeFromContents(QStyle::CT_PushButton, &option, textSize, &button)
                            .width()
        - textSize.width();
    const int room = button.maximumWidth() - padding;
    if (textSize.width() <= room)
        return whole;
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
    for (const QPushButton *button : buttons_)
        baseTexts_ << button->text();
}

void ReadingStatus::watch(const CustomSortFilterProxyModel *proxy)
{
    if (proxy_)
        disconnect(proxy_, nullptr, this, nullptr);
    proxy_ = proxy;
    known_ = {};
    // Whatever way the proxy announces a new filtering, the figures follow it at once.
    connect(proxy, &QAbstractItemModel::layoutChanged, this, &ReadingStatus::refresh);
    connect(proxy, &QAbstractItemModel::modelReset, this, &ReadingStatus::refresh);
    connect(proxy, &QAbstractItemModel::rowsInserted, this, &ReadingStatus::refresh);
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, &ReadingStatus::refresh);
    refresh();
}

void ReadingStatus::refresh()
{
    if (!proxy_ || !proxy_->caseModel())
        return;
    const CustomSortFilterProxyModel &proxy = *proxy_;
    int criteriaOn = 0;
    for (const criteria::Criterion &c : criteria::kCriteria)
        criteriaOn += proxy.filterExists(QLatin1String(c.name)) ? 1 : 0;
    criteriaOn += proxy.filterExists(QLatin1String(textsearch::kPredicateName)) ? 1 : 0;
    int listsOn = 0;
    for (size_t i = 0; i < checklists::kCount; ++i) {
        const checklists::Checklist &list = checklists::kChecklists[i];
        const FilterArg *argument = proxy.filterArgument(QLatin1String(list.predicateName));
        const auto *values = argument ? std::get_if<QStringList>(argument) : nullptr;
        Known &known = known_[i];
        if (!known.valid || known.installed != (values != nullptr)
            || (values && known.values != *values)) {
            known.installed = values != nullptr;
            known.values = values ? *values : QStringList();
            known.selection = facets::selection(proxy, list);
            known.valid = true;
            showSelection(i, known.selection);
        }
        listsOn += known.selection.restricts ? 1 : 0;
    }
    counter_->setText(
        counterText(proxy.rowCount(), proxy.caseModel()->rowCount(), criteriaOn, listsOn));
}

void ReadingStatus::showSelection(size_t list, const facets::Selection &selection)
{
    QPushButton *button = buttons_[list];
    const QString &text = baseTexts_.at(static_cast<int>(list));
    if (!selection.restricts) {
        button->setText(text);
        button->setToolTip(QString());
        return;
    }
    button->setText(fitted(*button, text, figure(selection.ticked, selection.total)));
    button->setToolTip(
        tr("%1: %2 de %3 entradas marcadas").arg(text).arg(selection.ticked).arg(selection.total));
}

QString ReadingStatus::counterText(int visible, int total, int criteria, int lists)
{
    return tr("%1 de %2 casos · criterios activos: %3 · listas activas: %4")
        .arg(visible)
        .arg(total)
        .arg(criteria)
        .arg(lists);
}

QString ReadingStatus::figure(int ticked, int total)
{
    return tr(" (%1 de %2)").arg(ticked).arg(total);
}
