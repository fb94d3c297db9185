/*
 * Checks the built-in table of Windows locale identifiers: its row count, the English name and
 * short code of sample rows found by LCID, that no LCID repeats, and how English names and
 * language menu entries are built for known and unknown identifiers.
 */
#include "locale/locale_table.h"

#include <gtest/gtest.h>
#include <set>

using namespace mendora;

TEST(LocaleTable, HoldsTheWindowsIdentifiers)
{
    // The table holds exactly 133 rows, so adding or removing a row must change this number.
    EXPECT_EQ(LocaleTable().size(), 133u);
    struct Case
    {
        std::int32_t lcid;
        QString englishName;
        QString shortCode;
    };
    const Case cases[] = {
        {1058, QStringLiteral("Ukrainian"), QStringLiteral("uk")},
        {1049, QStringLiteral("Russian"), QStringLiteral("ru")},
        {1033, QStringLiteral("English - United States"), QStringLiteral("en-us")},
        {1059, QStringLiteral("Belarusian"), QStringLiteral("be")},
        {2068, QStringLiteral("Norwegian - Nynorsk"), QStringLiteral("no-no")},
        {3098, QStringLiteral("Serbian - Cyrillic"), QStringLiteral("sr-sp")},
        {1068, QStringLiteral("Azeri - Latin"), QStringLiteral("az-az")},
    };
    for (const Case& c : cases) {
        const TLocaleTableRow* row = FindLocale(c.lcid);
        ASSERT_NE(row, nullptr) << c.lcid;
        EXPECT_EQ(row->EnglishName, c.englishName);
        EXPECT_EQ(row->ShortCode, c.shortCode);
    }
    // set::insert returns false in .second when the LCID is already present, so any repeated row
    // fails with its identifier.
    std::set<std::int32_t> seen;
    for (const TLocaleTableRow& row : LocaleTable())
        EXPECT_TRUE(seen.insert(row.LCID).second) << "repeated " << row.LCID;
}

TEST(LocaleTable, EnglishNameAndMenuText)
{
    struct Case
    {
        TLocaleName language;
        QString englishName;
        QString menuText;
    };
    // An identifier missing from the table shows as upper-case hexadecimal padded to four digits:
    // 1234 is 0x4D2, giving "04D2", while 0x12345 keeps all five digits. The menu text is the
    // native name followed by the English one in brackets.
    const Case cases[] = {
        {{1058, QStringLiteral("Українська")},
         QStringLiteral("Ukrainian"),
         QStringLiteral("Українська (Ukrainian)")},
        {{1033, QStringLiteral("English")},
         QStringLiteral("English"),
         QStringLiteral("English (English)")},
        {{1049, QStringLiteral("Русский")},
         QStringLiteral("Russian"),
         QStringLiteral("Русский (Russian)")},
        {{1234, QStringLiteral("Мова")}, QStringLiteral("04D2"), QStringLiteral("Мова (04D2)")},
        {{0x12345, QStringLiteral("X")}, QStringLiteral("12345"), QStringLiteral("X (12345)")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocaleEnglishName(c.language.LCID), c.englishName);
        EXPECT_EQ(LanguageMenuText(c.language), c.menuText);
    }
}
