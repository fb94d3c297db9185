/*
 * Checks LayoutMessageDialog as a pure function of sizes. Given a measured text size, an optional
 * ask caption size and a button count, it must return the client size, the message rect, the ask
 * box rect and the buttons' top-left corners. Each LayoutCase row holds one input with its
 * expected output, and the parameterised test compares them field by field, also requiring every
 * button to be 88 by 23. The rows walk the limits: the designed 285 by 133 window, the widths
 * where the text widens it, the heights where the buttons move down, and the ask box's effect on
 * both.
 */
#include "ui/message_layout.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// text, askText and buttonCount are the inputs, and the rest is the expected layout. askBox is
// empty when there is no ask caption.
struct LayoutCase
{
    // Used both by PrintTo and as the generated test name, so it must be unique and made only of
    // letters, digits and underscores.
    const char* name;
    QSize text;
    std::optional<QSize> askText;
    int buttonCount;
    QSize client;
    QRect message;
    std::optional<QRect> askBox;
    QList<QPoint> buttons;
};

// Names the case instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(MessageLayoutTest, PlacesEveryPart)
{
    const LayoutCase& c = GetParam();
    // The width is the larger of 285 and the text plus 20. A 264-wide text gives 284 and a
    // 265-wide text gives 285, so both keep 285. A 266-wide text gives 286, and the lone button
    // moves to (286 - 88 - 4) / 2 = 97.
    const MessageDialogLayout layout = LayoutMessageDialog(c.text, c.askText, c.buttonCount);
    EXPECT_EQ(layout.client, c.client);
    EXPECT_EQ(layout.message, c.message);
    // An empty askText must give an empty askBox.
    EXPECT_EQ(layout.askBox, c.askBox);
    QList<QPoint> buttons;
    for (const QRect& button : layout.buttons) {
        // Only the top-left corners are listed per case, since every button has the same size.
        EXPECT_EQ(button.size(), QSize(88, 23));
        buttons << button.topLeft();
    }
    EXPECT_EQ(buttons, c.buttons);
}

// Buttons stand 4 pixels under the text but never above 97. A 68-high text from 26 ends at 94, so
// the buttons go to 98 and the client to 98 + 36 = 134. With an ask box, a 52-high text is centred
// at (65 - 52) / 2 + 26 = 32. The 132 by 17 box for a 120 by 15 caption then goes to 32 + 52 + 4 =
// 88, the buttons to 88 + 17 + 4 = 109, and the client to 145.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageLayoutTest,
    testing::Values(
        // A one-line text 150 wide with Yes and No: the designed window.
        LayoutCase{"OneLineYesNo",
                   {150, 13},
                   {},
                   2,
                   {285, 133},
                   {67, 52, 170, 13},
                   {},
                   {{52, 97}, {140, 97}}},
        LayoutCase{
            "SingleOkIsCentred", {150, 13}, {}, 1, {285, 133}, {67, 52, 170, 13}, {}, {{96, 97}}},
        // Text wrapped at half of a 1280-pixel screen: 10 pixels either side.
        LayoutCase{"WideTextWidensTheWindow",
                   {640, 39},
                   {},
                   2,
                   {660, 133},
                   {10, 39, 660, 39},
                   {},
                   {{240, 97}, {328, 97}}},
        LayoutCase{"WidestTextInTheDesignedWidth",
                   {264, 13},
                   {},
                   1,
                   {285, 133},
                   {10, 52, 284, 13},
                   {},
                   {{96, 97}}},
        LayoutCase{"OnePixelWiderStillFits",
                   {265, 13},
                   {},
                   1,
                   {285, 133},
                   {10, 52, 285, 13},
                   {},
                   {{96, 97}}},
        LayoutCase{"TwoPixelsWiderWidens",
                   {266, 13},
                   {},
                   1,
                   {286, 133},
                   {10, 52, 286, 13},
                   {},
                   {{97, 97}}},
        LayoutCase{"TallTextStartsUnderTheTitle",
                   {200, 91},
                   {},
                   2,
                   {285, 157},
                   {42, 26, 220, 91},
                   {},
                   {{52, 121}, {140, 121}}},
        LayoutCase{
            "FullAreaFillsIt", {200, 65}, {}, 1, {285, 133}, {42, 26, 220, 65}, {}, {{96, 97}}},
        // Buttons wanting to stand at 96 or 97 keep the designed height; at 98 the window
        // grows.
        LayoutCase{
            "ButtonsAtNinetySix", {200, 66}, {}, 1, {285, 133}, {42, 26, 220, 66}, {}, {{96, 97}}},
        LayoutCase{"ButtonsAtNinetySeven",
                   {200, 67},
                   {},
                   1,
                   {285, 133},
                   {42, 26, 220, 67},
                   {},
                   {{96, 97}}},
        LayoutCase{"ButtonsAtNinetyEight",
                   {200, 68},
                   {},
                   1,
                   {285, 134},
                   {42, 26, 220, 68},
                   {},
                   {{96, 98}}},
        LayoutCase{"AskBoxUnderTheText",
                   {150, 13},
                   QSize{120, 15},
                   2,
                   {285, 133},
                   {67, 52, 170, 13},
                   QRect{76, 69, 132, 17},
                   {{52, 97}, {140, 97}}},
        LayoutCase{"AskBoxPushesTheButtonsDown",
                   {150, 52},
                   QSize{120, 15},
                   2,
                   {285, 145},
                   {67, 32, 170, 52},
                   QRect{76, 88, 132, 17},
                   {{52, 109}, {140, 109}}},
        LayoutCase{"TallAskCaptionKeepsItsHeight",
                   {150, 13},
                   QSize{120, 30},
                   1,
                   {285, 139},
                   {67, 52, 170, 13},
                   QRect{76, 69, 132, 30},
                   {{96, 103}}},
        LayoutCase{"AskBoxInAWideWindow",
                   {640, 13},
                   QSize{120, 15},
                   1,
                   {660, 133},
                   {10, 52, 660, 13},
                   QRect{264, 69, 132, 17},
                   {{284, 97}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

} // namespace
