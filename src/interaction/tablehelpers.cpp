#include "interaction/tablehelpers.h"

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
