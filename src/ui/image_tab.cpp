#include "ui/image_tab.h"

#include "ui/skin_image.h"
#include "ui/skin_image_list.h"
#include "ui/skin_palette.h"

#include <QLabel>
#include <QMouseEvent>

namespace mendora {

namespace {

constexpr int TabHeight = 22;
constexpr int CaptionPadding = 12;
const Qt::Alignment PartAlignments[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

} // namespace

TImageTab::TImageTab(const QString& caption, QWidget* parent) : QWidget(parent)
{
    for (int part = 0; part < 3; ++part) {
        m_images[part] = new TSkinImage(nullptr, part, this);
        m_images[part]->setProperty("tag", part);
        // Left, client and right, as the tab controls recognise them.
        m_images[part]->setProperty("alignment", int(PartAlignments[part]));
        m_images[part]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_label = new QLabel(caption, this);
    m_label->setFont(skin::CaptionFont());
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void TImageTab::setImages(const TSkinImageList* images, int first)
{
    for (int part = 0; part < 3; ++part)
        m_images[part]->setImage(images, first + part);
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
    return {m_label->fontMetrics().horizontalAdvance(m_label->text()) + 2 * CaptionPadding,
            TabHeight};
}

void TImageTab::resizeEvent(QResizeEvent*)
{
    const int left = m_images[0]->sizeHint().width();
    const int right = m_images[2]->sizeHint().width();
    m_images[0]->setGeometry(0, 0, left, height());
    m_images[1]->setGeometry(left, 0, width() - left - right, height());
    m_images[2]->setGeometry(width() - right, 0, right, height());
    m_label->setGeometry(rect().adjusted(0, 1, 0, 0));
}

void TImageTab::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace mendora
