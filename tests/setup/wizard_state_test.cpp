/*
 * Tests the wizard's state machine without a window: which language entry starts selected, how
 * captions fall back when a translation lacks an id, how Next, Back and Cancel move between pages,
 * the feature rules and the destination summary. Each WizardState is built from an ini text, a
 * system locale id, a server finder and folder proposals. The file also checks the shipped
 * setup.ini for completeness, the locale-number conversions, the unattended command-line parser
 * and the ini reader.
 */
#include "setup/setup_run.h"
#include "setup/wizard_state.h"
#include "setup/wizard_texts.h"

#include <gtest/gtest.h>

using namespace mendora::setup;

namespace {

// In this list Russian comes second and Ukrainian third, unlike the shipped file. Russian lacks
// the title and 1024 (Cancel), and Ukrainian lacks 1025 (Back), which exercises the fallbacks. The
// quoted Ukrainian name is listed without its quotes.
const char kThreeLanguages[] = R"(
[Languages]
0x0409=English (United States)
0x0419=Русский
0x0422="Українська"
[0x0409]
1101=Next
[0x0419]
1025=Назад
1101=Далее
[0x0422]
1000=Mendora - Майстер встановлення
1024=Скасувати
1101=Далі
1102=Готово
1030=Змінити
1109=Клієнт
1110=Сервер
)";

// The server finder always returns the given FoundServer, which by default reports none found.
WizardState wizardFor(const QByteArray& ini, const QString& system, FoundServer found = {},
                      FolderProposal proposal = {QStringLiteral("/home/u/.local/opt/mendora"),
                                                 QStringLiteral("/home/u/server"), false})
{
    return WizardState(
        IniFile::parse(ini), system, [found] { return found; }, proposal);
}

// Only an exact key match selects an entry. Anything else, an empty system id included, falls back
// to entry 0 with locale 0x0409.
TEST(WizardLanguages, TheSystemLanguageChoosesTheStartingEntryByExactKey)
{
    struct Case
    {
        const char* ini;
        const char* system;
        int selected;
        const char* localeId;
        const char* next;
    };
    // Neither 0x422 nor 0X0422 equals 0x0422 as written, so the misspelt file behaves like an
    // unknown language.
    const QByteArray misspelt = "[Languages]\n0x0409=English\n0x422=Українська (short)\n"
                                "0X0422=Українська (upper X)\n[0x422]\n1101=Далі\n";
    const Case cases[] = {
        {kThreeLanguages, "0x0422", 2, "0x0422", "Далі"},
        {kThreeLanguages, "0x0419", 1, "0x0419", "Далее"},
        {kThreeLanguages, "0x0407", 0, "0x0409", "Next"},
        {kThreeLanguages, "", 0, "0x0409", "Next"},
        // 0x422 and 0X0422 never match the system's 0x0422.
        {misspelt.constData(), "0x0422", 0, "0x0409", "Next"},
        // No Languages section: English only, LocaleID 0x0409.
        {"[0x0422]\n1101=Далі\n", "0x0422", 0, "0x0409", "Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        const WizardState wizard = wizardFor(c.ini, QString::fromLatin1(c.system));
        EXPECT_EQ(wizard.selectedLanguage(), c.selected);
        EXPECT_EQ(wizard.localeId(), QString::fromLatin1(c.localeId));
        EXPECT_EQ(wizard.nextCaption(), QString::fromUtf8(c.next));
    }
    // An empty ini still offers the single English entry.
    EXPECT_EQ(wizardFor("", "0x0409").languageNames(), QStringList{"English (United States)"});
    EXPECT_EQ(wizardFor(kThreeLanguages, "0x0409").languageNames(),
              QStringList({"English (United States)", "Русский", "Українська"}));
}

TEST(WizardLanguages, MissingIdsKeepTheCurrentTexts)
{
    WizardState wizard = wizardFor(kThreeLanguages, "0x0409");
    wizard.applyLanguage(1); // Russian: has Back, lacks Cancel and the title
    EXPECT_EQ(wizard.backCaption(), QStringLiteral("Назад"));
    // Russian lacks 1024, so Cancel keeps its built-in English caption.
    EXPECT_EQ(wizard.cancelCaption(), QStringLiteral("Cancel"));
    EXPECT_EQ(wizard.caption(text_id::Title), QStringLiteral("Mendora - Install Wizard"));
    EXPECT_EQ(wizard.changeCaption(), QStringLiteral("Change"));
    wizard.applyLanguage(2); // Ukrainian lacks 1025: Back stays as it was
    EXPECT_EQ(wizard.backCaption(), QStringLiteral("Назад"));
    EXPECT_EQ(wizard.cancelCaption(), QStringLiteral("Скасувати"));
    EXPECT_EQ(wizard.changeCaption(), QStringLiteral("Змінити"));
    EXPECT_EQ(wizard.caption(text_id::Title), QStringLiteral("Mendora - Майстер встановлення"));
    EXPECT_EQ(wizard.message(message::Finish), QStringLiteral("Готово"));
    // Ukrainian here has no NoFeatures text, so the built-in English message remains.
    EXPECT_EQ(wizard.message(message::NoFeatures),
              QStringLiteral("No program features been selected."));
    EXPECT_EQ(wizard.localeId(), QStringLiteral("0x0422"));
}

// Checks the shipped setup.ini: its Languages order, every caption, button and non-empty built-in
// message in each language, matching placeholders, and English texts equal to the built-in ones.
TEST(WizardLanguages, TheShippedIniHasEveryTextInEveryLanguage)
{
    const IniFile ini = IniFile::load(QStringLiteral(MENDORA_SETUP_INI));
    const QStringList keys = ini.keys(QStringLiteral("Languages"));
    EXPECT_EQ(keys, QStringList({"0x0409", "0x0422", "0x0419"}));
    QList<int> ids = CaptionIds();
    ids << text_id::BackButton << text_id::CancelButton << text_id::ChangeButtons;
    const QStringList messages = BuiltInMessages();
    // Message entry n has the id FirstMessage + n, and empty built-in entries are skipped.
    for (int entry = 0; entry < messages.size(); ++entry)
        if (!messages[entry].isEmpty())
            ids << text_id::FirstMessage + entry;
    for (const QString& key : keys)
        for (int id : ids) {
            const std::optional<QString> text = ini.value(key, QString::number(id));
            EXPECT_TRUE(text && !text->isEmpty()) << key.toStdString() << " lacks " << id;
            // Placeholders survive translation.
            if (id < text_id::FirstMessage || !text)
                continue;
            // A placeholder %1, %2 or %3 appears in the translation exactly when it appears in the
            // built-in message.
            for (const char* mark : {"%1", "%2", "%3"}) {
                EXPECT_EQ(text->contains(QLatin1String(mark)),
                          messages[id - text_id::FirstMessage].contains(QLatin1String(mark)))
                    << key.toStdString() << " " << id;
            }
        }
    // The English section says what the built-in texts say.
    for (int entry = 0; entry < messages.size(); ++entry) {
        if (messages[entry].isEmpty())
            continue;
        // The shipped English text must equal the built-in message.
        EXPECT_EQ(ini.value(QStringLiteral("0x0409"),
                            QString::number(text_id::FirstMessage + entry), QString()),
                  messages[entry]);
    }
}

TEST(WizardPages, NextBackAndCancelMoveThroughThePages)
{
    WizardState wizard = wizardFor(kThreeLanguages, "0x0409");
    struct Step
    {
        char button; // n(ext), b(ack)
        int page;
        bool back, next, cancel;
        const char* nextCaption;
    };
    // Each step gives the button pressed, the page reached, and the expected Back, Next and Cancel
    // visibility and Next caption. Page 5 is the installing page, where only Cancel stays visible.
    const Step steps[] = {
        {'n', 1, true, true, true, "Next"},   {'n', 2, true, true, true, "Next"},
        {'b', 1, true, true, true, "Next"},   {'n', 2, true, true, true, "Next"},
        {'n', 3, true, true, true, "Next"},   {'n', 4, true, true, true, "Next"},
        {'n', 5, false, false, true, "Next"},
    };
    EXPECT_FALSE(wizard.backVisible());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        if (step.button == 'n')
            wizard.next();
        else
            wizard.back();
        EXPECT_EQ(wizard.page(), step.page);
        EXPECT_EQ(wizard.backVisible(), step.back);
        EXPECT_EQ(wizard.nextVisible(), step.next);
        EXPECT_EQ(wizard.cancelVisible(), step.cancel);
        EXPECT_EQ(wizard.nextCaption(), QString::fromLatin1(step.nextCaption));
    }
    // An empty failure text ends on the completed page, where Next finishes.
    wizard.installationEnded({});
    EXPECT_EQ(wizard.page(), WizardState::CompletedPage);
    EXPECT_FALSE(wizard.cancelVisible());
    EXPECT_EQ(wizard.nextCaption(), QStringLiteral("Finish"));
    EXPECT_EQ(wizard.next(), WizardState::NextAction::Finish);

    WizardState failing = wizardFor(kThreeLanguages, "0x0409");
    // Four clicks reach the ready page, and the fifth click asks to run the installation.
    for (int i = 0; i < 4; ++i)
        failing.next();
    EXPECT_EQ(failing.next(), WizardState::NextAction::RunInstallation);
    // A non-empty text ends on the interrupted page and is kept as the failure.
    failing.installationEnded(QStringLiteral("disk full"));
    EXPECT_EQ(failing.page(), WizardState::InterruptedPage);
    EXPECT_FALSE(failing.backVisible());
    EXPECT_FALSE(failing.cancelVisible());
    EXPECT_EQ(failing.nextCaption(), QStringLiteral("Finish"));
    EXPECT_EQ(failing.failure(), QStringLiteral("disk full"));

    WizardState cancelled = wizardFor(kThreeLanguages, "0x0409");
    cancelled.next();
    cancelled.next();
    // Cancelling from the features page jumps to the interrupted page, from which Next only
    // finishes.
    cancelled.cancel();
    EXPECT_EQ(cancelled.page(), WizardState::InterruptedPage);
    EXPECT_FALSE(cancelled.backVisible());
    EXPECT_EQ(cancelled.next(), WizardState::NextAction::Finish);
}

TEST(WizardPages, ReachingTheWelcomePageAppliesTheListSelection)
{
    WizardState wizard = wizardFor(kThreeLanguages, "0x0409");
    // Selecting an entry alone changes nothing. Leaving the language page applies it.
    wizard.selectLanguage(2);
    EXPECT_EQ(wizard.localeId(), QStringLiteral("0x0409"));
    wizard.next();
    EXPECT_EQ(wizard.localeId(), QStringLiteral("0x0422"));
    EXPECT_EQ(wizard.nextCaption(), QStringLiteral("Далі"));
}

TEST(WizardFeatures, NoFeatureWarnsTicksClientAndStays)
{
    WizardState wizard = wizardFor(kThreeLanguages, "0x0409");
    // Three clicks reach the destination page.
    for (int i = 0; i < 3; ++i)
        wizard.next();
    wizard.setClient(false);
    wizard.setServer(false);
    // With no feature ticked, Next re-ticks Client only and stays put. The following Next proceeds
    // to the ready page.
    EXPECT_EQ(wizard.next(), WizardState::NextAction::NoFeatureWarning);
    EXPECT_EQ(wizard.page(), WizardState::DestinationPage);
    EXPECT_TRUE(wizard.client());
    EXPECT_FALSE(wizard.server());
    EXPECT_EQ(wizard.next(), WizardState::NextAction::Moved);
    EXPECT_EQ(wizard.page(), WizardState::ReadyPage);
}

TEST(WizardFeatures, DestinationRowsAndSummaryFollowFeaturesAndTheServerFound)
{
    struct Case
    {
        bool client, server, found;
        bool programRow, serverRow;
        int serverSlot;
        const char* summary;
    };
    // serverSlot is 1 when the program row precedes the server row and 0 when the server row is
    // alone. A found server's row hides, but the summary still shows the found path /usr.
    const Case cases[] = {
        {true, false, false, true, false, 0,
         "\nSetup Type:\n\tClient\n\nDestination Folder:\n\t/home/u/.local/opt/mendora"},
        {true, true, false, true, true, 1,
         "\nSetup Type:\n\tClient, Server\n\nDestination Folder:\n\t/home/u/.local/opt/mendora\n"
         "\t/home/u/server"},
        {false, true, false, false, true, 0,
         "\nSetup Type:\n\tServer\n\nDestination Folder:\n\t/home/u/server"},
        // A server found: its row is hidden, but the summary names its folder.
        {true, true, true, true, false, 1,
         "\nSetup Type:\n\tClient, Server\n\nDestination Folder:\n\t/home/u/.local/opt/mendora\n"
         "\t/usr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        WizardState wizard =
            wizardFor(kThreeLanguages, "0x0409", FoundServer{c.found, QStringLiteral("/usr")});
        wizard.next();
        wizard.next(); // folders proposed on leaving the welcome page
        wizard.setClient(c.client);
        wizard.setServer(c.server);
        wizard.next();
        const DestinationRows rows = wizard.destinationRows();
        EXPECT_EQ(rows.programVisible, c.programRow);
        EXPECT_EQ(rows.serverVisible, c.serverRow);
        // The slot is compared only when the server row is visible.
        if (c.serverRow) {
            EXPECT_EQ(rows.serverSlot, c.serverSlot);
        }
        wizard.next();
        EXPECT_EQ(wizard.summary(), QString::fromUtf8(c.summary));
    }
}

TEST(WizardFeatures, AChosenFolderIsExactlyThePathWithoutATrailingSeparator)
{
    // Repeated separators collapse and a trailing one is dropped, but the root stays "/". Spaces
    // are kept.
    const char* cases[][2] = {{"/srv/shop/", "/srv/shop"},
                              {"/srv/shop", "/srv/shop"},
                              {"/srv//shop///", "/srv/shop"},
                              {"/home/u/My Shop/", "/home/u/My Shop"},
                              {"/", "/"}};
    for (const auto& c : cases)
        EXPECT_EQ(WizardState::chosenFolder(QString::fromUtf8(c[0])), QString::fromUtf8(c[1]));
}

TEST(WizardLocale, KeysNumbersAndCodes)
{
    // LcidOf reads a 0x key with four hex digits: 0x0422 gives 1058 and 0x0409 gives 1033. A
    // shorter key or non-hex digits give 0. LocaleIdOf writes four upper-case hex digits, as in
    // 0x040C.
    EXPECT_EQ(LcidOf(QStringLiteral("0x0422")), 1058);
    EXPECT_EQ(LcidOf(QStringLiteral("0x0409")), 1033);
    EXPECT_EQ(LcidOf(QStringLiteral("0x422")), 0);
    EXPECT_EQ(LcidOf(QStringLiteral("0x04GG")), 0);
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::Ukrainian, QLocale::Ukraine)), QStringLiteral("0x0422"));
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::Russian, QLocale::Russia)), QStringLiteral("0x0419"));
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("0x0409"));
    EXPECT_EQ(LocaleIdOf(QLocale(QLocale::French, QLocale::France)), QStringLiteral("0x040C"));
    EXPECT_EQ(LanguageCodeOf(QStringLiteral("0x0422")), QStringLiteral("uk"));
}

TEST(SetupCommandLine, OptionsAndRefusals)
{
    // Trailing slashes are removed from both folders, and --features server leaves Client off.
    const SetupCommandLine good =
        ParseSetupCommandLine({"setup", "--unattended", "--features", "server", "--program-folder",
                               "/opt/m/", "--server-folder", "/srv/db/", "--language", "0x0422"});
    EXPECT_TRUE(good.error.isEmpty());
    EXPECT_TRUE(good.unattended);
    EXPECT_FALSE(good.client);
    EXPECT_TRUE(good.server);
    EXPECT_EQ(good.programFolder, QStringLiteral("/opt/m"));
    EXPECT_EQ(good.serverFolder, QStringLiteral("/srv/db"));
    EXPECT_EQ(good.language, QStringLiteral("0x0422"));
    // Refusals: an unknown feature, an empty feature list, an option missing its value, and an
    // unknown option.
    for (const QStringList& bad :
         {QStringList{"setup", "--features", "client,desk"},
          QStringList{"setup", "--features", ","}, QStringList{"setup", "--language"},
          QStringList{"setup", "--fast"}})
        EXPECT_FALSE(ParseSetupCommandLine(bad).error.isEmpty()) << bad.join(' ').toStdString();
}

TEST(IniFiles, ReadAsWritten)
{
    // The reader skips the UTF-8 byte order mark and comment lines, accepts CRLF line ends and
    // spaces around the equals sign, and strips surrounding quotes.
    const IniFile ini = IniFile::parse("\xEF\xBB\xBF; comment\n[Languages]\r\n0x0419 = Русский\r\n"
                                       "0x0409=\"English\"\n");
    // Section names match regardless of case.
    EXPECT_EQ(ini.keys(QStringLiteral("LANGUAGES")), QStringList({"0x0419", "0x0409"}));
    EXPECT_EQ(ini.value(QStringLiteral("Languages"), QStringLiteral("0x0409"), {}),
              QStringLiteral("English"));
    EXPECT_EQ(ini.value(QStringLiteral("Languages"), QStringLiteral("0x0419"), {}),
              QStringLiteral("Русский"));
    // A missing section gives no value rather than an empty one.
    EXPECT_FALSE(ini.value(QStringLiteral("Nothing"), QStringLiteral("x")).has_value());
}

} // namespace
