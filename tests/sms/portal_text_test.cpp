/*
 * Unit tests for the text helpers the portal exchange relies on. They cover taking values out of
 * pages and headers, rewriting redirect targets, reading balances regardless of locale, encoding
 * values as percent-escapes, url-encoding, escaped fields and multipart bodies, and spotting the
 * started-mailing message. Each helper is tested on its own with literal inputs, and the case
 * tables give input and expected output side by side. The last test covers the case-insensitive
 * name/value list and the capacities it grows through.
 */
#include "sms/name_value_string_list.h"
#include "sms/portal_text.h"

#include <gtest/gtest.h>

using namespace mendora;
using namespace mendora::portal;

TEST(PortalText, TakesTheTextAfterTheFirstStartUpToAStopCharacter)
{
    struct Case
    {
        const char* text;
        const char* start;
        const char* stops;
        const char* expected;
    };
    // The first match of start wins even when it appears again later. A missing start gives an
    // empty result. With no stop character the value runs to the end of the text. Any one of
    // several stop characters ends it.
    const Case cases[] = {
        {"a name=\"lt\" value=\"LT-1\" b name=\"lt\" value=\"LT-2\"", "name=\"lt\" value=\"", "\"",
         "LT-1"},
        {"ec='0A1';", "ec='", "'", "0A1"},
        {"no start here", "ec='", "'", ""},
        {"runs to the end: x=abc", "x=", ";", "abc"},
        {"first of several stops: x=ab;c d", "x=", " ;", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textAfter(c.text, c.start, c.stops), QByteArray(c.expected)) << c.text;
}

TEST(PortalText, ReadsHeadersAndCookiesOfAResponse)
{
    const QByteArray headers = "HTTP/1.1 302 Found\r\n"
                               "Set-Cookie: OTHER=1; Path=/\r\n"
                               "set-cookie: JSESSIONID=JS1; Path=/cas\r\n"
                               "Location: https://a.example/one\r\n"
                               "location: https://a.example/two\r\n\r\n";
    // Header names match regardless of case, and the last of two Location headers wins. An absent
    // header gives an empty value.
    EXPECT_EQ(lastHeader(headers, "Location"), "https://a.example/two");
    EXPECT_EQ(lastHeader(headers, "Refresh"), "");
    // The cookie is found in a lower-case set-cookie header, and only its value is returned,
    // without the attributes.
    EXPECT_EQ(setCookieValue(headers, "JSESSIONID"), "JS1");
    EXPECT_EQ(setCookieValue(headers, "CASTGC"), "");
}

TEST(PortalText, MakesRedirectionsFollowableOverHttpsOnly)
{
    struct Case
    {
        const char* location;
        const char* expected;
    };
    // An absolute location is switched to https with its ":80" removed. A relative one takes the
    // scheme, host and port of the base URL, here the port-9443 address.
    const Case cases[] = {
        {"https://b2b.example:80/tbmb/show.do?ticket=ST-1",
         "https://b2b.example/tbmb/show.do?ticket=ST-1"},
        // The ticket never travels in clear.
        {"http://b2b.example:80/tbmb/show.do?ticket=ST-1",
         "https://b2b.example/tbmb/show.do?ticket=ST-1"},
        // Only a port 80 goes: other ports and ":80" elsewhere stay.
        {"https://127.0.0.1:8043/a?b=c:80", "https://127.0.0.1:8043/a?b=c:80"},
        {"/tbmb/home.do", "https://cas.example:9443/tbmb/home.do"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(followableLocation(c.location, "https://cas.example:9443/cas/login"),
                  QByteArray(c.expected))
            << c.location;
}

TEST(PortalText, ReadsBalancesWithTheSystemsDecimalSeparator)
{
    const QByteArray page = "<strong>12.50 грн</strong>"
                            "<legend>A</legend><p><h5>&nbsp;&nbsp;10.25 грн</h5>"
                            "</legend><p><h5>&nbsp;&nbsp;2.5 грн</h5>";
    // The page always writes a dot. The results must match under uk_UA too, where the decimal
    // separator is a comma, as the check after the loop shows.
    for (const char* name : {"uk_UA", "en_US", "C"}) {
        TSmsBalances read;
        readBalances(page, read, QLocale(QString::fromLatin1(name)));
        EXPECT_DOUBLE_EQ(read.balance, 12.5) << name;
        EXPECT_DOUBLE_EQ(read.available, 10.25) << name;
        EXPECT_DOUBLE_EQ(read.reserved, 2.5) << name;
    }
    EXPECT_EQ(QLocale(QStringLiteral("uk_UA")).toString(12.5), QStringLiteral("12,5"));

    // Values that are not numbers, or not on the page, keep what was read before.
    TSmsBalances kept{7, 8, 9};
    // The balance text is not a number, so 7 stays. The available figure is read as 1.5. No
    // reserved figure follows, so 9 stays.
    readBalances("<strong>н/д </strong> </legend><p><h5>&nbsp;&nbsp;1.5 ", kept,
                 QLocale(QStringLiteral("uk_UA")));
    EXPECT_DOUBLE_EQ(kept.balance, 7);
    EXPECT_DOUBLE_EQ(kept.available, 1.5);
    EXPECT_DOUBLE_EQ(kept.reserved, 9);
    TSmsBalances none;
    // Without a strong tag the balance is not found, and a default-built value stays at 0.
    readBalances("<p>12.50 грн</p>", none, QLocale::c());
    EXPECT_DOUBLE_EQ(none.balance, 0);
}

TEST(PortalText, EncodesValuesForThePortal)
{
    // Letters and digits pass through. Everything else, including the hyphen, the dot and each
    // UTF-8 byte of Cyrillic letters, becomes a %XX escape.
    EXPECT_EQ(percentEncodeKeepingAlnum(QStringLiteral("MyShop 1")), "MyShop%201");
    EXPECT_EQ(percentEncodeKeepingAlnum(QStringLiteral("Ок-1.")), "%D0%9E%D0%BA%2D1%2E");
    // urlEncoded escapes ':', '/', '&', '=' and '+', so a password or a return URL cannot split a
    // form field.
    EXPECT_EQ(urlEncoded(QStringLiteral("http://b:80/x.do")), "http%3A%2F%2Fb%3A80%2Fx.do");
    EXPECT_EQ(urlEncoded(QStringLiteral("p&ss=1+")), "p%26ss%3D1%2B");
    // A separator or an escape in a user's value cannot end a GWT field early.
    EXPECT_EQ(gwtString(QStringLiteral("a|b\\c")), "a\\!b\\\\c");
}

TEST(PortalText, BuildsTheMultipartBodyByteForByte)
{
    // Each field takes its own part, with the boundary line before it and a CRLF after its value.
    // The file part has an empty filename and an octet-stream type, and the body ends with the
    // boundary followed by "--".
    const QByteArray body = multipartBody(
        {{"iid", "0"}, {"message", "Привіт"}, {"recipientsFileIndexed[0]", {}, true}});
    const QByteArray dashes = "-----------------------------7dd26133110280";
    EXPECT_EQ(body, dashes +
                        "\r\n"
                        "Content-Disposition: form-data; name=\"iid\"\r\n\r\n0\r\n" +
                        dashes +
                        "\r\n"
                        "Content-Disposition: form-data; name=\"message\"\r\n\r\n"
                        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD1\x96\xD1\x82\r\n" +
                        dashes +
                        "\r\n"
                        "Content-Disposition: form-data; "
                        "name=\"recipientsFileIndexed[0]\"; filename=\"\"\r\n"
                        "Content-Type: application/octet-stream\r\n\r\n\r\n" +
                        dashes + "--\r\n");
    // The header's boundary must be the body's dash line without its first two dashes.
    EXPECT_EQ(multipartContentType(),
              "multipart/form-data; boundary=---------------------------7dd26133110280");
}

TEST(PortalText, RecognisesTheStartedMailing)
{
    // The phrase has to sit inside the message div, matches regardless of case and may be
    // surrounded by whitespace. The negated phrase, or the phrase outside that div, does not
    // count.
    EXPECT_TRUE(mailingStarted("<div class=\"message\"/>Рассылка запущена</div>"));
    EXPECT_TRUE(mailingStarted("<div class=\"message\"/>\n  РАССЫЛКА ЗАПУЩЕНА\n</div>"));
    EXPECT_FALSE(mailingStarted("<div class=\"message\"/>Рассылка не запущена</div>"));
    EXPECT_FALSE(mailingStarted("<p>Рассылка запущена</p>"));
}

TEST(NameValueStringList, ReplacesByNameRegardlessOfCaseAndGrowsInSteps)
{
    // A name set again in another case replaces the value but keeps the spelling of the first
    // name. Lookup ignores case, and an unknown name gives a null string.
    TNameValueStringList list;
    list.setValue(QStringLiteral("JSessionId"), QStringLiteral("1"));
    list.setValue(QStringLiteral("lt"), QStringLiteral("2"));
    list.setValue(QStringLiteral("JSESSIONID"), QStringLiteral("3"));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0).name, QStringLiteral("JSessionId"));
    EXPECT_EQ(list.value(QStringLiteral("jsessionid")), QStringLiteral("3"));
    EXPECT_EQ(list.value(QStringLiteral("missing")), QString());

    QList<qsizetype> capacities;
    // Each distinct capacity is recorded as the list fills to 100 entries, so the test pins down
    // the exact growth steps.
    for (int i = 0; list.count() < 100; ++i) {
        list.setValue(QString::number(i), {});
        if (capacities.isEmpty() || capacities.last() != list.capacity())
            capacities << list.capacity();
    }
    EXPECT_EQ(capacities, (QList<qsizetype>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
}
