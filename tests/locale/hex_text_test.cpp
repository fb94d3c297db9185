#include "locale/hex_text.h"
#include "locale/program_messages.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(HexToUnicode, Decodes)
{
    struct Case
    {
        QString hex;
        QString text;
    };
    const Case cases[] = {
        {QStringLiteral("220430043A04"), QStringLiteral("Так")},
        {QStringLiteral("220430043a04"), QStringLiteral("Так")},
        {QString(), QString()},
        // An odd count of digits gets a leading zero: "410" is "0410", the unit U+1004.
        {QStringLiteral("410"), QString(QChar(0x1004))},
        // Characters that are not hex digits count as 0: "4x00" is 0x40 0x00.
        {QStringLiteral("4x00"), QStringLiteral("@")},
        // The text ends at the first zero code unit.
        {QStringLiteral("610000006200"), QStringLiteral("a")},
        // A trailing half unit is dropped.
        {QStringLiteral("610062"), QStringLiteral("a")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToUnicode(c.hex), c.text) << c.hex.toStdString();
}

TEST(HexToUnicode, RoundTripsEveryProgramMessage)
{
    EXPECT_EQ(UnicodeToHex(messages::DialogYes), QStringLiteral("220430043A04"));
    for (const QStringView text : ProgramMessages())
        EXPECT_EQ(HexToUnicode(UnicodeToHex(text)), text) << text.toString().toStdString();
}
