/*
 * Checks how TLocales loads a locale XML file. Each case is written to a file through LocaleFile
 * and loaded into a new TLocales. The languages and catalogue read are then compared as flattened
 * strings. The return value tells whether the whole file was read. Entries read before the first
 * bad value are kept, while a wrong root element or broken XML leaves both lists empty. A missing
 * file also returns false, leaves both lists empty and makes translation return its input
 * unchanged.
 */
#include "locale/locales.h"
#include "locale_test_support.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// Each language becomes "LCID=Text" in list order, e.g. "1058=Українська".
QStringList languagesOf(const TLocales& locales)
{
    QStringList list;
    for (qsizetype i = 0; i < locales.Languages().count(); ++i) {
        const TLocaleName& name = locales.Languages().entry(i);
        list << QStringLiteral("%1=%2").arg(name.LCID).arg(name.Text);
    }
    return list;
}

// Each catalogue item becomes its hash in lowercase hex followed by its translations in braces. A
// hash read from "FFFF0000" with one name therefore prints as "ffff0000{1049:ы}", and one with no
// names as "6743{}".
QStringList catalogueOf(const TLocales& locales)
{
    QStringList list;
    for (qsizetype i = 0; i < locales.Catalogue().count(); ++i) {
        const TLocaleNamesListItem& item = locales.Catalogue().entry(i);
        QStringList names;
        for (qsizetype n = 0; n < item.Names.count(); ++n)
            names << QStringLiteral("%1:%2")
                         .arg(item.Names.entry(n).LCID)
                         .arg(item.Names.entry(n).Text);
        list << QString::number(item.TextHash, 16) + u'{' + names.join(u',') + u'}';
    }
    return list;
}

} // namespace

TEST(LocaleFile, LoadsWhatItCanAndStopsAtTheFirstBadValue)
{
    struct Case
    {
        const char* name;
        QByteArray xml;
        bool complete;
        QStringList languages;
        QStringList catalogue;
    };
    // Each case gives the XML, the expected return of LoadFromFile, and the expected lists. A
    // false return may still come with entries, which are those read before the stop.
    const Case cases[] = {
        {"a complete file",
         R"(<?xml version="1.0" encoding="UTF-8"?>
            <LocalesSettings>
              <locales><l id="1058" name="Українська"/><l id="1033" name="English"/></locales>
              <localenames>
                <t hash="6743"><n id="1058" name="abc"/><n id="1033" name="xyz"/></t>
                <t hash="FFFF0000"><n id="1049" name="ы"/></t>
              </localenames>
            </LocalesSettings>)",
         true,
         {QStringLiteral("1058=Українська"), QStringLiteral("1033=English")},
         {QStringLiteral("6743{1058:abc,1033:xyz}"), QStringLiteral("ffff0000{1049:ы}")}},
        {"id 0 and missing ids are skipped, a repeated id replaces",
         R"(<LocalesSettings>
              <locales><l id="0" name="нуль"/><l name="без"/><l id="1049" name="Ру"/>
                       <l id="1049" name="Русский"/><other/></locales>
              <localenames><t hash="a"><n id="0" name="x"/><n name="y"/><n id="1033" name="z"/></t></localenames>
            </LocalesSettings>)",
         true,
         {QStringLiteral("1049=Русский")},
         {QStringLiteral("a{1033:z}")}},
        {"a language id that is not a number ends the loading",
         R"(<LocalesSettings>
              <locales><l id="1058" name="Українська"/><l id="uk" name="?"/><l id="1033" name="E"/></locales>
              <localenames><t hash="6743"><n id="1033" name="xyz"/></t></localenames>
            </LocalesSettings>)",
         false,
         {QStringLiteral("1058=Українська")},
         {}},
        {"a hash that is not hexadecimal ends the loading",
         R"(<LocalesSettings><localenames>
              <t hash="6743"><n id="1033" name="xyz"/></t>
              <t hash="67G3"><n id="1033" name="bad"/></t>
              <t hash="1"><n id="1033" name="later"/></t>
            </localenames></LocalesSettings>)",
         false,
         {},
         {QStringLiteral("6743{1033:xyz}")}},
        {"a translation id that is not a number keeps the item read so far",
         R"(<LocalesSettings><localenames>
              <t hash="6743"><n id="1033" name="xyz"/><n id="x" name="bad"/><n id="1049" name="later"/></t>
            </localenames></LocalesSettings>)",
         false,
         {},
         {QStringLiteral("6743{1033:xyz}")}},
        {"a hash of nine digits is refused",
         R"(<LocalesSettings><localenames><t hash="100000000"/></localenames></LocalesSettings>)",
         false,
         {},
         {}},
        {"another document element",
         R"(<Settings><locales><l id="1033" name="E"/></locales></Settings>)",
         false,
         {},
         {}},
        {"not well-formed XML changes nothing",
         R"(<LocalesSettings><locales><l id="1033" name="E"/></locales><localenames>)",
         false,
         {},
         {}},
        {"locales and localenames found by name in any order",
         R"(<LocalesSettings><localenames><t hash="6743"/></localenames><junk/>
              <locales><l id="1033" name="E"/></locales></LocalesSettings>)",
         true,
         {QStringLiteral("1033=E")},
         {QStringLiteral("6743{}")}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE puts the case name on every failure inside the loop body.
        SCOPED_TRACE(c.name);
        // A new TLocales for each case keeps entries from an earlier case out of the next
        // comparison.
        TLocales locales;
        LocaleFile file(c.xml);
        // The result is compared even when partial lists are expected, since partial lists alone
        // do not tell a stop from a complete load.
        EXPECT_EQ(locales.LoadFromFile(file.path()), c.complete);
        EXPECT_EQ(languagesOf(locales), c.languages);
        EXPECT_EQ(catalogueOf(locales), c.catalogue);
    }
}

TEST(LocaleFile, AMissingFileIsNotAnError)
{
    TLocales locales;
    // The path points nowhere, so the load has to fail without adding any language or catalogue
    // item.
    EXPECT_FALSE(locales.LoadFromFile(QStringLiteral("/nonexistent/Locale/settings.xml")));
    EXPECT_EQ(locales.Languages().count(), 0);
    EXPECT_EQ(locales.Catalogue().count(), 0);
    EXPECT_EQ(locales.TranslateText(QStringLiteral("Пароль")), QStringLiteral("Пароль"));
}
