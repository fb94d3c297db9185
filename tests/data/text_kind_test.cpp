/*
 * Checks that a connection detects how its database stores text and writes the matching bytes. A
 * Unicode database gets UTF-8; legacy databases have latin1-declared columns that hold
 * Windows-1251 bytes. TextCodec's code page conversion is checked on its own first. Each parameter
 * case then builds a scratch database, optionally relabels it with makeLegacy, and opens a fresh
 * Connection. It writes through a Dataset, then inspects the raw stored bytes and the server's
 * UPPER, LIKE and ORDER BY on them.
 */
#include "data/connection.h"
#include "data/dataset.h"
#include "data/text_codec.h"
#include "locale/windows1251.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// A database as the old Windows desks keep it: text columns declared latin1 that hold
// Windows-1251 bytes.
void makeLegacy(Connection& connection)
{
    // Converting whole tables changes the columns' declared character set. It runs before the
    // test's own Connection opens, whose codec kind is checked right after.
    for (const char* table : {"maindatabase", "clientsnames", "workers"})
        connection.execute(QByteArray("ALTER TABLE ") + table + " CONVERT TO CHARACTER SET latin1");
}

// All 256 byte values must survive decoding and re-encoding, so a round trip through the code page
// loses no byte. A character outside the code page is written as question marks, two of them for
// the emoji here.
TEST(TextCodecTest, Windows1251RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(TextCodec::toWindows1251(TextCodec::fromWindows1251(all)), all);
    EXPECT_EQ(TextCodec::toWindows1251(u"Їжак ґанок є №"),
              QByteArray("\xAF\xE6\xE0\xEA \xB4\xE0\xED\xEE\xEA \xBA \xB9"));
    EXPECT_EQ(TextCodec::toWindows1251(u"😀"), QByteArray("??")); // not in the code page
    // The catalogue's keys use the same code page as the database columns, byte for byte.
    EXPECT_EQ(ToWindows1251(FromWindows1251(all)), all);
    // The free functions and TextCodec must decode identically, so catalogue keys and column texts
    // agree.
    EXPECT_EQ(FromWindows1251(all), TextCodec::fromWindows1251(all));
}

// storedBytes is what the client column must hold for the sample name under each text kind.
struct KindCase
{
    bool legacy;
    TextKind kind;
    QByteArray storedBytes; // of "Ґудзь Їрина"
};

class TextKindTest : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(TextKindTest, WritesTheBytesOfItsKindAndServerSideTextFunctionsKeepWorking)
{
    const KindCase c = GetParam();
    test::ScratchDatabase db(false);
    if (c.legacy)
        makeLegacy(db.connection());
    // A separate Connection on the same parameters, so its codec kind reflects the database after
    // any conversion. db.connection() serves only the raw SQL checks.
    Connection connection;
    connection.open(db.params());
    EXPECT_EQ(connection.codec().kind(), c.kind);

    Dataset orders(connection);
    orders.setTable(QStringLiteral("maindatabase"));
    orders.open();
    orders.append();
    orders.setValue(QStringLiteral("client"), QStringLiteral("Ґудзь Їрина"));
    orders.setValue(QStringLiteral("docnum"), 1);
    orders.post();
    orders.append();
    orders.setValue(QStringLiteral("client"), QStringLiteral("абвгд"));
    orders.setValue(QStringLiteral("docnum"), 2);
    orders.post();
    // CAST AS BINARY returns the column's bytes as stored, so they can be compared with
    // storedBytes rather than with decoded text.
    EXPECT_EQ(db.connection().queryValue(
                  "SELECT CAST(client AS BINARY) FROM maindatabase WHERE docnum = 1"),
              c.storedBytes);

    // A row written the way an old desk (or Mendora itself) wrote it reads back the same.
    db.connection().execute("INSERT INTO maindatabase (docnum, client) VALUES (3, UNHEX('" +
                            c.storedBytes.toHex() + "'))");
    // Rows 1 and 3 hold the same bytes, one written through Dataset and one inserted raw with
    // UNHEX. The search must find both and decode both to the same name, while row 2 must not
    // match.
    Dataset found(connection);
    found.setSql(QStringLiteral("select docnum, client from maindatabase "
                                "where upper(client) like upper(:part) order by client, docnum"));
    // Lower-case input against upper(client) checks that the server case-maps the Cyrillic letters
    // in the stored encoding.
    found.setParameter(QStringLiteral("part"), QStringLiteral("%удзь%"));
    found.open();
    ASSERT_EQ(found.recordCount(), 2);
    EXPECT_EQ(found.value(QStringLiteral("client")).toString(), QStringLiteral("Ґудзь Їрина"));
    found.next();
    EXPECT_EQ(found.value(QStringLiteral("client")).toString(), QStringLiteral("Ґудзь Їрина"));

    // The query is encoded with the connection's codec and compared with the encoded upper-case
    // text, so both sides are in the database's own bytes.
    EXPECT_EQ(connection.queryValue(connection.encode(QStringLiteral("SELECT UPPER('абвгд')"))),
              connection.encode(QStringLiteral("АБВГД")));
    // The first row must be абвгд, so the server's ordering of the stored text puts it ahead of
    // the other name in both kinds.
    found.setSql(QStringLiteral("select client from maindatabase order by client"));
    found.open();
    EXPECT_EQ(found.value(QStringLiteral("client")).toString(), QStringLiteral("абвгд"));
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, TextKindTest,
    ::testing::Values(KindCase{false, TextKind::Unicode, QStringLiteral("Ґудзь Їрина").toUtf8()},
                      KindCase{true, TextKind::Windows1251InLatin1,
                               QByteArray("\xA5\xF3\xE4\xE7\xFC \xAF\xF0\xE8\xED\xE0")}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
        // Names the two instances by kind, so failures read as Unicode or Windows1251InLatin1
        // instead of an index.
        return std::string(info.param.legacy ? "Windows1251InLatin1" : "Unicode");
    });

} // namespace
