#include "app/main_form_layout.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// The order row as designed: three buttons with an arrow each, then three buttons.
QList<ButtonRowItem> orderRow(bool startArrowShown)
{
    QList<ButtonRowItem> row{{96}, {14}, {96}, {14}, {96}, {14}, {96}, {96}, {96}};
    row[3].visible = startArrowShown;
    return row;
}

} // namespace

TEST(ButtonRowLayout, ButtonsStandSideBySideFromTheRowStart)
{
    EXPECT_EQ(PlaceButtonRow(orderRow(true)),
              (QList<int>{98, 194, 208, 304, 318, 414, 428, 524, 620}));
}

TEST(ButtonRowLayout, HiddenButtonsTakeNoRoom)
{
    const QList<int> shown = PlaceButtonRow(orderRow(true));
    const QList<int> hidden = PlaceButtonRow(orderRow(false));
    // Everything up to the hidden arrow stays; "Завершити" and the rest move left by its width.
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(hidden[i], shown[i]) << i;
    for (int i = 4; i < shown.size(); ++i)
        EXPECT_EQ(hidden[i], shown[i] - 14) << i;

    QList<ButtonRowItem> row{{50, false}, {60, false}, {70}};
    EXPECT_EQ(PlaceButtonRow(row, 10), (QList<int>{10, 10, 10}));
}

TEST(MaximisedBounds, FullHeightOnTheSideOfTheWindowsCentre)
{
    const QRect workArea(0, 0, 1280, 984); // a task bar at the bottom
    struct Case
    {
        QRect window;
        QRect expected;
    } cases[] = {
        {{700, 300, 500, 400}, {780, 0, 500, 984}}, // right half stays right
        {{100, 300, 500, 400}, {0, 0, 500, 984}},   // left half goes left
        {{390, 50, 500, 400}, {780, 0, 500, 984}},  // centre exactly in the middle: right
        {{389, 50, 500, 400}, {0, 0, 500, 984}},
        {{1000, 900, 800, 300}, {480, 0, 800, 984}}, // partly off the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaximisedBounds(c.window, workArea), c.expected) << c.window.x();

    // A work area that does not start at the screen's corner (a task bar at the top or left).
    const QRect shifted(60, 40, 1220, 984);
    EXPECT_EQ(MaximisedBounds({100, 300, 500, 400}, shifted), QRect(60, 40, 500, 984));
    EXPECT_EQ(MaximisedBounds({700, 300, 500, 400}, shifted), QRect(780, 40, 500, 984));
}

TEST(CaptionButtons, CloseMaximiseMinimiseFromTheRightEdgeOnePixelApart)
{
    const CaptionButtonPlaces places = LayOutCaptionButtons(1000, 19, 19, 19);
    EXPECT_EQ(places.close, 980);
    EXPECT_EQ(places.maximise, 960);
    EXPECT_EQ(places.minimise, 940);
    EXPECT_EQ(PageAreaSize(QSize(1000, 680)), QSize(993, 649));
}
