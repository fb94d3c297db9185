#include "users/string_hash.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(StringHash, KnownValues)
{
    const struct
    {
        QString text;
        const char* hash;
    } cases[] = {
        {"", "255"},
        {"abc", "7989"},
        {"ABC", "5461"},
        // One byte in Windows-1251 (0xC0), not the two of UTF-8.
        {QStringLiteral("А"), "831"},
        {QStringLiteral("ПАРОЛЬ"), "990315"},
        // Long enough for bits to rotate round the 64 and come out negative.
        {"0123456789012345678901234567890123456789", "-5085518807279666522"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHash(c.text), c.hash) << c.text.toStdString();
}

TEST(StringHash, PasswordsHashUpperCased)
{
    EXPECT_EQ(PasswordHash("abc"), "5461");
    EXPECT_EQ(PasswordHash(QStringLiteral("пароль")), "990315");
    EXPECT_EQ(PasswordHash(""), "255");
}
