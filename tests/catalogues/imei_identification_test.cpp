/*
 * Tests how an order's device name is found from its IMEI through the reference catalogue, where a
 * six-character prefix row points to a model and the model points to its manufacturer. The
 * automatic look-up works on an order in edit, fills devicename only for a single match and never
 * posts. The button's look-up takes the first six characters of any text and puts the order into
 * edit itself. The check-digit test runs the standard Luhn check that IMEIs carry.
 */
#include "catalogues/imei_identification.h"
#include "data/dataset.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// The reference catalogue: 351234 names one model, 352000 two, "AB12CD" one (a prefix with
// letters, found only by the button).
void seedPrefixes(Connection& c)
{
    // Prefix rows point at mobilenames ids, and each model's pid points at a mobilecategorys Id,
    // which together give manufacturer and model.
    c.execute("INSERT INTO mobilecategorys (Id, Name) VALUES (1, 'Nokia'), (2, 'Samsung')");
    c.execute("INSERT INTO mobilenames (id, pid, name) VALUES (10, 1, '3310'), (20, 2, 'A50'), "
              "(21, 2, 'S9'), (22, 1, 'Lumia')");
    c.execute("INSERT INTO mobileimeiparts (imeipart, pid) VALUES ('351234', 10), "
              "('352000', 21), ('352000', 20), ('AB12CD', 22)");
}

} // namespace

TEST(ImeiIdentification, TheAutomaticLookUpOfAnOrder)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    seedPrefixes(c);
    struct Case
    {
        const char* name;
        const char* imei;
        const char* deviceName; // before
        int matches;
        const char* deviceNameAfter;
    };
    // Only 6 or 15 digits are looked up, and only into an empty devicename. A single match writes
    // "manufacturer model". Several matches are returned but leave the name empty. Any other
    // length, or a letter, finds nothing.
    const Case cases[] = {
        {"15 digits, one model", "351234567890123", "", 1, "Nokia 3310"},
        {"6 digits, one model", "351234", "", 1, "Nokia 3310"},
        {"15 digits, several models", "352000123456789", "", 2, ""},
        {"15 digits, no model", "999999123456789", "", 0, ""},
        {"a letter among 15", "35123456789012A", "", 0, ""},
        {"a letter in the prefix", "3512A4567890123", "", 0, ""},
        {"7 digits", "3512345", "", 0, ""},
        {"14 digits", "35123456789012", "", 0, ""},
        {"16 digits", "3512345678901234", "", 0, ""},
        {"5 digits", "35123", "", 0, ""},
        {"a device name already there", "351234567890123", "Apple iPhone", 0, "Apple iPhone"},
    };
    // One order row serves every case; each case edits it and then cancels, so the stored row
    // stays empty throughout.
    c.execute("INSERT INTO maindatabase (id, docnum, imei, devicename) VALUES (1, 1, '', '')");
    Dataset order(c);
    order.setSql(QStringLiteral("select * from maindatabase"));
    order.open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        order.edit();
        order.setValue(QStringLiteral("imei"), QString::fromUtf8(k.imei));
        order.setValue(QStringLiteral("devicename"), QString::fromUtf8(k.deviceName));
        const QList<ImeiMatch> matches = IdentifyOrderDevice(c, order);
        EXPECT_EQ(matches.size(), k.matches);
        // The look-up leaves the order in edit, for the user to post or cancel.
        EXPECT_TRUE(order.isEditing());
        EXPECT_EQ(order.text(QStringLiteral("devicename")), QString::fromUtf8(k.deviceNameAfter));
        // Nothing is posted by the look-up.
        EXPECT_EQ(c.queryValue("SELECT devicename FROM maindatabase WHERE id = 1"), "");
        order.cancel();
    }
    // A browsing order is not looked up by itself; IdentifyByImei puts it into edit.
    EXPECT_TRUE(IdentifyOrderDevice(c, order).isEmpty());
    // Nine digits would not be looked up automatically, but IdentifyByImei uses the first six,
    // 351234, and finds Nokia 3310.
    EXPECT_EQ(IdentifyByImei(c, QStringLiteral("351234999"), order).size(), 1);
    EXPECT_EQ(order.state(), DatasetState::Edit);
    EXPECT_EQ(order.text(QStringLiteral("devicename")), QStringLiteral("Nokia 3310"));
    order.cancel();
}

// The IMEI button looks up the first six characters, whatever they are.
TEST(ImeiIdentification, TheButtonLooksUpAnyFirstSixCharacters)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    seedPrefixes(c);
    struct Case
    {
        const char* text;
        QList<ImeiMatch> matches;
    };
    // Matches come as manufacturer and model pairs, and A50 comes before S9 although its prefix
    // row was inserted after S9's. Fewer than six characters, a quote or an empty text give no
    // match and no error.
    const Case cases[] = {
        {"352000", {{"Samsung", "A50"}, {"Samsung", "S9"}}},
        {"35200012345", {{"Samsung", "A50"}, {"Samsung", "S9"}}},
        {"AB12CDxyz", {{"Nokia", "Lumia"}}},
        {"3512", {}},
        {"35'000", {}},
        {"", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(FindImeiMatches(c, QString::fromUtf8(k.text)), k.matches);
    }
    // The device name joins manufacturer and model with a space.
    EXPECT_EQ(ImeiMatch({"Samsung", "S9"}).deviceName(), QStringLiteral("Samsung S9"));
    // A text shorter than six characters is its own prefix.
    EXPECT_EQ(ImeiPrefix(QStringLiteral("3512")), QStringLiteral("3512"));
}

TEST(ImeiIdentification, TheCheckDigitMarksOnlyAMistyped15DigitImei)
{
    struct Case
    {
        const char* imei;
        bool fails;
    };
    // 490154203237518 passes: doubling every second one of the first 14 digits and adding up the
    // digit sums gives 52, so the check digit is (10 - 2) mod 10 = 8, and ending in 7 fails. Text
    // that is not exactly 15 digits is not checked and never fails.
    const Case cases[] = {
        {"490154203237518", false},
        {"490154203237517", true},
        {"356938035643809", false},
        {"356938035643800", true},
        {"35693803564380", false},
        {"35693803564380A", false},
        {"", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ImeiCheckDigitFails(QString::fromUtf8(k.imei)), k.fails) << k.imei;
}
