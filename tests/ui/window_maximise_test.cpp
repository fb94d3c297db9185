/*
 * Checks MaximisedGeometry, which keeps a window's width and gives it the work area's top edge and
 * full height. It places the window against the work area's left or right edge. The cases expect
 * the left edge only when the window's horizontal centre lies left of the work area's centre.
 */
#include "ui/window_maximise.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

struct MaximiseCase
{
    const char* name;
    QRect bounds;
    QRect workArea;
    QRect expected;
};

void PrintTo(const MaximiseCase& c, std::ostream* out)
{
    *out << c.name;
}

class MaximisedGeometryTest : public testing::TestWithParam<MaximiseCase>
{
};

TEST_P(MaximisedGeometryTest, TakesTheFullHeightOnItsOwnSide)
{
    const MaximiseCase& c = GetParam();
    EXPECT_EQ(MaximisedGeometry(c.bounds, c.workArea), c.expected);
}

const QRect Screen(0, 0, 1280, 984);

// On Screen the centre is x 640. The first case's centre is 100 + 400 = 500, so it goes left. The
// second's is 500 + 300 = 800, so x becomes 1280 − 600 = 680.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaximisedGeometryTest,
    testing::Values(
        MaximiseCase{"LeftHalf", {100, 200, 800, 500}, Screen, {0, 0, 800, 984}},
        MaximiseCase{"RightHalfStaysRight", {500, 200, 600, 500}, Screen, {680, 0, 600, 984}},
        // Centred exactly: not left of the centre, so it goes right.
        MaximiseCase{"CentredGoesRight", {340, 100, 600, 400}, Screen, {680, 0, 600, 984}},
        MaximiseCase{"OneLeftOfCentre", {339, 100, 600, 400}, Screen, {0, 0, 600, 984}},
        // A task bar at the left or top moves the work area's edges.
        MaximiseCase{"WorkAreaBesideALeftTaskBar",
                     {100, 200, 800, 500},
                     {60, 0, 1220, 1024},
                     {60, 0, 800, 1024}},
        MaximiseCase{"WorkAreaUnderATopTaskBar",
                     {700, 200, 500, 500},
                     {0, 40, 1280, 984},
                     {780, 40, 500, 984}}),
    [](const testing::TestParamInfo<MaximiseCase>& info) { return info.param.name; });

} // namespace
