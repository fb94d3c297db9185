/*
 * Pins down how version texts are parsed and compared. A version has four numeric parts: missing
 * or empty parts are 0, a fifth part is dropped, non-digits are skipped and each part is taken
 * modulo 256. Comparison goes major part first and must flip its sign when the arguments swap.
 * Finally, the running program's version must equal the build's version macros.
 */
#include "mendora_version.h"
#include "settings/program_version.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(ProgramVersion, ReadsVersionTexts)
{
    struct Case
    {
        QString text;
        QString formatted;
    };
    // As a worked example of the modulo rule, 256 gives 0, 257 gives 1 and 1000 gives 1000 − 3×256
    // = 232.
    const Case cases[] = {
        {QStringLiteral("1.0.2.3"), QStringLiteral("1.0.2.3")},
        {QStringLiteral("1.0.10.0"), QStringLiteral("1.0.10.0")},
        {QString(), QStringLiteral("0.0.0.0")},
        {QStringLiteral("1.2"), QStringLiteral("1.2.0.0")},        // missing parts are 0
        {QStringLiteral("1.2.3.4.5"), QStringLiteral("1.2.3.4")},  // a fifth part is ignored
        {QStringLiteral("v1.2b.3 .4"), QStringLiteral("1.2.3.4")}, // other characters skipped
        {QStringLiteral("01.002.0.0"), QStringLiteral("1.2.0.0")}, // no leading zeros
        {QStringLiteral("1..2"), QStringLiteral("1.0.2.0")},       // an empty part is 0
        {QStringLiteral("256.257.1000.255"), QStringLiteral("0.1.232.255")}, // modulo 256
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatVersion(ParseVersion(c.text)), c.formatted) << c.text.toStdString();
}

TEST(ProgramVersion, ComparesPartByPartMajorFirst)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"1.0.10.0", "1.0.9.9", 1},      {"1.0.2.3", "1.0.2.3", 0}, {"0.9.255.255", "1.0.0.0", -1},
        {"2.0.0.0", "1.255.255.255", 1}, {"1.0.0.1", "1.0.0.0", 1}, {"1.200.0.0", "1.100.0.0", 1},
    };
    for (const Case& c : cases) {
        const TProgramVersion a = ParseVersion(QString::fromLatin1(c.a));
        const TProgramVersion b = ParseVersion(QString::fromLatin1(c.b));
        EXPECT_EQ(CompareVersions(a, b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must negate the result, so 0 stays 0 and 1 becomes −1.
        EXPECT_EQ(CompareVersions(b, a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(ProgramVersion, IsTheBuildsVersion)
{
    const TProgramVersion version = ProgramVersion();
    EXPECT_EQ(version.Major, MENDORA_VERSION_MAJOR);
    EXPECT_EQ(version.Minor, MENDORA_VERSION_MINOR);
    EXPECT_EQ(version.Release, MENDORA_VERSION_PATCH);
    EXPECT_EQ(version.Build, MENDORA_VERSION_BUILD);
    EXPECT_EQ(FormatVersion(version), QStringLiteral(MENDORA_VERSION_TEXT));
}
