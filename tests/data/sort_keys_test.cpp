/*
 * Checks CheapSortKeys, which turns a text into a byte key whose plain byte order must match the
 * case-insensitive Ukrainian QCollator order. It also checks the local like-pattern matcher and
 * the UTF-8 case folding used beside it. keyCompare builds two keys and compares them as byte
 * strings. Each pair of sample texts is then checked against collator.compare, reduced to -1, 0 or
 * 1. Texts with characters outside the key table are refused. The ordering test skips itself where
 * the collator orders the table's characters otherwise.
 */
#include "data/local_filter.h"
#include "data/sort_keys.h"

#include <gtest/gtest.h>
#include <QCollator>
#include <QLocale>
#include <QStringList>

using namespace mendora;

namespace {

// Both keys must build. Comparing std::string_view is lexicographic over the bytes, which is the
// order the keys are meant to be compared in.
int keyCompare(const QString& a, const QString& b)
{
    std::vector<char> x, y;
    EXPECT_TRUE(CheapSortKeys::append(a, x));
    EXPECT_TRUE(CheapSortKeys::append(b, y));
    const std::string_view vx(x.data(), x.size()), vy(y.data(), y.size());
    return vx < vy ? -1 : vy < vx ? 1 : 0;
}

} // namespace

// The cheap keys order texts exactly as the collator does, letters of every case, the
// Ukrainian letters outside the Russian alphabet, accents, signs and prefixes included.
TEST(CheapSortKeys, OrderAsTheCollator)
{
    // When available() reports that this platform's collator disagrees with the table, the test is
    // skipped rather than failed.
    if (!CheapSortKeys::available())
        GTEST_SKIP() << "the collator orders the table's characters otherwise";
    // Look-alike letters of the two alphabets, case variants, digits, punctuation, the empty text
    // and a single space are mixed. Every ordered pair of the 40 texts, 1600 in all, is compared,
    // each text with itself included.
    const QStringList texts = {
        "Іван",       "Иван",    "іван",    "Їжак",    "Євген",  "Ґудзик",      "Гудзик",
        "Єва",        "Ёлка",    "Елка",    "Йосип",   "Иосип",  "ABC-Service", "abc service",
        "ABCService", "abc",     "ab",      "O'Brien", "OBrien",

        "Петро 10",   "Петро 9", "Петро-2", "Петро",   "ПЕТРО",  "петро",

        "«Сервіс»",   "Сервіс",  "50%_off", "z",       "Z",      "я",           "ь",
        "ю",          "щ",       "",        " ",       "a b",    "ab ",         "Коваль Олена",
        "Коваль",
    };
    QCollator collator{QLocale(QLocale::Ukrainian, QLocale::Ukraine)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            const int expected = collator.compare(a, b);
            // (expected > 0) - (expected < 0) reduces any collator result to -1, 0 or 1; for
            // example 7 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1.
            EXPECT_EQ(keyCompare(a, b), (expected > 0) - (expected < 0))
                << a.toStdString() << " / " << b.toStdString();
        }
    }
}

// append returns false on a character outside its table, and the size check shows it appends no
// partial key.
TEST(CheapSortKeys, RefuseCharactersOutsideTheTable)
{
    std::vector<char> key{'x'};
    EXPECT_FALSE(CheapSortKeys::append(u"日本", key));
    EXPECT_FALSE(CheapSortKeys::append(u"№5", key));
    EXPECT_EQ(key.size(), 1u);
}

// A backslash in a like pattern makes the next character stand for itself.
TEST(LikeMatches, BackslashEscapes)
{
    // Each doubled backslash in the literals is one backslash, so the first pattern is 50\%\_% and
    // reads as a literal percent, a literal underscore, then anything. The O'Brien case shows that
    // matching ignores case.
    const QList<std::tuple<QString, QString, bool>> cases = {
        {"50%_off", "50\\%\\_%", true},
        {"50xyoff", "50\\%\\_%", false},
        {"a\\b", "a\\\\b", true},
        {"a\\b", "a\\b", false},
        {"O'Brien x", "o'brien%", true},
        {"%", "\\%", true},
        {"x", "\\%", false},
        {"ab", "%b", true},
    };
    for (const auto& [text, pattern, matches] : cases)
        EXPECT_EQ(likeMatches(text, pattern), matches)
            << text.toStdString() << " like " << pattern.toStdString();
}

// FoldUtf8 works on UTF-8 bytes, lowering ASCII and Cyrillic letters including Ґ, Ї, Є and Ё.
// Characters it does not fold, such as the last text's, are kept.
TEST(FoldUtf8, LowersAsciiAndCyrillicLetters)
{
    for (const QString text :
         {QStringLiteral("ІВАН Їжак ҐУДЗИК Євген Ёлка ЩЮЯ"), QStringLiteral("ABC-Service 50%"),
          QStringLiteral("Ѐ Џ Ђ Ћ"), QStringLiteral("日本 ÄÖ")}) {
        QByteArray folded;
        FoldUtf8(text.toUtf8(), folded);
        const QString expected = text.toLower().replace(u'Ä', u'Ä').replace(u'Ö', u'Ö');
        // Only the text with Ä is expected back unchanged; the others must equal QString::toLower.
        if (text.contains(u'Ä'))
            EXPECT_EQ(QString::fromUtf8(folded), QStringLiteral("日本 ÄÖ")); // left as they are
        else
            EXPECT_EQ(QString::fromUtf8(folded), expected) << text.toStdString();
    }
    // Sorting by the UTF-8 bytes gives the same keys as by the text.
    for (const QString text : {QStringLiteral("Коваль Олена"), QStringLiteral("O'Brien")}) {
        // A key built from a QString and one built from the same text's UTF-8 bytes must be
        // identical, so callers may use either form.
        std::vector<char> a, b;
        EXPECT_TRUE(CheapSortKeys::append(text, a));
        EXPECT_TRUE(CheapSortKeys::appendUtf8(text.toUtf8(), b));
        EXPECT_EQ(a, b);
    }
}
