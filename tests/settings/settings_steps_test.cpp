/*
 * Checks the startup and exit settings steps against a ScratchSettings store in a temporary
 * folder. LoadLanguageSetting takes the language from the stored LCID before any window exists.
 * LoadSettings then translates and calls the TSettingsWindowHooks callbacks in a fixed order.
 * SaveSettings and SaveLanguageSetting write back a language chosen later. Each test opens fresh
 * SettingsStore objects on the same files, as a later start of the program would, and
 * CentredPosition and SettingsSaveFailure are checked with worked numbers and an unwritable file.
 */
#include "locale/locales.h"
#include "settings/settings_steps.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace mendora;

namespace {

// A program folder with or without the shipped translation file.
QString programFolder(const ScratchSettings& scratch, bool withLocaleFile)
{
    // The Locale subfolder is made in every case, so a case without the file differs from the
    // others only by the missing settings.xml.
    const QString folder = scratch.folder() + QStringLiteral("/program");
    QDir().mkpath(folder + QStringLiteral("/Locale"));
    if (withLocaleFile)
        QFile::copy(QStringLiteral(MENDORA_LOCALE_FILE),
                    folder + QStringLiteral("/Locale/settings.xml"));
    return folder;
}

} // namespace

TEST(StartupSettings, TheStoredLanguageIsTakenBeforeAnyWindowExists)
{
    struct Case
    {
        const char* name;
        QString storedLCID;
        bool localeFile;
        std::int32_t language;
        qsizetype offered;
    };
    // A missing or non-numeric LCID falls back to 1058 with three languages offered. A number is
    // taken as stored even when no translation file exists, though then no language is offered.
    const Case cases[] = {
        {"the install wizard chose English", QStringLiteral("1033"), true, 1033, 3},
        {"nothing stored", QString(), true, 1058, 3},
        {"not a number", QStringLiteral("abc"), true, 1058, 3},
        {"no translation file", QStringLiteral("1049"), false, 1049, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchSettings scratch;
        auto store = scratch.open();
        // A null storedLCID means the key is never written at all, which is not the same as an
        // empty text.
        if (!c.storedLCID.isNull())
            store->writeText(QStringLiteral("User"), QStringLiteral("LCID"), c.storedLCID);
        TLocales locales;
        TApplicationSettings settings;
        LoadLanguageSetting(*store, locales, settings, programFolder(scratch, c.localeFile));
        EXPECT_EQ(settings.LCID, c.language);
        EXPECT_EQ(locales.CurrentLanguage(), c.language);
        EXPECT_EQ(locales.Languages().count(), c.offered);
    }
}

TEST(StartupSettings, LoadSettingsTranslatesAndFillsTheWindowsInOrder)
{
    ScratchSettings scratch;
    auto store = scratch.open();
    store->writeText(QStringLiteral("User"), QStringLiteral("LCID"), QStringLiteral("1033"));
    store->writeText(QStringLiteral("User"), QStringLiteral("Logout"), QStringLiteral("1"));
    store->writeText(QStringLiteral("User"), QStringLiteral("LogoutTimeIndex"),
                     QStringLiteral("2"));
    store->writeText(QStringLiteral("User"), QStringLiteral("Login"), QStringLiteral("admin"));
    store->writeText(QStringLiteral("User"), QStringLiteral("TermTimeLeftViewMode"),
                     QStringLiteral("1"));

    TLocales locales;
    TApplicationSettings settings;
    LoadLanguageSetting(*store, locales, settings, programFolder(scratch, true));
    // Moves the current language away from the stored 1033, so the later check of 1033 only passes
    // if LoadSettings switches it back itself.
    locales.SetLanguageQuiet(1058);
    QString status = QStringLiteral("З'єднання відсутнє");
    // Registers a control without an object whose text is read and written through status. A
    // language change is expected to rewrite status, and the recorded step text shows whether that
    // happened before the main window was placed.
    locales.RegisterControl(
        nullptr, [&status](QObject*) { return status; },
        [&status](QObject*, const QString& text) { status = text; });

    // Each hook call appends its name to steps, so comparing the list proves the order of the
    // calls.
    QStringList steps;
    TLoginSettings shown;
    QRect centredIn;
    TSettingsWindowHooks windows;
    windows.workArea = [&] {
        steps << QStringLiteral("work area");
        return QRect(0, 0, 1280, 994);
    };
    windows.restoreMainFormPosition = [&](const SettingsStore&) {
        steps << QStringLiteral("main window at ") + status;
    };
    windows.showLoginSettings = [&](const TLoginSettings& login) {
        steps << QStringLiteral("login boxes");
        shown = login;
    };
    windows.centreLoginWindow = [&](const QRect& area) {
        steps << QStringLiteral("centre");
        centredIn = area;
    };
    windows.startConnectionAttempt = [&] { steps << QStringLiteral("connect"); };
    LoadSettings(*store, locales, settings, windows);

    // The main window is placed only after the status text has become the English "No connection",
    // so translation must come before the first window hook.
    EXPECT_EQ(steps, QStringList({QStringLiteral("work area"),
                                  QStringLiteral("main window at No connection"),
                                  QStringLiteral("login boxes"), QStringLiteral("centre"),
                                  QStringLiteral("connect")}));
    EXPECT_EQ(locales.CurrentLanguage(), 1033);
    EXPECT_TRUE(settings.TermTimeLeftViewMode);
    EXPECT_TRUE(shown.Logout);
    EXPECT_EQ(shown.LogoutTimeIndex, 2);
    EXPECT_EQ(shown.Login, QStringLiteral("admin"));
    EXPECT_EQ(centredIn, QRect(0, 0, 1280, 994));
}

TEST(StartupSettings, ALanguageChosenLaterIsSavedEvenWithoutLogin)
{
    ScratchSettings scratch;
    TLocales locales;
    TApplicationSettings settings;
    {
        auto store = scratch.open();
        LoadLanguageSetting(*store, locales, settings, programFolder(scratch, true));
    }
    locales.SetLanguage(1049); // the language menu of the login window
    {
        auto store = scratch.open();
        // SaveSettings runs first with an empty TLoginSettings, as when nobody logged in. The LCID
        // read back must still be 1049, not the value loaded at start.
        ASSERT_TRUE(SaveSettings(*store, settings, locales, TLoginSettings()));
        ASSERT_TRUE(SaveLanguageSetting(*store, locales));
    }
    EXPECT_EQ(scratch.open()->readInteger(QStringLiteral("User"), QStringLiteral("LCID"), 0), 1049);
}

TEST(StartupSettings, CentresTheLoginWindowOnTheWorkAreasFarEdges)
{
    struct Case
    {
        QRect workArea;
        QSize window;
        QPoint expected;
    };
    // Each coordinate is (far edge minus window size) / 2, with far edge = x + width. In the first
    // case (1280 - 400) / 2 = 440 and (1024 - 300) / 2 = 362. In the third, 881 / 2 and 723 / 2
    // give 440 and 361. In the last, -201 / 2 gives -100, not -101.
    const Case cases[] = {
        {QRect(0, 0, 1280, 1024), QSize(400, 300), QPoint(440, 362)},
        // The left and top edges of the work area are not counted.
        {QRect(100, 40, 1180, 984), QSize(400, 300), QPoint(440, 362)},
        {QRect(0, 0, 1281, 1023), QSize(400, 300), QPoint(440, 361)},
        // Division truncates toward zero.
        {QRect(0, 0, 799, 599), QSize(1000, 800), QPoint(-100, -100)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredPosition(c.workArea, c.window), c.expected);
}

// A settings file that cannot be written is said at exit with its path and the reason, in
// the user's language; a written one says nothing.
TEST(ExitSettings, AFailedSaveIsSaidWithThePathAndTheReason)
{
    ScratchSettings scratch;
    TLocales locales;
    {
        auto store = scratch.open();
        ASSERT_TRUE(SaveSettings(*store, TApplicationSettings(), locales, TLoginSettings()));
        // A save that succeeded yields an empty failure text.
        EXPECT_EQ(SettingsSaveFailure(*store, locales), QString());
    }
    // A folder where the file should be cannot be written, not even by root.
    ASSERT_TRUE(QFile::remove(scratch.settingsFile()));
    // With a folder at the file's path the store cannot write, so SaveSettings returns false and
    // the failure text carries the store's own filePath in the %1 place.
    ASSERT_TRUE(QDir().mkpath(scratch.settingsFile()));
    auto store = scratch.open();
    EXPECT_FALSE(SaveSettings(*store, TApplicationSettings(), locales, TLoginSettings()));
    EXPECT_EQ(SettingsSaveFailure(*store, locales),
              QStringLiteral("Не вдалося зберегти налаштування у файл %1: файл недоступний для "
                             "запису")
                  .arg(store->filePath()));
}
