/*
 * Checks ClientDirectory, an in-memory client list searched by fragment of name, full name or
 * contacts. A fixed five-entry sample is run against a table of fragments and their expected ids.
 * idsFound turns the positions that find returns into entry ids, so expectations read as ids. Two
 * more tests fill the directory from a scratch database: either in bounded steps, from beginLoad
 * to a loadStep that returns true, or at once through load. Both check that results come back in
 * name order.
 */
#include "clients/client_directory.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

ClientDirectory sample()
{
    ClientDirectory directory;
    // Entry fields run id, group id, name, full name, contacts, as the loading test confirms; the
    // order given fixes positions, so id 4 sits at index 3.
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

// find yields positions in the directory, not ids; the default limit of 500 is far above the five
// sample entries, so only an explicit limit cuts a result.
QList<int> idsFound(const ClientDirectory& directory, const QString& fragment, int limit = 500)
{
    QList<int> ids;
    for (const int index : directory.find(fragment, limit))
        ids << directory.entry(index).id;
    return ids;
}

struct SearchCase
{
    QString fragment;
    QList<int> ids;
};

const QList<SearchCase>& searchCases()
{
    // Phone fragments match by digits alone: '067 12' reaches '(067) 123-45-67' although the
    // stored text has a bracket and a dash. Characters that are wildcards in SQL LIKE patterns are
    // expected to match only themselves, so '_' and a backslash find nothing.
    static const QList<SearchCase> cases{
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
        {QStringLiteral("_"), {}},           // and an underscore
        {QStringLiteral("\\"), {}},          // and a backslash
        {QStringLiteral("  бойко "), {2}},   // spaces around do not count
        {QStringLiteral(""), {}},            // nothing typed, nothing found
        {QStringLiteral("Іваненко"), {}},    //
        {QStringLiteral("енко\nпетро"), {}}, // the parts do not run together
    };
    return cases;
}

TEST(ClientDirectoryTest, findsByAnyFragmentOfNameOrPhone)
{
    const ClientDirectory directory = sample();
    for (const SearchCase& c : searchCases())
        EXPECT_EQ(idsFound(directory, c.fragment), c.ids) << c.fragment.toStdString();
    // With limit 1 only the first match in directory order is kept, id 1, though id 4 also
    // matches.
    EXPECT_EQ(idsFound(directory, QStringLiteral("енко"), 1), (QList<int>{1}));
    EXPECT_EQ(directory.indexOf(4), 3);
    EXPECT_EQ(directory.indexOf(99), -1);
}

// Read in steps, the clients are found in name order, and the entries read before stay
// searchable until the new reading is complete.
TEST(ClientDirectoryTest, readsInStepsKeepingTheOldEntriesMeanwhile)
{
    test::ScratchDatabase db(false);
    db.connection().execute(
        "INSERT INTO clientsnames (id, parentid, name) VALUES (1, 1, 'Яковенко'), "
        "(2, 1, 'ігнатенко'), (3, 1, 'Іваненко'), (4, 1, 'антонюк'), (5, 1, 'Бойко')");
    ClientDirectory directory;
    EXPECT_FALSE(directory.isLoaded());
    // Five rows at a step of 2 take three steps, 2, 2 and the last 1, and only the third loadStep
    // reports completion.
    directory.beginLoad();
    EXPECT_FALSE(directory.loadStep(db.connection(), 2));
    EXPECT_FALSE(directory.loadStep(db.connection(), 2));
    EXPECT_FALSE(directory.isLoaded());
    EXPECT_TRUE(directory.loadStep(db.connection(), 2));
    ASSERT_TRUE(directory.isLoaded());
    QStringList names;
    for (const int index : directory.find(QStringLiteral("о")))
        names << directory.entry(index).name;
    // Order is alphabetical regardless of case: lower-case 'антонюк' precedes 'Бойко', and
    // 'Іваненко' precedes 'ігнатенко' on their second letters.
    EXPECT_EQ(names, (QStringList{QStringLiteral("антонюк"), QStringLiteral("Бойко"),
                                  QStringLiteral("Іваненко"), QStringLiteral("ігнатенко"),
                                  QStringLiteral("Яковенко")}));

    db.connection().execute("INSERT INTO clientsnames (id, parentid, name) VALUES (6, 1, 'Ярема')");
    directory.beginLoad();
    // Four of six rows read: the new reading is not yet visible, so 'Ярема' is not found while the
    // entries read before still answer.
    EXPECT_FALSE(directory.loadStep(db.connection(), 4));
    EXPECT_EQ(idsFound(directory, QStringLiteral("Яр")), QList<int>{});
    EXPECT_EQ(idsFound(directory, QStringLiteral("Бойко")), QList<int>{5});
    EXPECT_TRUE(directory.loadStep(db.connection(), 4));
    EXPECT_FALSE(directory.isLoading());
    EXPECT_EQ(idsFound(directory, QStringLiteral("Яр")), QList<int>{6});
}

TEST(ClientDirectoryTest, loadsEveryClient)
{
    test::ScratchDatabase db(false);
    db.connection().execute(
        "INSERT INTO clientsnames (id, parentid, name, fullname, contacts) VALUES "
        "(1, 2, 'Яковенко', NULL, '0501'), (2, 1, 'Антонюк', 'Антонюк Ігор', NULL)");
    ClientDirectory directory;
    directory.load(db.connection());
    ASSERT_EQ(directory.size(), 2);
    const ClientEntry& antoniuk = directory.entry(directory.indexOf(2));
    EXPECT_EQ(antoniuk.name, QStringLiteral("Антонюк"));
    EXPECT_EQ(antoniuk.fullName, QStringLiteral("Антонюк Ігор"));
    EXPECT_EQ(antoniuk.groupId, 1);
    EXPECT_EQ(directory.entry(directory.indexOf(1)).contacts, QStringLiteral("0501"));
    EXPECT_EQ(idsFound(directory, QStringLiteral("ігор")), (QList<int>{2}));
    EXPECT_EQ(idsFound(directory, QStringLiteral("енко")), (QList<int>{1}));
    // 'о' matches both names; Антонюк comes first by name although its id is higher.
    EXPECT_EQ(idsFound(directory, QStringLiteral("о")), (QList<int>{2, 1}));
}

} // namespace
