#pragma once

#include "setup/installation.h"
#include "setup/wizard_state.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace mendora::setup {

// The folders proposed on this computer: as root the program under /opt and the server from
// the packages; otherwise under the user's home, the server as a private instance.
FolderProposal ProposeFolders(const InstallationPlaces& places);

// Detection as the wizard needs it, for the proposed private instance folder.
FoundServer FindServer(const InstallationPlaces& places, const QString& privateInstance);

// The shortcut descriptions of every language of the ini, by language code.
QMap<QString, QString> ShortcutDescriptions(const IniFile& ini);

// What the installation step gets from the wizard.
InstallationInputs InputsFor(const WizardState& wizard, const QString& sourceFolder,
                             const InstallationPlaces& places);

// setup --unattended --features client,server --program-folder DIR --server-folder DIR
//       --language 0x0422 [--source DIR]
//       [--several-desks [--server-address ADDRESS] [--desk-network PATTERN]]
//       [--reset-server-account]
//       client only: [--server-address HOST[:PORT] [--server-ca FILE]], the account's password
//       from MENDORA_DB_PASSWORD
struct SetupCommandLine
{
    bool unattended = false;
    bool client = true;
    bool server = false;
    QString programFolder;
    QString serverFolder;
    QString language;
    QString source;
    bool sharedServer = false;
    bool resetServerAccount = false;
    QString serverAddress;
    QString deskNetwork;
    QString serverCa;
    // Why the command line was refused; empty when it is fine.
    QString error;
};
SetupCommandLine ParseSetupCommandLine(const QStringList& arguments);

// Installs without a window: the same steps, progress on `out`, the reason of a failure on
// `err`. Returns the exit code (0 installed, 1 failed, 2 a bad command line).
int RunUnattended(const SetupCommandLine& options, const IniFile& ini, const QString& sourceFolder,
                  const InstallationPlaces& places, QTextStream& out, QTextStream& err);

} // namespace mendora::setup
