#pragma once

#include <QWidget>

namespace mendora {

class TSkinImageList;

// A control that shows one image of an image list, stretched to its size, and reports
// clicks: the pieces of title strips and tabs.
class TSkinImage : public QWidget
{
    Q_OBJECT

public:
    TSkinImage(const TSkinImageList* images, int index, QWidget* parent = nullptr);

    int imageIndex() const { return m_index; }
    void setImage(const TSkinImageList* images, int index);
    QSize sizeHint() const override;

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
