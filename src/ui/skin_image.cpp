/*
 * Shows one entry of a shared image list, stretched over the whole widget, and emits clicked on a
 * left-button release inside it. The list and index can be swapped later, and whether the image
 * counts as clickable depends only on whether clicked has a receiver.
 */
#include "ui/skin_image.h"

#include "ui/accessibility.h"
#include "ui/skin_image_list.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace mendora {

TSkinImage::TSkinImage(const TSkinImageList* images, int index, QWidget* parent)
    : QWidget(parent), m_images(images), m_index(index)
{
    InstallAccessibility();
    resize(sizeHint());
}

void TSkinImage::setImage(const TSkinImageList* images, int index)
{
    m_images = images;
    m_index = index;
    update();
}

bool TSkinImage::isClickable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TSkinImage::clicked));
}

QSize TSkinImage::sizeHint() const
{
    return m_images ? m_images->size(m_index) : QSize();
}

void TSkinImage::paintEvent(QPaintEvent*)
{
    if (!m_images)
        return;
    QPainter painter(this);
    m_images->draw(painter, rect(), m_index);
}

void TSkinImage::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The release must land inside the widget, so pressing here and dragging off before letting go
    // emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace mendora
