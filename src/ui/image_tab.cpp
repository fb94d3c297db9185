/*
 * Builds a skinned tab from three images, a caption label and a dotted focus frame. All of them
 * ignore the mouse, so the tab widget itself receives every click. setImages and resizeEvent lay
 * the caps out at their hinted widths and stretch the middle between them. setSelected decides
 * whether the tab can take the Tab key's focus. Key presses and clicks become clicked or
 * stepRequested signals for the strip to act on.
 */
#include "ui/image_tab.h"

#include "ui/accessibility.h"
#include "ui/skin_image.h"
#include "ui/skin_image_list.h"
#include "ui/skin_palette.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace mendora {

namespace {

// Every tab has this fixed height; its width comes from the caption in sizeHint.
constexpr int TabHeight = 22;
constexpr int CaptionPadding = 12;
const Qt::Alignment PartAlignments[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

// The dotted rectangle over a tab that has the keyboard focus.
class FocusFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(skin::FocusGrey, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(3, 3, -4, -3));
    }
};

} // namespace

TImageTab::TImageTab(const QString& caption, QWidget* parent) : QWidget(parent)
{
    InstallAccessibility();
    // Starts out of the Tab order; setSelected gives TabFocus only to the selected tab.
    setFocusPolicy(Qt::NoFocus);
    for (int part = 0; part < 3; ++part) {
        m_images[part] = new TSkinImage(nullptr, part, this);
        m_images[part]->setProperty("tag", part);
        // Left, client and right, as the tab controls recognise them.
        m_images[part]->setProperty("alignment", int(PartAlignments[part]));
        // Mouse events pass through the images to the tab, so mouseReleaseEvent sees clicks on any
        // part.
        m_images[part]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_label = new QLabel(caption, this);
    m_label->setFont(skin::CaptionFont());
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusFrame = new FocusFrame(this);
    m_focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusFrame->hide();
    // The label exists by now, so sizeHint can measure the caption.
    resize(sizeHint());
}

void TImageTab::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Only the active tab is reached by the Tab key; a click never moves the focus.
    setFocusPolicy(selected ? Qt::TabFocus : Qt::NoFocus);
    // Only the selected flag is reported as changed, whichever way it went.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TImageTab::keyPressEvent(QKeyEvent* event)
{
    // Only Shift, Ctrl and Alt count. A key with any of them goes to the default handling, so
    // Ctrl+Right is not taken as a step.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        Q_EMIT stepRequested(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        Q_EMIT stepRequested(1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT clicked();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TImageTab::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_focusFrame->setGeometry(rect());
    m_focusFrame->raise();
    m_focusFrame->show();
}

void TImageTab::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_focusFrame->hide();
}

void TImageTab::setImages(const TSkinImageList* images, int first)
{
    for (int part = 0; part < 3; ++part)
        m_images[part]->setImage(images, first + part);
    // Lays out directly, because the caps' new images may change their widths while the tab's own
    // size stays the same.
    resizeEvent(nullptr);
}

QColor TImageTab::captionColor() const
{
    return m_label->palette().color(QPalette::WindowText);
}

void TImageTab::setCaptionColor(const QColor& color)
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color);
    m_label->setPalette(palette);
}

QSize TImageTab::sizeHint() const
{
    // The caption's width plus 12 pixels on each side: a caption 60 pixels wide gives an 84 by 22
    // tab.
    return {m_label->fontMetrics().horizontalAdvance(m_label->text()) + 2 * CaptionPadding,
            TabHeight};
}

void TImageTab::resizeEvent(QResizeEvent*)
{
    // The caps keep their hinted widths and the middle takes the rest. With a width of 84 and
    // 5-pixel caps, the middle is 74.
    const int left = m_images[0]->sizeHint().width();
    const int right = m_images[2]->sizeHint().width();
    m_images[0]->setGeometry(0, 0, left, height());
    m_images[1]->setGeometry(left, 0, width() - left - right, height());
    m_images[2]->setGeometry(width() - right, 0, right, height());
    // The caption is pushed one pixel down from the top.
    m_label->setGeometry(rect().adjusted(0, 1, 0, 0));
    m_focusFrame->setGeometry(rect());
}

void TImageTab::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The click counts only if the button is released inside the tab, so dragging off the tab
    // before releasing cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace mendora
