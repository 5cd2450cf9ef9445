#include "interaction/tablehelpers.h"

#include "filtering/customsortfilterproxymodel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

// Claims the copy key before any shortcut or the view's own handling sees it.
class CopyShortcut : public QObject {
public:
    CopyShortcut(QAbstractItemView &view, std::function<void()> copy)
        : QObject(&view)
        , copy_(std::move(copy))
    {
        view.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Copy))
            return QObject::eventFilter(watched, event);
        event->accept();
        if (type == QEvent::KeyPress)
            copy_();
        return true;
    }

private:
    std::function<void()> copy_;
};

} // namespace

QObject *installCopyShortcut(QAbstractItemView &view, std::function<void()> copy)
{
    return new CopyShortcut(view, std::move(copy));
}

EmptyResultNotice::EmptyResultNotice(QAbstractScrollArea &view, const QString &text)
    : QLabel(text, &view)
    , text_(text)
    , view_(view)
    , emptyText_(text)
{
    setObjectName(QStringLiteral("emptyResultNotice"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette quiet = palette(); // written as a line edit writes its placeholder
    quiet.setColor(QPalette::WindowText, quiet.color(QPalette::PlaceholderText));
    setPalette(quiet);
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    hide();
}

void EmptyResultNotice::watch(const CustomSortFilterProxyModel *proxy)
{
    if (proxy_)
        disconnect(proxy_, nullptr, this, nullptr);
    proxy_ = proxy;
    setText(emptyText_);
    if (proxy) {
        // Any change of the proxy's rows, whichever signals the toolkit uses for it.
        using P = CustomSortFilterProxyModel;
        connect(proxy, &P::refiltered, this, &EmptyResultNotice::refresh);
        connect(proxy, &P::modelReset, this, &EmptyResultNotice::refresh);
        connect(proxy, &P::layoutChanged, this, &EmptyResultNotice::refresh);
        connect(proxy, &P::rowsInserted, this, &EmptyResultNotice::refresh);
        connect(proxy, &P::rowsRemoved, this, &EmptyResultNotice::refresh);
    }
    refresh();
}

void EmptyResultNotice::showWaiting(const QString &text)
{
    watch(nullptr);
    setText(text);
    setGeometry(view_.viewport()->geometry());
    show();
    raise();
}

void EmptyResultNotice::refresh()
{
    const QAbstractItemModel *cases = proxy_ ? proxy_->sourceModel() : nullptr;
    const bool nothing = cases && proxy_->rowCount() == 0 && cases->rowCount() > 0;
    // Over the cell area, below the headers, and not moved when the cells scroll.
    setGeometry(view_.viewport()->geometry());
    setVisible(nothing);
    if (nothing)
        raise();
}

void EmptyResultNotice::setHint(const QString &hint)
{
    if (hint.isEmpty()) {
        setTextFormat(Qt::AutoText);
        setText(text_);
    } else {
        setTextFormat(Qt::RichText);
        setText(text_.toHtmlEscaped() + QStringLiteral("<br>") + hint);
    }
    // Only a link takes the mouse; otherwise clicks go to the view below.
    setAttribute(Qt::WA_TransparentForMouseEvents, hint.isEmpty());
    setTextInteractionFlags(hint.isEmpty()
            ? Qt::NoTextInteraction
            : Qt::TextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
}

bool EmptyResultNotice::eventFilter(QObject *watched, QEvent *event)
{
    // The cell area moves and grows with the headers, the scroll bars and the window.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        setGeometry(view_.viewport()->geometry());
    return QLabel::eventFilter(watched, event);
}
