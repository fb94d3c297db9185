/*
 * Builds the skin's window decoration. TTitleStrip draws a three-part title background and lays
 * out the icon, the title label and the caption images. TWindowChrome makes the window frameless,
 * creates the strip and a TWindowMover that uses the strip and label as drag handles, and wires
 * the caption images to close, minimise, maximise and restore. It then watches the window's own
 * events to refit the strip on resize, to maximise on a double click at the bottom border, and to
 * paint the body and border before the window paints itself. The maximised state and the geometry
 * to restore are kept in TWindowChrome; the strip only swaps which of its two images shows.
 */
#include "ui/window_chrome.h"

#include "ui/accessibility.h"
#include "ui/skin_artwork.h"
#include "ui/skin_image.h"
#include "ui/skin_palette.h"
#include "ui/window_maximise.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace mendora {

using namespace skin;

namespace {

// How many pixels at the window's foot count as its bottom border for a double click.
constexpr int BottomBorderGrip = 4;

} // namespace

TTitleStrip::TTitleStrip(QWidget* window, bool withMinimise, bool withMaximise) : QWidget(window)
{
    const TSkinImageList* images = &TitleStripImages();
    m_icon = new TSkinImage(images, TitleIcon, this);
    // Centres the icon vertically in the 22-pixel strip; a 16-pixel-high icon would sit at y 3.
    m_icon->move(5, (TitleStripHeight - m_icon->height()) / 2);
    m_title = new QLabel(this);
    m_title->setFont(CaptionFont());
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, TitleText);
    m_title->setPalette(palette);
    // Keeps the label receiving mouse presses, because the window mover watches it as a second
    // drag handle.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_title->move(26, 0);
    m_close = new TSkinImage(images, TitleClose, this);
    SetAccessibleCaption(m_close, CloseImageCaption);
    connect(m_close, &TSkinImage::clicked, this, &TTitleStrip::closeClicked);
    if (withMinimise) {
        m_minimise = new TSkinImage(images, TitleMinimise, this);
        SetAccessibleCaption(m_minimise, MinimiseImageCaption);
        connect(m_minimise, &TSkinImage::clicked, this, &TTitleStrip::minimiseClicked);
    }
    if (withMaximise) {
        m_maximise = new TSkinImage(images, TitleMaximise, this);
        m_restore = new TSkinImage(images, TitleRestore, this);
        SetAccessibleCaption(m_maximise, MaximiseImageCaption);
        SetAccessibleCaption(m_restore, RestoreImageCaption);
        // The window starts unmaximised, so only the maximise image shows until setMaximised swaps
        // them.
        m_restore->hide();
        connect(m_maximise, &TSkinImage::clicked, this, &TTitleStrip::maximiseClicked);
        connect(m_restore, &TSkinImage::clicked, this, &TTitleStrip::restoreClicked);
    }
    // The strip needs its width before placeImages, which measures from the right end.
    setGeometry(0, 0, window->width(), TitleStripHeight);
    placeImages();
}

void TTitleStrip::setTitle(const QString& title)
{
    m_title->setText(title);
    m_title->adjustSize();
    // Stretching the label to the strip's height centres the text through QLabel's default
    // vertical alignment.
    m_title->resize(m_title->width(), TitleStripHeight);
}

void TTitleStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TSkinImageList& images = TitleStripImages();
    // The end pieces keep their own widths and the middle stretches between them; for a 400-pixel
    // strip with 4-pixel ends, the middle covers x 4 to 396.
    const int left = images.size(TitleLeft).width();
    const int right = images.size(TitleRight).width();
    images.draw(painter, QRect(0, 0, left, height()), TitleLeft);
    images.draw(painter, QRect(left, 0, width() - left - right, height()), TitleMiddle);
    images.draw(painter, QRect(width() - right, 0, right, height()), TitleRight);
}

void TTitleStrip::setMaximised(bool maximised)
{
    // Without maximise support there are no images to swap.
    if (!m_maximise)
        return;
    m_maximise->setVisible(!maximised);
    m_restore->setVisible(maximised);
}

void TTitleStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Emitted for a double click with any button; TWindowChrome toggles maximising on it only when
    // maximising is enabled.
    QWidget::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}

void TTitleStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeImages();
}

// The close image stays one pixel from the right end; the maximise and restore images, then
// the minimise image, stand left of it one pixel apart.
void TTitleStrip::placeImages()
{
    // With a 300-pixel strip and every image 16 wide, the close image goes to x 283, maximise and
    // restore to 266, and minimise to 249.
    const int top = (TitleStripHeight - m_close->height()) / 2;
    int left = width() - m_close->width() - 1;
    m_close->move(left, top);
    // Maximise and restore share one place, because only one of them is shown at a time.
    for (TSkinImage* image : {m_maximise, m_restore}) {
        if (image)
            image->move(left - image->width() - 1, top);
    }
    if (m_maximise)
        left -= m_maximise->width() + 1;
    if (m_minimise)
        m_minimise->move(left - m_minimise->width() - 1, top);
}

TWindowChrome::TWindowChrome(QWidget* window, Options options) : QObject(window), m_window(window)
{
    // The window is a frame named by its title to assistive technology.
    InstallAccessibility();
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setWindowIcon(ProgramIcon());
    m_strip = new TTitleStrip(window, options.minimise, options.maximise);
    // The strip and its title label are both drag handles, so a press on either moves the window.
    m_mover = new TWindowMover(window, options.move, options.snap);
    m_mover->addHandle(m_strip);
    m_mover->addHandle(m_strip->titleLabel());
    connect(m_strip, &TTitleStrip::closeClicked, window, &QWidget::close);
    connect(m_strip, &TTitleStrip::minimiseClicked, window, &QWidget::showMinimized);
    if (options.maximise) {
        connect(m_strip, &TTitleStrip::maximiseClicked, this, &TWindowChrome::maximise);
        connect(m_strip, &TTitleStrip::restoreClicked, this, &TWindowChrome::restore);
        // A double click on the strip toggles between the maximised and restored geometry.
        connect(m_strip, &TTitleStrip::doubleClicked, this,
                [this] { m_maximised ? restore() : maximise(); });
    }
    // Gates the bottom-border double click in eventFilter, so a window without the maximise image
    // never maximises that way.
    m_canMaximise = options.maximise;
    connect(window, &QWidget::windowTitleChanged, m_strip, &TTitleStrip::setTitle);
    // The title-changed signal fires only on later changes, so the current title is set once here.
    m_strip->setTitle(window->windowTitle());
    // Installed on the window itself, so this filter sees its resize, double-click and paint
    // events before the window does.
    window->installEventFilter(this);
}

bool TWindowChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            layout();
        } else if (event->type() == QEvent::MouseButtonDblClick && m_canMaximise) {
            // The bottom border maximises.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // With a window 500 pixels high, double clicks at y 496 and below count as the bottom
            // border.
            if (mouse->position().y() >= m_window->height() - BottomBorderGrip)
                maximise();
        } else if (event->type() == QEvent::Paint)
            paintFrame();
    }
    // The base filter returns false, so the window still handles every event, painting its own
    // content over the frame.
    return QObject::eventFilter(watched, event);
}

void TWindowChrome::layout()
{
    m_strip->setGeometry(0, 0, m_window->width(), TitleStripHeight);
    m_strip->placeImages();
}

void TWindowChrome::maximise()
{
    // The guard keeps a second maximise from overwriting the saved geometry with the maximised
    // one.
    if (m_maximised)
        return;
    m_restoredGeometry = m_window->geometry();
    const QScreen* screen = m_window->screen();
    // Without a screen the geometry stays as it is, but the state still turns maximised.
    if (screen)
        m_window->setGeometry(MaximisedGeometry(m_restoredGeometry, screen->availableGeometry()));
    m_maximised = true;
    m_strip->setMaximised(true);
}

void TWindowChrome::restore()
{
    if (!m_maximised)
        return;
    m_window->setGeometry(m_restoredGeometry);
    m_maximised = false;
    m_strip->setMaximised(false);
}

// The window's body and its thin border, painted before the window's own painting.
void TWindowChrome::paintFrame()
{
    QPainter painter(m_window);
    const QRectF body = QRectF(m_window->rect());
    // A vertical gradient running from the top edge to the bottom edge.
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, WindowBlue);
    fill.setColorAt(1, WindowBlueDeep);
    painter.fillRect(body, fill);
    painter.setPen(QPen(FrameNavy, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel line exactly on the outermost pixels.
    painter.drawRect(body.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(255, 255, 255, 45), 1));
    // A faint white inner line, one pixel inside the border, running from just below the title
    // strip.
    painter.drawRect(body.adjusted(1.5, TitleStripHeight + 0.5, -1.5, -1.5));
}

} // namespace mendora
