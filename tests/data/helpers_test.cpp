/*
 * Exercises the small data helpers: the legacy string and password hashes, the table filter that
 * builds a display expression and an SQL condition side by side, digit, number and date parsing
 * under a chosen user locale, the translated refusal of a bad date, the client group cache, and
 * named statement parameters. Tests that depend on the locale swap the process-wide default
 * QLocale through UserLocale, which restores it when its scope ends, so no test depends on the
 * desk's own settings. The database tests work against a scratch database from the test server
 * support and check each result by querying it back.
 */
#include "clients/client_group_cache.h"
#include "data/connection.h"
#include "data/conversion_error.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/string_hash.h"
#include "data/table_filter.h"
#include "data/text_helpers.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QLocale>

using namespace mendora;

namespace {

// Makes a locale the user's (what QLocale() gives) for one scope.
class UserLocale
{
public:
    // m_previous is default-constructed before this body runs, so it holds the default in force on
    // entry; nested UserLocale objects therefore restore in reverse order, like a stack.
    explicit UserLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~UserLocale() { QLocale::setDefault(m_previous); }
    // Copying is deleted so that only one object ever restores a given saved locale.
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

private:
    QLocale m_previous;
};

TEST(StringHashTest, MatchesThePasswordHashesOfTheOldDesks)
{
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("255")},
        {QStringLiteral("abc"), QStringLiteral("7989")},
        {QStringLiteral("SECRET"), QStringLiteral("292537")},
        {QStringLiteral("ПАРОЛЬ"), QStringLiteral("990315")}, // Windows-1251 bytes
        {QString(40, u'A'), QStringLiteral("5505155")},       // rotates past 64 bits
    };
    // Each pair is a text and the hash string StringHash must give for it; the streamed text names
    // the failing case in the output.
    for (const auto& [text, hash] : cases)
        EXPECT_EQ(StringHash(text), hash) << text.toStdString();
    // Passwords are hashed upper-cased, so they compare without regard to case.
    EXPECT_EQ(PasswordHash(QStringLiteral("пароль")), QStringLiteral("990315"));
    // The upper-casing in numbers: lower-case abc must hash exactly like ABC passed to StringHash
    // directly.
    EXPECT_EQ(PasswordHash(QStringLiteral("abc")), StringHash(QStringLiteral("ABC")));
}

TEST(TableFilterTest, BuildsBothFormsTermByTerm)
{
    // Terms build up in two parallel strings: expression keeps the bracketed field names, while
    // sqlCondition drops the brackets and wraps each term in parentheses; both join the terms with
    // And.
    TTableFilter filter;
    filter.Add(QStringLiteral("[statemain] = 1"));
    filter.AddCondition(true, QStringLiteral("[client] like "), QStringLiteral("'%Іван%'"));
    // AddCondition adds its field and value only when the flag is true and the value is neither
    // empty nor a quoted empty string, so this call and the next two leave both forms unchanged.
    filter.AddCondition(false, QStringLiteral("[imei] = "), QStringLiteral("'1'"));
    filter.AddCondition(true, QStringLiteral("[imei] = "), QStringLiteral("''"));
    filter.AddCondition(true, QStringLiteral("[imei] = "), QString());
    EXPECT_EQ(filter.expression, QStringLiteral("[statemain] = 1 And [client] like '%Іван%'"));
    EXPECT_EQ(filter.sqlCondition,
              QStringLiteral("( statemain = 1 ) And ( client like '%Іван%' )"));
    // Clear empties both forms together.
    filter.Clear();
    EXPECT_TRUE(filter.expression.isEmpty());
    EXPECT_TRUE(filter.sqlCondition.isEmpty());

    // JoinAnd drops empty parts and joins the rest with a lower-case and; with nothing left it
    // returns an empty string rather than a lone separator.
    EXPECT_EQ(JoinAnd({QStringLiteral("a = 1"), QString(), QStringLiteral("b = 2")}),
              QStringLiteral("a = 1 and b = 2"));
    EXPECT_EQ(JoinAnd({QString(), QString()}), QString());
}

TEST(TextHelpersTest, DigitsAndDates)
{
    // Empty text passes, since it holds no character that is not a digit.
    EXPECT_TRUE(IsDigits(QString()));
    EXPECT_TRUE(IsDigits(QStringLiteral("0123456789")));
    EXPECT_FALSE(IsDigits(QStringLiteral("12a")));
    EXPECT_FALSE(IsDigits(QStringLiteral("١٢"))); // digits of other scripts do not count
    EXPECT_FALSE(IsDigits(QStringLiteral("-1")));

    {
        // Under uk_UA dates are read day first, and dot, slash, backslash and comma are all taken
        // as separators, so every row below reads as 5 March.
        const UserLocale ukrainian(QStringLiteral("uk_UA"));
        const std::pair<QString, QString> dates[] = {
            {QStringLiteral("05.03.2024"), QStringLiteral("2024-03-05")},
            {QStringLiteral("5/3/2024"), QStringLiteral("2024-03-05")},
            {QStringLiteral("5\\3\\2024"), QStringLiteral("2024-03-05")},
            {QStringLiteral("5,3,2024"), QStringLiteral("2024-03-05")},
        };
        for (const auto& [text, sql] : dates)
            EXPECT_EQ(DateTextToSql(text), sql) << text.toStdString();
        // An impossible day and a word are both refused with ConversionError rather than read as
        // some default date.
        EXPECT_THROW(DateTextToSql(QStringLiteral("32.01.2024")), ConversionError);
        EXPECT_THROW(DateTextToSql(QStringLiteral("вчора")), ConversionError);
    }

    // Surrounding spaces are trimmed before parsing, and a comma is read as the decimal point, so
    // 12,5 gives 12.5.
    EXPECT_EQ(TextToInteger(QStringLiteral(" 42 ")), 42);
    EXPECT_DOUBLE_EQ(TextToFloat(QStringLiteral("12,5")), 12.5);
    // For integers, empty text, trailing letters and a fraction all throw; for floats, empty text,
    // a letter and more than one comma throw.
    for (const char* bad : {"", "4x", "1.5"})
        EXPECT_THROW(TextToInteger(QString::fromLatin1(bad)), ConversionError) << bad;
    for (const char* bad : {"", "x", "1,2,3"})
        EXPECT_THROW(TextToFloat(QString::fromLatin1(bad)), ConversionError) << bad;
}

// A date is read in the order of the user's short date format, whichever of the accepted
// separators it is typed with, with a two- or four-digit year; ISO dates are read in every
// locale. On an en_US desk 3 February is written 2/3/24 and must not come back as 2 March.
TEST(TextHelpersTest, DatesFollowTheUsersShortDateFormat)
{
    // Plain C strings keep the table compact; each is converted where it is used, with the text
    // read as UTF-8.
    struct Case
    {
        const char* locale;
        const char* text;
        const char* sql;
    };
    const Case cases[] = {
        {"uk_UA", "03.02.2024", "2024-02-03"},
        {"uk_UA", "3.2.24", "2024-02-03"},
        {"uk_UA", "3/2/2024", "2024-02-03"},
        {"uk_UA", " 03.02.99 ", "1999-02-03"},
        {"uk_UA", "2024-02-03", "2024-02-03"},
        {"en_US", "2/3/24", "2024-02-03"},
        {"en_US", "02/03/2024", "2024-02-03"},
        {"en_US", "2.3.2024", "2024-02-03"},
        {"en_US", "2\\3\\2024", "2024-02-03"},
        {"en_US", "12/31/2024", "2024-12-31"},
        {"en_US", "2024-02-03", "2024-02-03"},
        {"ru_RU", "03.02.2024", "2024-02-03"},
        {"ru_RU", "3,2,24", "2024-02-03"},
        {"ru_RU", "2024-02-03", "2024-02-03"},
        // The C locale writes the month's name; numbers are read day first.
        {"C", "3 Feb 2024", "2024-02-03"},
        {"C", "3/2/2024", "2024-02-03"},
    };
    // A fresh UserLocale in each pass sets that row's locale and puts the previous default back at
    // the end of the body. For example, in uk_UA 3.2.24 reads as day 3, month 2 and two-digit year
    // 24, giving 2024, while 99 in a later row gives 1999.
    for (const Case& c : cases) {
        const UserLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(DateTextToSql(QString::fromUtf8(c.text)), QString::fromLatin1(c.sql))
            << c.locale << " " << c.text;
    }

    // Texts that are no date in the user's order are refused, not read in another order.
    const std::pair<const char*, const char*> refused[] = {
        {"en_US", "31.12.2024"}, {"en_US", "13/2/2024"}, {"uk_UA", "12/31/2024"},
        {"uk_UA", "29.02.2023"}, {"uk_UA", "3.2"},       {"uk_UA", "3.2.2024.1"},
        {"uk_UA", "3.2.202"},    {"ru_RU", "3 лютого"},  {"ru_RU", ""},
    };
    // The refused rows cover a month above 12 in either order, 29 February of a year that is not a
    // leap year, too few or too many parts, a three-digit year, a month written as a word, and
    // empty text.
    for (const auto& [name, text] : refused) {
        const UserLocale locale(QString::fromLatin1(name));
        EXPECT_THROW(DateTextToSql(QString::fromUtf8(text)), ConversionError)
            << name << " " << text;
    }

    // What each locale writes for a day (as the calendar does) is read back as that day.
    for (const char* name : {"uk_UA", "en_US", "ru_RU", "C"}) {
        const UserLocale locale(QString::fromLatin1(name));
        for (const QDate day : {QDate(2024, 2, 3), QDate(2031, 11, 30), QDate(1999, 7, 4)}) {
            // Round trip: whatever the locale's short format writes, year width included, must
            // parse back to the same ISO date.
            const QString written = QLocale().toString(day, QLocale::ShortFormat);
            EXPECT_EQ(DateTextToSql(written), day.toString(Qt::ISODate))
                << name << " " << written.toStdString();
        }
    }
}

// The refusal names the text and shows the expected form, in the user's language.
TEST(TextHelpersTest, ANonDateIsRefusedWithATranslatedMessage)
{
    const UserLocale american(QStringLiteral("en_US"));
    // The expected message ends with today's date in the en_US short format set just above, shown
    // as the example form. It is worked out once before the loop because it follows the locale,
    // not the message language.
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    TLocales& locales = Locales();
    // The test stops here if the locale file cannot be loaded, since every expected message below
    // depends on it.
    ASSERT_TRUE(locales.LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
    locales.SetLanguageQuiet(1058);
    RegisterProgramMessages(locales);
    const std::pair<int, QString> languages[] = {
        {1058, QStringLiteral("\"13/2/2024\" не є правильною датою. Введіть дату так: ")},
        {1033, QStringLiteral("\"13/2/2024\" is not a valid date. Enter a date like this: ")},
        {1049, QStringLiteral("\"13/2/2024\" не является правильной датой. Введите дату так: ")},
    };
    for (const auto& [language, message] : languages) {
        // Only the message language changes from row to row; the date order stays en_US, so
        // 13/2/2024 is refused for its month 13 in every language.
        locales.SetLanguageQuiet(language);
        try {
            DateTextToSql(QStringLiteral("13/2/2024"));
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "no date, but read as one";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), message + today) << language;
        }
    }
    // Sets the language back to the one chosen before registration, so tests that run later in the
    // process see it.
    locales.SetLanguageQuiet(1058);
}

TEST(TableFilterTest, TypedTextsStayTextInBothForms)
{
    test::ScratchDatabase db(false);
    Connection connection;
    connection.open(db.params());
    // The typed text holds a quote, a backslash before a quote and a comment marker. Row 2 holds
    // only the name, so a filter whose quoting broke would match row 2 or every row.
    const QString typed = QStringLiteral("O'Brien \\' or 1=1 -- ");
    connection.execute("INSERT INTO maindatabase (docnum, client) VALUES (1, " +
                       connection.quote(typed) + "), (2, 'O''Brien')");
    TTableFilter filter;
    filter.AddText(true, QStringLiteral("[client] = "), typed, connection);
    filter.AddText(true, QStringLiteral("[imei] = "), QString(), connection); // empty: skipped
    // The SQL form is encoded by the connection and run directly. GROUP_CONCAT lists every
    // matching docnum in one value, so exactly "1" means no other row matched.
    EXPECT_EQ(connection.queryValue(connection.encode(
                  QStringLiteral("SELECT GROUP_CONCAT(docnum) FROM maindatabase WHERE ") +
                  filter.sqlCondition)),
              "1");
    Dataset orders(connection);
    orders.setTable(QStringLiteral("maindatabase"));
    // The expression form goes through Dataset's filter instead and must select the same single
    // row.
    orders.setFilter(filter.expression);
    orders.open();
    ASSERT_EQ(orders.recordCount(), 1);
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 1);
}

TEST(ClientGroupCacheTest, KeepsTheGroupsInResultOrderWithWhiteForNoColour)
{
    test::ScratchDatabase db(false);
    ClientGroupCache cache;
    LoadClientGroups(db.connection(), cache);
    // A cache loaded from an empty group table holds no groups.
    EXPECT_TRUE(cache.groups.isEmpty());
    db.connection().execute("INSERT INTO clientscategorys (id, name, color) VALUES "
                            "(7, 'VIP', 255), (3, 'Опт', NULL)");
    // Key 7 is inserted before key 3, yet after loading the index order follows the result order.
    LoadClientGroups(db.connection(), cache);
    ASSERT_EQ(cache.groups.size(), 2);
    EXPECT_EQ(ClientGroupIndex(cache, 3), 0); // the server's order: by key
    EXPECT_EQ(ClientGroupIndex(cache, 7), 1);
    EXPECT_EQ(ClientGroupIndex(cache, 9), -1);
    // A stored colour passes through unchanged; a NULL colour and an unknown key both fall back to
    // white, 0xFFFFFF. An unknown key also gives index -1 and takes the fallback name it is given.
    EXPECT_EQ(ClientGroupColor(cache, 7), 255);
    EXPECT_EQ(ClientGroupColor(cache, 3), 0xFFFFFF);
    EXPECT_EQ(ClientGroupColor(cache, 9), 0xFFFFFF);
    EXPECT_EQ(ClientGroupName(cache, 3, QStringLiteral("-")), QStringLiteral("Опт"));
    EXPECT_EQ(ClientGroupName(cache, 9, QStringLiteral("-")), QStringLiteral("-"));
}

} // namespace

TEST(NamedParametersTest, ValuesReachTheServerBoundAndAMissingOneSendsNothing)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    // A quote, a backslash and Cyrillic go in as they are typed.
    const QString name = QStringLiteral("O'Brien \\' Петро");
    // Placeholder names match regardless of case, so :name takes NAME and :Login takes login;
    // execute returns the number of affected rows.
    EXPECT_EQ(c.execute(QStringLiteral("INSERT INTO workers (name, login, active) "
                                       "VALUES (:name, :Login, 1)"),
                        {{QStringLiteral("NAME"), name},
                         {QStringLiteral("login"), QStringLiteral("ob")}}),
              1u);
    // The id comes back as bytes, null when no row matched, and is bound again below as an
    // integer.
    const QByteArray id = c.queryValue(QStringLiteral("SELECT id FROM workers WHERE name = :n"),
                                       {{QStringLiteral("n"), name}});
    ASSERT_FALSE(id.isNull());
    const auto rows = c.queryRows(QStringLiteral("SELECT name, login FROM workers WHERE id = :id"),
                                  {{QStringLiteral("id"), id.toLongLong()}});
    ASSERT_EQ(rows.size(), 1);
    // decode turns the returned bytes back into the same QString, with the quote, backslash and
    // Cyrillic intact.
    EXPECT_EQ(c.decode(rows[0][0]), name);

    // A parameter without a value throws before the statement is sent.
    EXPECT_THROW(c.execute(QStringLiteral("DELETE FROM workers WHERE id = :id OR login = :login"),
                           {{QStringLiteral("login"), QStringLiteral("ob")}}),
                 DatabaseError);
    // One worker is still there, so the DELETE was never sent.
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM workers"), QByteArray("1"));
}
