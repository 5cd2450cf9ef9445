#include "app/casecelldelegate.h"

#include <algorithm>

namespace {
// Characters kept beyond one per pixel of the cell.
constexpr int kSlack = 8;
} // namespace

QString CaseCellDelegate::shownText(const QString &text, QSize cell, int lineSpacing)
{
    // Wrapped lines that fit in the cell, and one more partly shown.
    const int lines = cell.height() / std::max(lineSpacing, 1) + 2;
    const int keep = lines * (std::max(cell.width(), 0) + kSlack);
    if (text.size() <= keep)
        return text;
    // A line break within the kept part would change how the lines are laid out and centred.
    const QStringView start = QStringView(text).left(keep);
    if (start.contains(QLatin1Char('\n')) || start.contains(QLatin1Char('\r'))
        || start.contains(QChar::LineSeparator) || start.contains(QChar::ParagraphSeparator))
        return text;
    // Never cut a surrogate pair.
    return text.left(text.at(keep - 1).isHighSurrogate() ? keep + 1 : keep);
}

void CaseCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(option->text, option->rect.size(), option->fontMetrics.lineSpacing());
}
