#pragma once

#include "ui/window_mover.h"

#include <QObject>
#include <QWidget>

class QLabel;

namespace mendora {

class TSkinImage;

inline constexpr int TitleStripHeight = 22;

// What the caption images of a title strip do, as their hints and assistive technology say it.
inline constexpr QStringView CloseImageCaption = u"Закрити";
inline constexpr QStringView MinimiseImageCaption = u"Згорнути";
inline constexpr QStringView MaximiseImageCaption = u"Розгорнути";
inline constexpr QStringView RestoreImageCaption = u"Відновити";

// The strip across the top of a borderless window: the program's icon, the title, and at the
// right end the close image, with the maximise and restore images and the minimise image
// where a window offers them.
class TTitleStrip : public QWidget
{
    Q_OBJECT

public:
    explicit TTitleStrip(QWidget* window, bool withMinimise = false, bool withMaximise = false);

    QLabel* titleLabel() const { return m_title; }
    TSkinImage* icon() const { return m_icon; }
    TSkinImage* closeImage() const { return m_close; }
    TSkinImage* minimiseImage() const { return m_minimise; }
    TSkinImage* maximiseImage() const { return m_maximise; }
    TSkinImage* restoreImage() const { return m_restore; }
    // Shows the restore image instead of the maximise image, or back.
    void setMaximised(bool maximised);
    void setTitle(const QString& title);
    // Places the images at the strip's right end for its current width.
    void placeImages();

Q_SIGNALS:
    void closeClicked();
    void minimiseClicked();
    void maximiseClicked();
    void restoreClicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TSkinImage* m_icon;
    QLabel* m_title;
    TSkinImage* m_close;
    TSkinImage* m_minimise = nullptr;
    TSkinImage* m_maximise = nullptr;
    TSkinImage* m_restore = nullptr;
};

// Makes a window borderless with the skin's title strip, background and borders, and moves it
// by the strip. The close image closes the window; the minimise image minimises it. A window
// with the maximise image is maximised by its own rule (full work-area height, own width, on
// its own side of the screen) from that image, a double click on the strip (which toggles) or
// on the bottom border.
class TWindowChrome : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        WindowMove move = WindowMove::System;
        WindowSnap snap = WindowSnap::Windows;
        bool minimise = false;
        bool maximise = false;
    };

    TWindowChrome(QWidget* window, Options options);

    TTitleStrip* titleStrip() const { return m_strip; }
    TWindowMover* mover() const { return m_mover; }
    // Fits the strip to the window's width. Runs on every resize of a shown window; a hidden
    // window gets its resize events only when shown, so code that sizes one calls this.
    void layout();

    bool isMaximised() const { return m_maximised; }
    void maximise();
    void restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintFrame();

    QWidget* m_window;
    TTitleStrip* m_strip;
    TWindowMover* m_mover;
    bool m_canMaximise = false;
    bool m_maximised = false;
    QRect m_restoredGeometry;
};

} // namespace mendora
