/*
 * Exercises the translation catalogue: loading items from a locale XML file, merging items that
 * share a text hash, registering controls, messages and update handlers, and what each language
 * switch calls and in what order. Most tests prepare the catalogue as the program does, loading
 * the file first and then setting Ukrainian quietly as the base language. They then compare
 * captions, Translate, TranslateText and AllTranslations with the file's texts. The hash attribute
 * is hexadecimal, and 6743 is the text hash of "abc", so a caption showing "abc" finds that item.
 */
#include "locale/locales.h"
#include "locale/qt_translations.h"
#include "locale/text_hash.h"
#include "locale/windows1251.h"
#include "locale_test_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <QCoreApplication>
#include <QObject>

using namespace mendora;

namespace {

constexpr std::int32_t Ukrainian = 1058;
constexpr std::int32_t English = 1033;
constexpr std::int32_t Russian = 1049;

// A control with a caption, as the catalogue sees one.
struct Caption
{
    explicit Caption(QString initial) : text(std::move(initial)) {}

    QObject object;
    QString text;
    int writes = 0;

    // The caption's own object is registered as the control. The getter returns the current text,
    // and the setter stores the translation and counts the write, so a test can read what the
    // catalogue last wrote.
    void registerWith(TLocales& locales)
    {
        locales.RegisterControl(
            &object, [this](QObject*) { return text; },
            [this](QObject*, const QString& translated) {
                text = translated;
                ++writes;
            });
    }
};

// The catalogue as the program prepares it: file loaded, base language current.
std::unique_ptr<TLocales> catalogueFrom(const QByteArray& xml)
{
    auto locales = std::make_unique<TLocales>();
    // The file sits in a temporary folder that is removed when this function returns, so
    // LoadFromFile must read it before then.
    LocaleFile file(xml);
    locales->LoadFromFile(file.path());
    // SetLanguageQuiet only changes the current language, so nothing is translated until a test
    // calls SetLanguage.
    locales->SetLanguageQuiet(Ukrainian);
    return locales;
}

} // namespace

TEST(Locales, TranslatesCaptionsAndMessagesFromTheFileItem)
{
    struct Case
    {
        const char* name;
        QByteArray item;
        QString messageIn1033;
    };
    const Case cases[] = {
        {"with the base text under 1058",
         R"(<t hash="6743"><n id="1058" name="abc"/><n id="1033" name="xyz"/></t>)",
         QStringLiteral("xyz")},
        // Captions find the item by hash alone; messages only through the base text.
        {"without the base text", R"(<t hash="6743"><n id="1033" name="xyz"/></t>)",
         QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto locales = catalogueFrom("<LocalesSettings><localenames>" + c.item +
                                     "</localenames></LocalesSettings>");
        Caption caption{QStringLiteral("abc")};
        caption.registerWith(*locales);
        // The key and the base text are both "abc". Translate reaches the English text only when
        // that base text is the item's 1058 name, and the second case has no 1058 name.
        locales->RegisterMessage(QByteArray("abc"), QStringLiteral("abc"));

        locales->SetLanguage(English);
        EXPECT_EQ(caption.text, QStringLiteral("xyz"));
        EXPECT_EQ(locales->Translate("abc"), c.messageIn1033);
        EXPECT_EQ(locales->TranslateText(QStringLiteral("abc")), QStringLiteral("xyz"));

        locales->SetLanguage(Ukrainian);
        EXPECT_EQ(caption.text, QStringLiteral("abc"));
        EXPECT_EQ(locales->Translate("abc"), QStringLiteral("abc"));
    }
}

TEST(Locales, ItemsWithTheSameHashMergeIntoTheFirst)
{
    auto locales = catalogueFrom(R"(<LocalesSettings><localenames>
        <t hash="6743"><n id="1058" name="abc"/><n id="1033" name="first"/></t>
        <t hash="6743"><n id="1033" name="second"/><n id="1049" name="абв"/></t>
        <t hash="0000abcd"><n id="1033" name="other"/></t>
        </localenames></LocalesSettings>)");
    // The two items hashed 6743 become one, leaving two entries. "0000abcd" is read as
    // hexadecimal, giving 0xABCD.
    ASSERT_EQ(locales->Catalogue().count(), 2);
    const TLocaleNames& names = locales->Catalogue().entry(0).Names;
    // The merged item has 1058 from the first item, 1049 from the second and 1033 from both, three
    // names in all. For 1033 the later item's "second" replaces "first".
    EXPECT_EQ(names.count(), 3);
    EXPECT_EQ(names.get(English), QStringLiteral("second"));
    EXPECT_EQ(names.get(Russian), QStringLiteral("абв"));
    EXPECT_EQ(locales->Catalogue().entry(1).TextHash, 0xABCDu);
}

TEST(Locales, SwitchingCallsSettersAndThenHandlersInOrder)
{
    TLocales locales;
    locales.SetLanguageQuiet(Ukrainian);
    QStringList calls;
    QObject owner;
    // A control registered with a null object has no owner to check, and its setter is still
    // called on each switch.
    locales.RegisterControl(
        nullptr, [](QObject*) { return QStringLiteral("Клієнт"); },
        [&calls](QObject*, const QString&) { calls << QStringLiteral("caption"); });
    locales.RegisterUpdateHandler(&owner, [&](QObject* o) {
        EXPECT_EQ(o, &owner);
        calls << QStringLiteral("first");
    });
    locales.RegisterUpdateHandler(nullptr, [&](QObject*) { calls << QStringLiteral("second"); });

    struct Step
    {
        std::int32_t lcid;
        bool quiet;
        QStringList expectedCalls;
    };
    const QStringList all{QStringLiteral("caption"), QStringLiteral("first"),
                          QStringLiteral("second")};
    // Setters run before update handlers, and handlers run in registration order. After the quiet
    // switch, asking for Russian again calls nothing: the request matches the current language,
    // even though no text was ever translated into it.
    const Step steps[] = {
        {English, false, all}, {English, false, {}}, // the current language: nothing at all
        {Russian, true, {}}, // quiet: the language changes, nothing is re-translated
        {Russian, false, {}},  {Ukrainian, false, all},
    };
    for (const Step& step : steps) {
        calls.clear();
        if (step.quiet)
            locales.SetLanguageQuiet(step.lcid);
        else
            locales.SetLanguage(step.lcid);
        EXPECT_EQ(locales.CurrentLanguage(), step.lcid);
        EXPECT_EQ(calls, step.expectedCalls) << step.lcid;
    }
}

TEST(Locales, ControlsAndOwnersThatAreGoneAreLeftAlone)
{
    TLocales locales;
    int setterCalls = 0;
    int handlerCalls = 0;
    {
        QObject window;
        locales.RegisterControl(
            &window, [](QObject*) { return QStringLiteral("Пароль"); },
            [&](QObject*, const QString&) { ++setterCalls; });
        locales.RegisterUpdateHandler(&window, [&](QObject*) { ++handlerCalls; });
    }
    // The window was destroyed at the end of the block above, so its setter and handler must be
    // skipped and never called.
    locales.SetLanguage(English);
    EXPECT_EQ(setterCalls, 0);
    EXPECT_EQ(handlerCalls, 0);
}

TEST(Locales, RegistrationAddsBaseTextsOnce)
{
    TLocales locales;
    locales.SetLanguageQuiet(Ukrainian);
    Caption first{QStringLiteral("Пароль")};
    Caption again{QStringLiteral("Пароль")};
    Caption empty{QString()};
    first.registerWith(locales);
    again.registerWith(locales);
    empty.registerWith(locales);
    locales.RegisterMessage(QStringLiteral("Пароль"));
    locales.RegisterMessage(QStringLiteral("Видалити запис?"));

    // The second "Пароль" caption and the "Пароль" message join the first caption's item, and the
    // empty caption adds none, so two items remain.
    ASSERT_EQ(locales.Catalogue().count(), 2);
    // The caption's item takes the message key, since it had none.
    EXPECT_EQ(locales.Catalogue().entry(0).KeyHash, KeyHash(ToWindows1251(u"Пароль")));
    EXPECT_EQ(locales.Catalogue().entry(1).Names.get(Ukrainian), QStringLiteral("Видалити запис?"));
    // Every non-empty registration is listed in registration order, duplicates included. The empty
    // caption is left out.
    EXPECT_EQ(locales.RegisteredTexts(),
              QStringList({QStringLiteral("Пароль"), QStringLiteral("Пароль"),
                           QStringLiteral("Пароль"), QStringLiteral("Видалити запис?")}));
}

TEST(Locales, MessageTranslationFallsBack)
{
    auto locales = catalogueFrom(R"(<LocalesSettings><localenames>
        <t hash="6743"><n id="1058" name="abc"/><n id="1033" name=""/><n id="1049" name="абв"/></t>
        </localenames></LocalesSettings>)");
    locales->RegisterMessage(QByteArray("abc"), QStringLiteral("abc"));

    struct Case
    {
        std::int32_t lcid;
        QByteArray key;
        QString expected;
    };
    // The language is set quietly for each case because Translate reads the current language at
    // the moment of the call.
    const Case cases[] = {
        {Russian, "abc", QStringLiteral("абв")},
        {English, "abc", QStringLiteral("abc")}, // empty text: the first text instead
        {1031, "abc", QStringLiteral("abc")},    // no such language
        // An unregistered key is shown as the key itself, read as Windows-1251.
        {Russian, ToWindows1251(u"Немає такого"), QStringLiteral("Немає такого")},
        {Russian, QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        locales->SetLanguageQuiet(c.lcid);
        EXPECT_EQ(locales->Translate(c.key), c.expected) << c.lcid;
    }
}

// A control is sized for the longest of its texts in every language, not the current one.
TEST(Locales, AllTranslationsOfABaseText)
{
    auto locales =
        catalogueFrom(R"(<LocalesSettings><localenames><t hash="6743"><n id="1058" name="abc"/>)"
                      R"(<n id="1033" name="xyz"/><n id="1049" name="abcdef"/></t></localenames>)"
                      R"(</LocalesSettings>)");
    // The base text comes first, then the other languages in the item's order: 1058, 1033, 1049
    // here.
    EXPECT_EQ(locales->AllTranslations(u"abc"), (QStringList{"abc", "xyz", "abcdef"}));
    // The same whichever language is current; an unknown text is only itself.
    locales->SetLanguage(English);
    EXPECT_EQ(locales->AllTranslations(u"abc"), (QStringList{"abc", "xyz", "abcdef"}));
    EXPECT_EQ(locales->AllTranslations(u"other"), QStringList{"other"});
}
