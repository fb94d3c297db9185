#pragma once

#include <QCheckBox>
#include <QColor>

namespace mendora {

// A check box drawn in the skin: a small rounded box with a tick, then the caption. The box
// and its spacing take 12 pixels in front of the caption.
class TSkinCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TSkinCheckBox(QWidget* parent = nullptr);

    void setTextColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QColor m_textColor;
};

} // namespace mendora
