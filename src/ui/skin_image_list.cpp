/*
 * Stores images as a size plus a painting callback and draws them on request. An index outside the
 * list gives an empty size and draws nothing.
 */
#include "ui/skin_image_list.h"

#include <QPainter>

namespace mendora {

int TSkinImageList::add(QSize size, TImagePainter painter)
{
    m_images.append({size, std::move(painter)});
    return count() - 1;
}

QSize TSkinImageList::size(int index) const
{
    return index >= 0 && index < count() ? m_images[index].size : QSize();
}

void TSkinImageList::draw(QPainter& painter, const QRect& target, int index) const
{
    if (index < 0 || index >= count() || target.isEmpty())
        return;
    // Saving and restoring keeps the callback's pen, brush and antialiasing changes out of the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    m_images[index].painter(painter, QRectF(target));
    painter.restore();
}

void TSkinImageList::draw(QPainter& painter, QPoint topLeft, int index) const
{
    draw(painter, QRect(topLeft, size(index)), index);
}

} // namespace mendora
