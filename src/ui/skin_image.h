#pragma once

#include <QWidget>

namespace mendora {

class TSkinImageList;

// A control that shows one image of an image list, stretched to its size, and reports
// clicks: the pieces of title strips and tabs. One that is clicked for a command is a button
// to assistive technology and needs a name (SetAccessibleCaption); the others are graphics.
class TSkinImage : public QWidget
{
    Q_OBJECT

public:
    TSkinImage(const TSkinImageList* images, int index, QWidget* parent = nullptr);

    int imageIndex() const { return m_index; }
    void setImage(const TSkinImageList* images, int index);
    QSize sizeHint() const override;
    // Whether anything listens for its clicks.
    bool isClickable() const;
    // Clicks the image as the mouse does.
    void click() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const TSkinImageList* m_images;
    int m_index;
};

} // namespace mendora
