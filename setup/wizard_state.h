#pragma once

#include "setup/ini_file.h"

#include <functional>
#include <map>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace mendora::setup {

// A database server found on this computer, as the wizard shows it.
struct FoundServer
{
    bool installed = false;
    // Where it is installed (its folder, shown in the summary).
    QString folder;
};

// The folders the wizard proposes when nothing is installed yet.
struct FolderProposal
{
    QString program;
    QString server;
    // True when the server comes from the system's package manager: its folder is not chosen.
    bool serverFromPackages = false;
};

// The key a language has in setup.ini ("0x" and four upper-case hexadecimal digits) for a
// system locale; empty for a language the wizard does not know.
QString LocaleIdOf(const QLocale& locale);
// The language code of a key ("uk" for 0x0422); empty for an unknown one.
QString LanguageCodeOf(const QString& localeId);
// The program's language number for a key: its last four characters read as hexadecimal
// when it is exactly six characters long, otherwise 0 (0x0422 gives 1058).
int LcidOf(const QString& localeId);

// Which rows the destination page shows, and where: slot 0 is the upper position, 1 the lower.
struct DestinationRows
{
    bool programVisible = false;
    bool serverVisible = false;
    int programSlot = 0;
    int serverSlot = 0;
};

// The install wizard without its window: the pages, the texts of the chosen language, the
// features and folders, and what each button does.
class WizardState
{
public:
    enum Page
    {
        LanguagePage = 0,
        WelcomePage,
        FeaturesPage,
        DestinationPage,
        ReadyPage,
        InstallingPage,
        CompletedPage,
        InterruptedPage
    };
    enum class NextAction
    {
        Moved,            // another page is shown
        NoFeatureWarning, // the warning was due and "Client" is ticked; the page stays
        RunInstallation,  // the installing page is shown: run the installation now
        Finish            // close the wizard (after launching Templaro when asked)
    };

    // `systemLocaleId` is the operating system's language as a key (LocaleIdOf); `detect`
    // finds an installed server when the wizard proposes folders.
    WizardState(IniFile ini, const QString& systemLocaleId, std::function<FoundServer()> detect,
                FolderProposal proposal);

    int page() const { return m_page; }

    // The display names of the languages (only "English (United States)" without any).
    QStringList languageNames() const;
    int selectedLanguage() const { return m_selected; }
    // The selection in the language list (applied when the welcome page is reached).
    void selectLanguage(int index);
    // Applies the language at `index` and records its key as the LocaleID.
    void applyLanguage(int index);
    QString localeId() const { return m_localeId; }

    // The current caption of a label, tick box or button ID (1000-1032).
    QString caption(int id) const;
    QString message(int entry) const { return m_messages.value(entry); }
    const QStringList& messages() const { return m_messages; }
    QString backCaption() const { return m_back; }
    QString cancelCaption() const { return m_cancel; }
    QString changeCaption() const { return m_change; }
    QString nextCaption() const;
    bool backVisible() const;
    bool nextVisible() const;
    bool cancelVisible() const;

    bool client() const { return m_client; }
    bool server() const { return m_server; }
    void setClient(bool ticked) { m_client = ticked; }
    void setServer(bool ticked) { m_server = ticked; }
    bool launchTemplaro() const { return m_launchTemplaro; }
    void setLaunchTemplaro(bool ticked) { m_launchTemplaro = ticked; }

    // Server: a database for several desks, with the desks' network (a host pattern).
    bool sharedServer() const { return m_sharedServer; }
    void setSharedServer(bool ticked) { m_sharedServer = ticked; }
    QString deskNetwork() const { return m_deskNetwork; }
    void setDeskNetwork(const QString& network) { m_deskNetwork = network.trimmed(); }
    // Client only: the shop's server ("host" or "host:port") and its certificate authority.
    QString shopServer() const { return m_shopServer; }
    void setShopServer(const QString& address) { m_shopServer = address.trimmed(); }
    QString shopServerCa() const { return m_shopServerCa; }
    void setShopServerCa(const QString& file) { m_shopServerCa = file; }

    QString programFolder() const { return m_programFolder; }
    QString serverFolder() const { return m_serverFolder; }
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    void setServerFolder(const QString& folder) { m_serverFolder = folder; }
    // A folder chosen with "Change": exactly the chosen path, without a trailing separator.
    static QString chosenFolder(const QString& path);
    const FoundServer& foundServer() const { return m_found; }
    DestinationRows destinationRows() const;

    NextAction next();
    void back();
    // After the user confirmed the Cancel question.
    void cancel();
    // The installation ended: the completed page, or with a reason the interrupted page.
    void installationEnded(const QString& failure);
    QString failure() const { return m_failure; }

    // The summary of the ready page.
    QString summary() const;
    // The program to launch on Finish: Templaro in the program folder when it is ticked and
    // exists; empty otherwise.
    QString templaroToLaunch() const;

    const IniFile& ini() const { return m_ini; }

private:
    IniFile m_ini;
    QStringList m_keys;
    std::function<FoundServer()> m_detect;
    FolderProposal m_proposal;
    FoundServer m_found;
    int m_page = LanguagePage;
    int m_selected = 0;
    QString m_localeId = QStringLiteral("0x0409");
    std::map<int, QString> m_captions;
    QStringList m_messages;
    QString m_back;
    QString m_cancel;
    QString m_change;
    bool m_client = true;
    bool m_server = false;
    bool m_launchTemplaro = true;
    bool m_sharedServer = false;
    QString m_deskNetwork;
    QString m_shopServer;
    QString m_shopServerCa;
    QString m_programFolder;
    QString m_serverFolder;
    QString m_failure;
};

} // namespace mendora::setup
