#include "settings/screen_fit.h"
#include "ui/window_snapping.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// A 1280 × 1024 screen with a 40-pixel task bar at the bottom.
const QRect WorkArea(0, 0, 1280, 984);

struct WorkAreaCase
{
    const char* name;
    QRect workArea;
    QRect proposed;
    QPoint expected;
};

// Names the case instead of dumping its bytes.
void PrintTo(const WorkAreaCase& c, std::ostream* out)
{
    *out << c.name;
}

class SnapToWorkAreaTest : public testing::TestWithParam<WorkAreaCase>
{
};

TEST_P(SnapToWorkAreaTest, KeepsTheWindowInsideAndSticksToTheEdges)
{
    const WorkAreaCase& c = GetParam();
    EXPECT_EQ(SnapToWorkArea(c.proposed, c.workArea), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapToWorkAreaTest,
    testing::Values(
        WorkAreaCase{"FreeInTheMiddle", WorkArea, {400, 300, 300, 200}, {400, 300}},
        WorkAreaCase{"LeftWithinEight", WorkArea, {8, 300, 300, 200}, {0, 300}},
        WorkAreaCase{"LeftNineAway", WorkArea, {9, 300, 300, 200}, {9, 300}},
        WorkAreaCase{"LeftBeyondTheEdge", WorkArea, {-50, 300, 300, 200}, {0, 300}},
        WorkAreaCase{"RightWithinEight", WorkArea, {972, 300, 300, 200}, {980, 300}},
        WorkAreaCase{"RightNineAway", WorkArea, {971, 300, 300, 200}, {971, 300}},
        WorkAreaCase{"RightBeyondTheEdge", WorkArea, {1200, 300, 300, 200}, {980, 300}},
        WorkAreaCase{"TopWithinEight", WorkArea, {400, 8, 300, 200}, {400, 0}},
        WorkAreaCase{"TopBeyondTheEdge", WorkArea, {400, -30, 300, 200}, {400, 0}},
        WorkAreaCase{"BottomStopsAtTheTaskBar", WorkArea, {400, 776, 300, 200}, {400, 784}},
        WorkAreaCase{"BottomNineAway", WorkArea, {400, 775, 300, 200}, {400, 775}},
        WorkAreaCase{"CornerSticksBothWays", WorkArea, {5, 980, 300, 200}, {0, 784}},
        WorkAreaCase{"WorkAreaNotAtTheOrigin", {100, 50, 800, 600}, {108, 58, 300, 200}, {100, 50}},
        // Wider than the work area: the right edge wins, as it is applied last.
        WorkAreaCase{"WiderThanTheWorkArea", WorkArea, {0, 300, 1400, 200}, {-120, 300}}),
    [](const testing::TestParamInfo<WorkAreaCase>& info) { return info.param.name; });

struct WindowsCase
{
    const char* name;
    QList<QRect> others;
    QRect proposed;
    QPoint expected;
};

// Names the case instead of dumping its bytes.
void PrintTo(const WindowsCase& c, std::ostream* out)
{
    *out << c.name;
}

class SnapToWindowsTest : public testing::TestWithParam<WindowsCase>
{
};

TEST_P(SnapToWindowsTest, SticksEdgeToEdgeThenToTheWorkArea)
{
    const WindowsCase& c = GetParam();
    EXPECT_EQ(SnapToWindows(c.proposed, c.others, WorkArea), c.expected);
}

// The other window spans x 500–700 and y 300–400; the moving one is 100 × 80.
const QList<QRect> Other{{500, 300, 200, 100}};

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapToWindowsTest,
    testing::Values(
        WindowsCase{"LevelLeftEightAway", Other, {392, 310, 100, 80}, {400, 310}},
        WindowsCase{"LevelLeftNineAway", Other, {391, 310, 100, 80}, {391, 310}},
        WindowsCase{"LevelLeftOneAway", Other, {399, 310, 100, 80}, {400, 310}},
        WindowsCase{"LevelLeftTouching", Other, {400, 310, 100, 80}, {400, 310}},
        WindowsCase{"LevelRightEightAway", Other, {708, 250, 100, 80}, {700, 250}},
        WindowsCase{"LevelRightNineAway", Other, {709, 250, 100, 80}, {709, 250}},
        WindowsCase{"LevelRightTouching", Other, {700, 250, 100, 80}, {700, 250}},
        // Overlapping windows are left alone: only an approach from outside snaps.
        WindowsCase{"Overlapping", Other, {450, 310, 100, 80}, {450, 310}},
        WindowsCase{"AboveEightAway", Other, {550, 212, 100, 80}, {550, 220}},
        WindowsCase{"AboveNineAway", Other, {550, 211, 100, 80}, {550, 211}},
        WindowsCase{"BelowEightAway", Other, {450, 408, 100, 80}, {450, 400}},
        WindowsCase{"BelowNineAway", Other, {450, 409, 100, 80}, {450, 409}},
        WindowsCase{"DiagonalCornerDoesNotSnap", Other, {392, 212, 100, 80}, {392, 212}},
        // Each other window in turn, with the position the earlier ones gave.
        WindowsCase{"SecondWindowAfterTheFirst",
                    {{500, 300, 200, 100}, {300, 390, 100, 100}},
                    {392, 310, 100, 80},
                    {400, 310}},
        WindowsCase{"SnapsToAWindowThatTheFirstMoveBroughtInReach",
                    {{500, 300, 200, 100}, {495, 200, 100, 100}},
                    {393, 306, 100, 80},
                    {400, 300}},
        // The work area comes last and wins.
        WindowsCase{
            "WorkAreaAfterTheWindow", {{-195, 300, 200, 100}}, {12, 310, 100, 80}, {0, 310}}),
    [](const testing::TestParamInfo<WindowsCase>& info) { return info.param.name; });

} // namespace

// A stored or computed place is brought whole onto the work area; a window larger than it is
// shrunk to it.
TEST(ClampToWorkArea, BringsTheWholeWindowOntoTheWorkArea)
{
    const QRect area(0, 0, 1280, 984);
    const struct
    {
        const char* name;
        QRect window;
        QRect expected;
    } cases[] = {
        {"inside stays", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"title above the screen", {200, -160, 600, 1000}, {200, 0, 600, 984}},
        {"off the right and bottom", {1100, 900, 400, 300}, {880, 684, 400, 300}},
        {"wider and taller", {-50, -50, 2000, 1500}, {0, 0, 1280, 984}},
        {"left of the screen", {-300, 10, 400, 300}, {0, 10, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToWorkArea(c.window, area), c.expected) << c.name;
    EXPECT_EQ(ClampToWorkArea({5, 5, 10, 10}, QRect()), QRect(5, 5, 10, 10));
}
