#include "locale/text_hash.h"
#include "locale/windows1251.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(TextHash, KnownValues)
{
    struct Case
    {
        QString text;
        std::uint32_t textHash;
        std::uint32_t keyHash;
    };
    const Case cases[] = {
        {QString(), 0, 0},
        {QStringLiteral("a"), 0x61, 0x61},
        {QStringLiteral("abc"), 0x6743, 0x7FB},
        // "Так": U+0422 U+0430 U+043A; in Windows-1251 the bytes D2 E0 EA.
        {QStringLiteral("Так"), 0x302A, 0xE4A},
        // Long enough for every bit to have rotated around several times.
        {QStringLiteral("Помилка підключення: libmySQL50.dll не знайдено"), 0xCE47B676, 0x5CEA5566},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextHash(c.text), c.textHash) << c.text.toStdString();
        EXPECT_EQ(KeyHash(ToWindows1251(c.text)), c.keyHash) << c.text.toStdString();
    }
}
