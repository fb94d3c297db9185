/*
 * Paints a QCheckBox in the skin's own look: a rounded box centred vertically at the left edge, a
 * white tick when the box is checked, and the caption 12 pixels in. The caption uses a settable
 * colour, or grey when the box is disabled. The whole widget area takes clicks.
 */
#include "ui/skin_check_box.h"

#include "ui/skin_palette.h"

#include <QPainter>
#include <QPainterPath>

namespace mendora {

namespace {

constexpr qreal BoxSize = 10;
constexpr int CaptionLeft = 12;

} // namespace

TSkinCheckBox::TSkinCheckBox(QWidget* parent) : QCheckBox(parent), m_textColor(skin::MessageText) {}

void TSkinCheckBox::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

bool TSkinCheckBox::hitButton(const QPoint& pos) const
{
    // Covering the whole rectangle lets a click on the caption toggle the box as well.
    return rect().contains(pos);
}

void TSkinCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts the 1-pixel pen on pixel centres. For a height of 20, the 9×9 box
    // starts at y 5.5.
    const QRectF box(0.5, (height() - BoxSize) / 2 + 0.5, BoxSize - 1, BoxSize - 1);
    p.setPen(QPen(hasFocus() ? QColor(Qt::white) : skin::MessageText, 1));
    p.setBrush(isDown() ? skin::WindowBlueDeep.darker(120) : QColor(0x0E, 0x3F, 0xB8));
    p.drawRoundedRect(box, 2, 2);
    if (isChecked()) {
        QPainterPath tick;
        // The tick points are placed relative to the box, so they follow its position.
        tick.moveTo(box.left() + 1.8, box.center().y() + 0.2);
        tick.lineTo(box.left() + 3.7, box.bottom() - 2.1);
        tick.lineTo(box.right() - 1.7, box.top() + 2.1);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    p.setPen(isEnabled() ? m_textColor : skin::FocusGrey);
    p.setFont(font());
    p.drawText(rect().adjusted(CaptionLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace mendora
