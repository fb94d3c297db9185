/*
 * Measures and draws message text with the same wrap flags, so the size MeasureWrappedText returns
 * matches what TWrappedText later paints. The dialog measures first, then hands setText the text
 * and the measured width. setText repaints and also tells accessibility clients that the widget's
 * name changed.
 */
#include "ui/message_text.h"

#include "ui/accessibility.h"

#include <algorithm>
#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

namespace mendora {

namespace {

// Measuring and painting both use these flags, so the painted text breaks at the same places it
// was measured at.
constexpr int WrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
// A size far beyond any message, so the bounding rectangles are limited only by `limit`.
constexpr int Unbounded = 1 << 20;

} // namespace

QSize MeasureWrappedText(const QFont& font, const QString& text, int limit)
{
    const QFontMetrics metrics(font);
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, limit, Unbounded), WrapFlags, text);
    int width = wrapped.width();
    // The wrapped width is that of the widest broken line, which can be less than `limit`. Any
    // line too wide on its own widens the result to the whole limit. For example, with limit 300,
    // a 450 px line broken into lines of at most 280 px yields width 300.
    for (const QString& line : text.split(u'\n')) {
        const int natural =
            metrics.boundingRect(QRect(0, 0, Unbounded, Unbounded), Qt::TextExpandTabs, line)
                .width();
        if (natural > limit)
            width = std::max(width, limit);
    }
    return {width, wrapped.height()};
}

TWrappedText::TWrappedText(QWidget* parent) : QWidget(parent), m_color(Qt::black)
{
    InstallAccessibility();
}

void TWrappedText::setText(const QString& text, int textWidth)
{
    m_text = text;
    m_textWidth = textWidth;
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TWrappedText::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TWrappedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color);
    painter.drawText(QRect(0, 0, m_textWidth, height()), WrapFlags, m_text);
}

} // namespace mendora
