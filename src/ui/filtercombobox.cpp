#include "ui/filtercombobox.h"

#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {
// The least share of a cut text that the criterion's name keeps before a chosen value.
constexpr double kNameShare = 0.4;
constexpr int kCompactCharacters = 8;
const QString kSeparator = QStringLiteral(": ");
} // namespace

FilterComboBox::FilterComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &FilterComboBox::updateToolTip);
}

void FilterComboBox::setFilterName(const QString &name)
{
    filterName_ = name;
    updateToolTip();
    update();
}

QString FilterComboBox::filterName() const
{
    return filterName_.isEmpty() ? itemText(0) : filterName_;
}

QString FilterComboBox::shownText() const
{
    if (currentIndex() <= 0)
        return currentText();
    return filterName() + kSeparator + currentText();
}

namespace {
// Text cut to width with "…", without the space that the cut may leave before it.
QString elided(const QFontMetrics &metrics, const QString &text, int width)
{
    QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    if (cut != text && cut.endsWith(QChar(0x2026))) {
        cut.chop(1);
        cut = cut.trimmed() + QChar(0x2026);
    }
    return cut;
}
} // namespace

QString FilterComboBox::fittedText(int width) const
{
    const QFontMetrics metrics = fontMetrics();
    const QString whole = shownText();
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    if (currentIndex() <= 0)
        return elided(metrics, whole, width);
    // The value matters most; the name keeps what the value leaves, at least its share.
    const QString value = currentText();
    const int separator = metrics.horizontalAdvance(kSeparator);
    const int nameWidth = std::max(
        static_cast<int>(width * kNameShare), width - separator - metrics.horizontalAdvance(value));
    const QString name = elided(metrics, filterName(), nameWidth);
    const int valueWidth = width - separator - metrics.horizontalAdvance(name);
    return name + kSeparator + elided(metrics, value, valueWidth);
}

QSize FilterComboBox::minimumSizeHint() const
{
    QSize hint = QComboBox::minimumSizeHint();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize text(fontMetrics().horizontalAdvance(QString(kCompactCharacters, QLatin1Char('x'))),
        fontMetrics().height());
    hint.setWidth(std::min(
        hint.width(), style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this).width()));
    return hint;
}

void FilterComboBox::paintEvent(QPaintEvent *)
{
    // As QComboBox paints itself, with the fitted text in place of the current one.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fittedText(field.width() - 2); // the label keeps a pixel on each side
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void FilterComboBox::updateToolTip()
{
    setToolTip(count() > 0 ? shownText() : QString());
    // The criterion is the box's name; its value is read as the box's value.
    setAccessibleName(filterName());
}
