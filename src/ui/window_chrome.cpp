#include "ui/window_chrome.h"

#include "ui/skin_artwork.h"
#include "ui/skin_image.h"
#include "ui/skin_palette.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace mendora {

using namespace skin;

TTitleStrip::TTitleStrip(QWidget* window, bool withMinimise) : QWidget(window)
{
    const TSkinImageList* images = &TitleStripImages();
    m_icon = new TSkinImage(images, TitleIcon, this);
    m_icon->move(5, (TitleStripHeight - m_icon->height()) / 2);
    m_title = new QLabel(this);
    m_title->setFont(CaptionFont());
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, TitleText);
    m_title->setPalette(palette);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_title->move(26, 0);
    m_close = new TSkinImage(images, TitleClose, this);
    connect(m_close, &TSkinImage::clicked, this, &TTitleStrip::closeClicked);
    if (withMinimise) {
        m_minimise = new TSkinImage(images, TitleMinimise, this);
        connect(m_minimise, &TSkinImage::clicked, this, &TTitleStrip::minimiseClicked);
    }
    setGeometry(0, 0, window->width(), TitleStripHeight);
    placeImages();
}

void TTitleStrip::setTitle(const QString& title)
{
    m_title->setText(title);
    m_title->adjustSize();
    m_title->resize(m_title->width(), TitleStripHeight);
}

void TTitleStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TSkinImageList& images = TitleStripImages();
    const int left = images.size(TitleLeft).width();
    const int right = images.size(TitleRight).width();
    images.draw(painter, QRect(0, 0, left, height()), TitleLeft);
    images.draw(painter, QRect(left, 0, width() - left - right, height()), TitleMiddle);
    images.draw(painter, QRect(width() - right, 0, right, height()), TitleRight);
}

// The close image stays one pixel from the right end, the minimise image one pixel left of it.
void TTitleStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeImages();
}

void TTitleStrip::placeImages()
{
    const int top = (TitleStripHeight - m_close->height()) / 2;
    m_close->move(width() - m_close->width() - 1, top);
    if (m_minimise)
        m_minimise->move(m_close->x() - m_minimise->width() - 1, top);
}

TWindowChrome::TWindowChrome(QWidget* window, Options options) : QObject(window), m_window(window)
{
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setWindowIcon(ProgramIcon());
    m_strip = new TTitleStrip(window, options.minimise);
    m_mover = new TWindowMover(window, options.move, options.snap);
    m_mover->addHandle(m_strip);
    m_mover->addHandle(m_strip->titleLabel());
    connect(m_strip, &TTitleStrip::closeClicked, window, &QWidget::close);
    connect(m_strip, &TTitleStrip::minimiseClicked, window, &QWidget::showMinimized);
    connect(window, &QWidget::windowTitleChanged, m_strip, &TTitleStrip::setTitle);
    m_strip->setTitle(window->windowTitle());
    window->installEventFilter(this);
}

bool TWindowChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            layout();
        else if (event->type() == QEvent::Paint)
            paintFrame();
    }
    return QObject::eventFilter(watched, event);
}

void TWindowChrome::layout()
{
    m_strip->setGeometry(0, 0, m_window->width(), TitleStripHeight);
    m_strip->placeImages();
}

// The window's body and its thin border, painted before the window's own painting.
void TWindowChrome::paintFrame()
{
    QPainter painter(m_window);
    const QRectF body = QRectF(m_window->rect());
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, WindowBlue);
    fill.setColorAt(1, WindowBlueDeep);
    painter.fillRect(body, fill);
    painter.setPen(QPen(FrameNavy, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(body.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(255, 255, 255, 45), 1));
    painter.drawRect(body.adjusted(1.5, TitleStripHeight + 0.5, -1.5, -1.5));
}

} // namespace mendora
