/*
 * Checks the fixed-point Money type and its text helpers. It covers parsing typed amounts per
 * locale into kopecks or refusing them, the separate too-large message, and arithmetic that throws
 * ConversionError instead of overflowing. It also covers formatting back to locale text and the
 * round trip through the server's dot-decimal text. Count parsing is checked with the same
 * Ukrainian locale. The tests need no database and build every value directly.
 */
#include "data/conversion_error.h"
#include "data/money.h"

#include <gtest/gtest.h>
#include <limits>

using namespace mendora;

namespace {

// One parameter row: the locale name, the text as typed, and the expected amount in kopecks, or
// nullopt when the text must be refused.
struct TypedAmount
{
    const char* locale;
    const char* typed;
    std::optional<qint64> kopecks;
};

class TypedAmounts : public testing::TestWithParam<TypedAmount>
{
};

// Presence and value are both compared, so a row expecting a refusal fails if any amount comes
// back, and the reverse; the typed text is printed to name the failing row.
TEST_P(TypedAmounts, AreReadExactlyOrRefused)
{
    const TypedAmount& c = GetParam();
    const std::optional<Money> amount =
        parseMoneyText(QString::fromUtf8(c.typed), QLocale(QString::fromLatin1(c.locale)));
    // ASSERT rather than EXPECT: the dereference of c.kopecks below is reached only when both
    // sides agree on presence.
    ASSERT_EQ(amount.has_value(), c.kopecks.has_value()) << c.typed;
    if (amount)
        EXPECT_EQ(amount->kopecks(), *c.kopecks) << c.typed;
}

// For uk_UA both comma and dot are accepted as the decimal mark, and a space or no-break space as
// the group separator. "10,001" is refused because an amount takes at most two decimals, while
// en_US reads "12,5" as 12.50. The largest accepted row, 999999999999 kopecks, is ten whole digits
// and two decimals; an eleventh whole digit is refused, while leading zeros do not count toward
// the limit.
INSTANTIATE_TEST_SUITE_P(
    Money, TypedAmounts,
    testing::Values(
        TypedAmount{"uk_UA", "120,50", 12050}, TypedAmount{"uk_UA", "120.5", 12050},
        TypedAmount{"uk_UA", "1 234,05", 123405}, TypedAmount{"uk_UA", "1\u00a0234,05", 123405},
        TypedAmount{"uk_UA", "0,1", 10}, TypedAmount{"uk_UA", ",5", 50},
        TypedAmount{"uk_UA", "-3,00", -300}, TypedAmount{"uk_UA", "7", 700},
        TypedAmount{"en_US", "1,234.50", 123450}, TypedAmount{"en_US", "12,5", 1250},
        // Not amounts: refused, never guessed.
        TypedAmount{"uk_UA", "", std::nullopt}, TypedAmount{"uk_UA", "abc", std::nullopt},
        TypedAmount{"uk_UA", "1,2,3", std::nullopt}, TypedAmount{"uk_UA", "10,001", std::nullopt},
        TypedAmount{"uk_UA", "1e3", std::nullopt}, TypedAmount{"uk_UA", "--1", std::nullopt},
        TypedAmount{"uk_UA", ",", std::nullopt},
        // What a DECIMAL(12, 2) column holds, and no more.
        TypedAmount{"uk_UA", "9 999 999 999,99", 999999999999},
        TypedAmount{"uk_UA", "-9999999999,99", -999999999999},
        TypedAmount{"uk_UA", "00000000000012,00", 1200},
        TypedAmount{"uk_UA", "10000000000", std::nullopt},
        TypedAmount{"uk_UA", "1234567890123456", std::nullopt}));

// The message is produced only for text that parses as an amount but exceeds the column. It quotes
// the typed text and a limit ending in 999,99, written in the locale's form.
TEST(Money, AnAmountBeyondTheColumnIsRefusedWithItsOwnReason)
{
    const QLocale uk(QStringLiteral("uk_UA"));
    const QString tooLarge = amountTooLargeMessage(QStringLiteral("12345678901,50"), uk);
    EXPECT_TRUE(tooLarge.contains(QStringLiteral("12345678901,50"))) << tooLarge.toStdString();
    EXPECT_TRUE(tooLarge.contains(QStringLiteral("999,99"))) << tooLarge.toStdString();
    // Amounts that fit, and texts that are no amount at all, have another reason or none.
    for (const char* text : {"120,50", "9999999999,99", "abc", ""})
        EXPECT_TRUE(amountTooLargeMessage(QString::fromUtf8(text), uk).isEmpty()) << text;
}

// The extremes of qint64 are used so that each operation would wrap in plain integer arithmetic.
// The last check confirms ordinary values still work: 3 hryvnias is 300 kopecks, times 4 is 1200,
// minus 50 is 1150.
TEST(Money, ArithmeticBeyondItsRangeThrowsInsteadOfWrappingRound)
{
    const Money largest = Money::fromKopecks(std::numeric_limits<qint64>::max());
    const Money smallest = Money::fromKopecks(std::numeric_limits<qint64>::min());
    Money sum = largest;
    EXPECT_THROW(largest + Money::fromKopecks(1), ConversionError);
    EXPECT_THROW(sum += Money::fromKopecks(1), ConversionError);
    EXPECT_EQ(sum, largest); // a refused sum leaves the total as it was
    EXPECT_THROW(smallest - Money::fromKopecks(1), ConversionError);
    EXPECT_THROW(largest * 2, ConversionError);
    EXPECT_THROW(Money::fromKopecks(-2) * std::numeric_limits<qint64>::min(), ConversionError);
    // fromHryvnias scales by 100, as the sum of ten-kopeck parts below shows, so max / 10 hryvnias
    // already exceeds qint64.
    EXPECT_THROW(Money::fromHryvnias(std::numeric_limits<qint64>::max() / 10), ConversionError);
    EXPECT_EQ((Money::fromHryvnias(3) * 4 - Money::fromKopecks(50)).kopecks(), 1150);
}

// Money counts whole kopecks, so a decimal fraction added a hundred times stays exact: 100 × 10 =
// 1000 kopecks, which equals 10 hryvnias. Binary floating point would drift here.
TEST(Money, AHundredPartsAtTenKopecksSumToTenHryvnias)
{
    Money sum;
    const Money part = *parseMoneyText(QStringLiteral("0,10"), QLocale(QStringLiteral("uk_UA")));
    for (int i = 0; i < 100; ++i)
        sum += part;
    EXPECT_EQ(sum, Money::fromHryvnias(10));
    // The text has two decimals and uses the locale's decimal mark, a comma for uk_UA and a dot
    // for en_US.
    EXPECT_EQ(moneyText(sum, QLocale(QStringLiteral("uk_UA"))), QStringLiteral("10,00"));
    EXPECT_EQ(moneyText(sum, QLocale(QStringLiteral("en_US"))), QStringLiteral("10.00"));
}

// Server text uses a dot and two decimals in both directions. A bare "7" reads as 7.00, while an
// empty text or a third decimal is refused.
TEST(Money, TravelsToAndFromTheServerText)
{
    for (const char* text : {"0.00", "1234.50", "-3.07", "9999999999.99"}) {
        const std::optional<Money> amount = moneyFromSqlText(QString::fromLatin1(text));
        ASSERT_TRUE(amount) << text;
        EXPECT_EQ(moneyToSqlText(*amount), QString::fromLatin1(text));
    }
    EXPECT_EQ(moneyFromSqlText(u"7")->kopecks(), 700);
    EXPECT_FALSE(moneyFromSqlText(u""));
    EXPECT_FALSE(moneyFromSqlText(u"1.234"));
}

// parseCountText trims surrounding spaces and accepts the locale's group separator and a minus
// sign. It refuses a fraction, a word and trailing letters.
TEST(Money, CountsAreWholeNumbers)
{
    const QLocale uk(QStringLiteral("uk_UA"));
    EXPECT_EQ(parseCountText(QStringLiteral(" 5 "), uk), 5);
    EXPECT_EQ(parseCountText(QStringLiteral("1 000"), uk), 1000);
    EXPECT_EQ(parseCountText(QStringLiteral("-2"), uk), -2);
    for (const char* bad : {"", "2,5", "два", "3x"})
        EXPECT_FALSE(parseCountText(QString::fromUtf8(bad), uk)) << bad;
}

} // namespace
