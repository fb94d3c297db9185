/*
 * Checks PlaceUnderButton and PlacePopupAt against fixed rectangles. The work area is 1280 by 984
 * with its top-left corner at the origin, and the calendar is 166 by 173. Each table row names its
 * case for SCOPED_TRACE, so a failure reports which row broke.
 */
#include "ui/date_form_placement.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

const QRect WorkArea(0, 0, 1280, 984);
const QSize Calendar(166, 173);

struct PlacementCase
{
    const char* name;
    QRect button;
    QPoint expected;
};

// A 21-pixel button at y 790 ends at 811, and 811 plus 173 is 984, the work area's bottom edge, so
// the calendar stays under it. At y 791 it would end at 985, so it opens at 791 minus 173, which
// is 618. At x 1270, 1270 plus 166 passes 1280, so x becomes 1114.
const PlacementCase PlacementCases[] = {
    {"under the button", QRect(100, 200, 21, 21), QPoint(100, 221)},
    {"ending exactly on the bottom edge", QRect(100, 790, 21, 21), QPoint(100, 811)},
    {"one pixel too low opens above", QRect(100, 791, 21, 21), QPoint(100, 791 - 173)},
    {"near the bottom opens above", QRect(400, 950, 21, 21), QPoint(400, 950 - 173)},
    {"near the right edge is pulled in", QRect(1270, 200, 21, 21), QPoint(1280 - 166, 221)},
    {"left of the work area is pulled in", QRect(-30, 200, 21, 21), QPoint(0, 221)},
    {"bottom right corner", QRect(1250, 960, 21, 21), QPoint(1280 - 166, 960 - 173)},
};

} // namespace

TEST(DateFormPlacement, OpensUnderOrAboveTheButtonInsideTheWorkArea)
{
    for (const PlacementCase& c : PlacementCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceUnderButton(c.button, Calendar, WorkArea), c.expected);
    }
}

// The work area spans x 1280 to 2304 and y 40 to 768. The second button lies left of it, so x is
// pulled to 1280. Its bottom at 721 plus 173 is 894, which passes 768, so the calendar opens at
// 700 minus 173.
TEST(DateFormPlacement, FollowsAWorkAreaThatDoesNotStartAtTheOrigin)
{
    const QRect second(1280, 40, 1024, 728);
    EXPECT_EQ(PlaceUnderButton(QRect(1300, 100, 21, 21), Calendar, second), QPoint(1300, 121));
    EXPECT_EQ(PlaceUnderButton(QRect(1250, 700, 21, 21), Calendar, second),
              QPoint(1280, 700 - 173));
}

// The device picker asked for at a field's bottom-left corner with minus the field's height as
// its flip offset: there, or just above the field when it would end below the work area; a
// flip offset of 0 (the order list's filter) never moves it.
TEST(PopupPlacement, OpensAtThePointOrAboveTheField)
{
    const QSize picker(260, 320);
    struct Case
    {
        const char* name;
        QPoint at;
        int flipOffset;
        QPoint expected;
    };
    // With a 320-pixel picker, y 664 ends at 984 and fits. At y 665 it would end at 985, so it
    // moves up by the field's 21 pixels and its own height, to 324. A flip offset of 0 keeps the
    // asked-for point even when the picker overflows.
    const Case cases[] = {
        {"room below", QPoint(100, 300), -21, QPoint(100, 300)},
        {"ending exactly on the bottom edge", QPoint(100, 664), -21, QPoint(100, 664)},
        {"one pixel too low opens above the field", QPoint(100, 665), -21,
         QPoint(100, 665 - 21 - 320)},
        {"near the bottom opens above the field", QPoint(40, 950), -21, QPoint(40, 950 - 21 - 320)},
        {"no flip offset stays below", QPoint(40, 950), 0, QPoint(40, 950)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlacePopupAt(c.at, picker, c.flipOffset, WorkArea), c.expected);
    }
}
