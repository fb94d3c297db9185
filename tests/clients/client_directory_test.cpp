#include "clients/client_directory.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

ClientDirectory sample()
{
    ClientDirectory directory;
    directory.setEntries({
        {1, 1, QStringLiteral("Андрусенко"), QStringLiteral("Андрусенко Петро"),
         QStringLiteral("(067) 123-45-67")},
        {2, 1, QStringLiteral("Бойко"), QString(), QStringLiteral("+380501112233")},
        {3, 2, QStringLiteral("ТОВ \"Зв'язок\""), QString(), QStringLiteral("mail@zv.ua")},
        {4, 2, QStringLiteral("Петренко"), QString(), QStringLiteral("067 999 00 11")},
        {5, 2, QStringLiteral("100% Сервіс"), QString(), QString()},
    });
    return directory;
}

QList<int> idsFound(const ClientDirectory& directory, const QString& fragment, int limit = 500)
{
    QList<int> ids;
    for (const int index : directory.find(fragment, limit))
        ids << directory.entry(index).id;
    return ids;
}

TEST(ClientDirectoryTest, findsByAnyFragmentOfNameOrPhone)
{
    const ClientDirectory directory = sample();
    const struct
    {
        QString fragment;
        QList<int> ids;
    } cases[] = {
        {QStringLiteral("енко"), {1, 4}},    // inside the name, several
        {QStringLiteral("АНДРУ"), {1}},      // any case
        {QStringLiteral("петро"), {1}},      // the full name
        {QStringLiteral("петр"), {1, 4}},    // full name of one, name of the other
        {QStringLiteral("067"), {1, 4}},     // the digits of the contacts
        {QStringLiteral("067 12"), {1}},     // spaced as typed, not as stored
        {QStringLiteral("123-45"), {1}},     //
        {QStringLiteral("(050) 111"), {2}},  //
        {QStringLiteral("zv.ua"), {3}},      // other contacts as text
        {QStringLiteral("зв'язок"), {3}},    // a quote is an ordinary character
        {QStringLiteral("100%"), {5}},       // so is a percent sign
        {QStringLiteral("%"), {5}},          //
        {QStringLiteral("  бойко "), {2}},   // spaces around do not count
        {QStringLiteral(""), {}},            // nothing typed, nothing found
        {QStringLiteral("Іваненко"), {}},    //
        {QStringLiteral("енко\nпетро"), {}}, // the parts do not run together
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsFound(directory, c.fragment), c.ids) << c.fragment.toStdString();
    EXPECT_EQ(idsFound(directory, QStringLiteral("енко"), 1), (QList<int>{1}));
    EXPECT_EQ(directory.indexOf(4), 3);
    EXPECT_EQ(directory.indexOf(99), -1);
}

TEST(ClientDirectoryTest, loadsEveryClientByName)
{
    test::ScratchDatabase db(false);
    db.connection().execute(
        "INSERT INTO clientsnames (id, parentid, name, fullname, contacts) VALUES "
        "(1, 2, 'Яковенко', NULL, '0501'), (2, 1, 'Антонюк', 'Антонюк Ігор', NULL)");
    ClientDirectory directory;
    directory.load(db.connection());
    ASSERT_EQ(directory.size(), 2);
    EXPECT_EQ(directory.entry(0).name, QStringLiteral("Антонюк"));
    EXPECT_EQ(directory.entry(0).fullName, QStringLiteral("Антонюк Ігор"));
    EXPECT_EQ(directory.entry(0).groupId, 1);
    EXPECT_EQ(directory.entry(1).contacts, QStringLiteral("0501"));
    EXPECT_EQ(idsFound(directory, QStringLiteral("ігор")), (QList<int>{2}));
}

} // namespace
