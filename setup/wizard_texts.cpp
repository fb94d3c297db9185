/*
 * Holds the wizard's built-in English texts, with captions of labels, boxes and buttons keyed by
 * text ID and messages kept by index. It also has the one lookup that replaces a text with an
 * ini's translation. WizardState starts from these texts and overlays the chosen language, so an
 * entry the ini lacks still shows in English. Placeholders such as %1 in the messages are left for
 * the code that shows them.
 */
#include "setup/wizard_texts.h"

#include <map>

namespace mendora::setup {

namespace {

// A function-local static, built once on first use; every call returns the same table, and walking
// it yields IDs in ascending order.
const std::map<int, const char*>& captions()
{
    static const std::map<int, const char*> table = {
        {text_id::Title, "Mendora - Install Wizard"},
        {text_id::DestinationHeading, "Destination Folder"},
        {text_id::DestinationHint,
         "Click Next to install to this folder, or click Change to install to a different folder"},
        {text_id::InstallProgramTo, "Install Mendora to:"},
        {text_id::FeaturesHeading, "Program features"},
        {text_id::FeaturesSubheading, "Select program features you want installed"},
        {text_id::FeaturesHint, "Click on a checkbox below to select feature to be installed"},
        {text_id::ReadyHeading, "Ready to Install the Program"},
        {text_id::ReadySubheading, "The wizard is ready to begin installation"},
        {text_id::CurrentSettings, "Current Settings:"},
        {text_id::WelcomeHeading, "Wellcome to the Install Wizard for Mendora"},
        {text_id::WelcomeText,
         "The Install Wizard will install Mendora on your computer. To continue, click Next."},
        {text_id::CompletedHeading, "Install Wizard Completed"},
        {text_id::CompletedText,
         "The Install Wizard has succesfully installed Mendora. Click Finish to Exit the wizard."},
        {text_id::InterruptedHeading, "Install Wizard Completed"},
        {text_id::InterruptedText,
         "The wizard was interrupted before Mendora could be completely  installed."},
        {text_id::InterruptedHint, "Click Finish to exit the wizard."},
        {text_id::InstallingHeading, "Installing Mendora"},
        {text_id::InstallingSubheading, "The program features you selected are being installed."},
        {text_id::InstallingText,
         "Please wait while the Install Wizard installs Mendora. This may take several minutes."},
        {text_id::Status, "Status:"},
        {text_id::LanguageHeading, "Choose Setup Language"},
        {text_id::LanguageText,
         "Select the language for this installation from the choices below."},
        {text_id::CancelButton, "Cancel"},
        {text_id::BackButton, "Back"},
        {text_id::ClientBox, "Client"},
        {text_id::ServerBox, "Server"},
        {text_id::ReadyText, "If you want to review or change any of your installation settings, "
                             "click Back. Click Cancel to exit the wizard."},
        {text_id::LaunchTemplaro, "Launch Templaro"},
        {text_id::InstallServerTo, "Install MySQL Server to:"},
        {text_id::InterruptedReason, "Reason:"},
        {text_id::SelectFolderTitle, "Select a products directory"},
        {text_id::SharedServerBox, "This database serves several desks"},
        {text_id::DeskNetwork, "Desks' network:"},
        {text_id::ShopServer, "The shop's server:"},
    };
    return table;
}

} // namespace

QString BuiltInCaption(int id)
{
    const auto found = captions().find(id);
    // An ID not in the table gives empty text; the stored texts are read as UTF-8.
    return found == captions().end() ? QString() : QString::fromUtf8(found->second);
}

// Cancel and Back are left out because WizardState keeps them in their own fields, so each text
// has one home; the rest come in ascending ID order.
QList<int> CaptionIds()
{
    QList<int> ids;
    for (const auto& [id, text] : captions())
        if (id != text_id::CancelButton && id != text_id::BackButton)
            ids << id;
    return ids;
}

QStringList BuiltInMessages()
{
    // The list has message::Count entries and is filled by index, so an index without a line below
    // stays empty.
    QStringList messages(message::Count);
    messages[message::CancelQuestion] =
        QStringLiteral("Are you sure you want to cancel Mendora installation?");
    messages[message::Next] = QStringLiteral("Next");
    messages[message::Finish] = QStringLiteral("Finish");
    messages[message::NoFeatures] = QStringLiteral("No program features been selected.");
    messages[message::SetupType] = QStringLiteral("Setup Type:");
    messages[message::Client] = QStringLiteral("Client");
    messages[message::Server] = QStringLiteral("Server");
    messages[message::DestinationFolder] = QStringLiteral("Destination Folder:");
    messages[message::CreatingShortcuts] = QStringLiteral("Creating shorcuts");
    messages[message::ShortcutDescription] = QStringLiteral("Database for mobilephones repair");
    messages[message::TemplaroDescription] = QStringLiteral("Document templates editor");
    messages[message::Change] = QStringLiteral("Change");
    messages[message::InstallingServer] = QStringLiteral("Installing MySQL Server");
    messages[message::CopyingDataTables] = QStringLiteral("Copying data tables");
    messages[message::CopyingProgram] = QStringLiteral("Copying program files");
    messages[message::MissingFromMedium] =
        QStringLiteral("The installation medium lacks %1. Copy the whole medium and try again.");
    // Three placeholders: what is copied, where it goes, and the reason.
    messages[message::CannotCopy] = QStringLiteral("Cannot copy %1 to %2: %3");
    messages[message::CannotWrite] = QStringLiteral("Cannot write %1: %2");
    messages[message::CannotInstallServer] =
        QStringLiteral("The database server could not be installed: %1");
    messages[message::CannotStartServer] =
        QStringLiteral("The database server could not be started: %1");
    messages[message::CannotCreateDatabase] =
        QStringLiteral("The database could not be created: %1");
    messages[message::ServerNotReachable] =
        QStringLiteral("The database server installed on this computer does not answer as its "
                       "administrator: %1");
    messages[message::AccountPasswordUnknown] =
        QStringLiteral("The server already has the account %1, and it does not log in with the "
                       "password stored on this computer. It was kept as it is. To give it a new "
                       "password, run the wizard again with --reset-server-account (desks that "
                       "use the old one must then be set up again).");
    messages[message::UsingPrivateServer] =
        QStringLiteral("The system's database server is administered by root: Mendora uses a "
                       "private server of its own in %1");
    messages[message::MakingCertificate] = QStringLiteral("Making the server's certificate");
    messages[message::SharedNeedsRoot] =
        QStringLiteral("A database for several desks is set up on the system's database server: "
                       "run the wizard as root.");
    // Two placeholders: the address desks connect to and the file holding the password.
    messages[message::DesksConnect] =
        QStringLiteral("Desks connect to %1 as mendora; the password is in %2 (readable by root "
                       "and the group mendora), the certificate authority is mendora-ca.pem "
                       "beside the wizard.");
    messages[message::BadDeskNetwork] = QStringLiteral("Not a server address or network: %1");
    return messages;
}

// The ini key is the decimal ID in the language's section: caption 1000 in language 0x0422 is read
// from key 1000 of section 0x0422, with the fallback passed on for IniFile to return.
QString LookUpText(const IniFile& ini, const QString& section, int id, const QString& fallback)
{
    return ini.value(section, QString::number(id), fallback);
}

} // namespace mendora::setup
