/*
 * Pure layout arithmetic for the main window: the order row's x places, the program's own
 * maximised bounds, the caption buttons counted in from the right edge, and the page area size.
 */
#include "app/main_form_layout.h"

namespace mendora {

QList<int> PlaceButtonRow(const QList<ButtonRowItem>& buttons, int left)
{
    QList<int> places;
    places.reserve(buttons.size());
    int x = left;
    for (const ButtonRowItem& button : buttons) {
        // A hidden button still gets a place but adds no width, so it shares the next button's
        // place; with left 10 and a hidden first button, both get 10.
        places << x;
        if (button.visible)
            x += button.width;
    }
    return places;
}

QRect MaximisedBounds(const QRect& window, const QRect& workArea)
{
    // Compared doubled, so that odd widths do not round a centred window to one side.
    const bool leftHalf =
        window.left() * 2 + window.width() < workArea.left() * 2 + workArea.width();
    // Snaps to whichever work-area edge the window's centre is nearer, keeping its width.
    const int x = leftHalf ? workArea.left() : workArea.left() + workArea.width() - window.width();
    return QRect(x, workArea.top(), window.width(), workArea.height());
}

CaptionButtonPlaces LayOutCaptionButtons(int windowWidth, int closeWidth, int maximiseWidth,
                                         int minimiseWidth)
{
    CaptionButtonPlaces places;
    // Each caption button sits one pixel left of the next; with width 800 and close 20, close is
    // at 779.
    places.close = windowWidth - closeWidth - 1;
    places.maximise = places.close - maximiseWidth - 1;
    places.minimise = places.maximise - minimiseWidth - 1;
    return places;
}

QSize PageAreaSize(const QSize& client)
{
    return QSize(client.width() - 7, client.height() - 31);
}

} // namespace mendora
