/*
 * Checks that FormatMessage fills "%s" and "%d" places from left to right with string values. A
 * place with no value left stays as written, "%%" becomes one "%", a lone "%" is kept, and
 * inserted values are never scanned for places again.
 */
#include "locale/message_format.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(FormatMessage, FillsPlacesInOrder)
{
    struct Case
    {
        QString message;
        QStringList values;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("З'єднано з %s"),
         {QStringLiteral("db.local")},
         QStringLiteral("З'єднано з db.local")},
        {QStringLiteral("%s: %d шт."),
         {QStringLiteral("Екран"), QStringLiteral("3")},
         QStringLiteral("Екран: 3 шт.")},
        {QStringLiteral("%s і %s"), {QStringLiteral("a")}, QStringLiteral("a і %s")},
        {QStringLiteral("100%% %s"), {QStringLiteral("x")}, QStringLiteral("100% x")},
        // A value that itself holds a place is not filled again.
        {QStringLiteral("%s %s"),
         {QStringLiteral("%s"), QStringLiteral("b")},
         QStringLiteral("%s b")},
        {QStringLiteral("%"), {}, QStringLiteral("%")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMessage(c.message, c.values), c.expected) << c.message.toStdString();
}
