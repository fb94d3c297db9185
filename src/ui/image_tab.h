#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace mendora {

class TSkinImage;
class TSkinImageList;

// One tab of an image tab strip: a left cap, a stretched middle and a right cap, with the
// caption over them. A click anywhere on it reports `clicked`. The selected tab is its strip's
// one stop of the Tab key; there the arrow keys ask for the neighbouring tab.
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

    bool isSelected() const { return m_selected; }
    // Set by the strip when the tab becomes the active one or stops being it.
    void setSelected(bool selected);
    // Makes the tab the active one, as a click does.
    void activate() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();
    // An arrow key asks for the previous (-1) or the next (+1) tab.
    void stepRequested(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TSkinImage* m_images[3];
    QLabel* m_label;
    QWidget* m_focusFrame;
    bool m_selected = false;
};

} // namespace mendora
