#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace mendora {

class TSkinImage;
class TSkinImageList;

// One tab of an image tab strip: a left cap, a stretched middle and a right cap, with the
// caption over them. A click anywhere on it reports `clicked`.
class TImageTab : public QWidget
{
    Q_OBJECT

public:
    TImageTab(const QString& caption, QWidget* parent = nullptr);

    // The three images of the tab: 0 left cap, 1 middle, 2 right cap.
    TSkinImage* image(int part) const { return m_images[part]; }
    QLabel* label() const { return m_label; }
    // Shows images first, first + 1 and first + 2 of the list.
    void setImages(const TSkinImageList* images, int first);
    QColor captionColor() const;
    void setCaptionColor(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TSkinImage* m_images[3];
    QLabel* m_label;
};

} // namespace mendora
