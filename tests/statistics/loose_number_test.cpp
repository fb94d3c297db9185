/*
 * Checks that ParseLooseNumber turns amount texts into exact kopecks whichever decimal separator
 * they use, and that ShortAmountText writes money back in its shortest form with the given
 * locale's separator.
 */
#include "statistics/loose_number.h"
#include "statistics/technician_stats.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(ParseLooseNumber, ReadsAmountsOfAnyLocaleExactly)
{
    // Half a kopeck rounds to the even neighbour, so 0.005 gives 0 and 0.015 gives 2, while 0.0051
    // gives 1; text with no digits gives 0, and stray letters are skipped, so 12,3x4 reads as
    // 12.34.
    const struct
    {
        const char* text;
        qint64 kopecks;
    } cases[] = {
        {"1234.50", 123450}, {"1000,00", 100000}, {"7", 700},        {"", 0},
        {"грн", 0},          {"-3.1", -310},      {"0.005", 0},      {"0.015", 2},
        {"0.0051", 1},       {"12,3x4", 1234},    {"  99.9 ", 9990},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLooseNumber(QString::fromUtf8(c.text)).kopecks(), c.kopecks) << c.text;
}

TEST(ShortAmountText, WritesTheShortestFormWithTheLocalesSeparator)
{
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    EXPECT_EQ(ShortAmountText(Money::fromKopecks(100000), ukrainian), "1000");
    EXPECT_EQ(ShortAmountText(Money::fromKopecks(123450), ukrainian), "1234,5");
    EXPECT_EQ(ShortAmountText(Money::fromKopecks(-5), ukrainian), "-0,05");
}
