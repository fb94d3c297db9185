#pragma once

#include <functional>
#include <QList>
#include <QRect>
#include <QSize>

class QPainter;

namespace mendora {

// A list of images drawn when they are painted rather than stored as bitmaps, so that they
// stay sharp at any screen scale. Each image has its own size; drawn into a larger rectangle
// it is stretched, as the middle parts of strips and buttons are.
class TSkinImageList
{
public:
    using TImagePainter = std::function<void(QPainter& painter, const QRectF& target)>;

    int add(QSize size, TImagePainter painter);
    int count() const { return static_cast<int>(m_images.size()); }
    // The size of an image; an empty size for an index outside the list.
    QSize size(int index) const;
    // Draws an image into `target`; an index outside the list draws nothing.
    void draw(QPainter& painter, const QRect& target, int index) const;
    void draw(QPainter& painter, QPoint topLeft, int index) const;

private:
    struct Image
    {
        QSize size;
        TImagePainter painter;
    };
    QList<Image> m_images;
};

} // namespace mendora
