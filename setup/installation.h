#pragma once

#include "settings/server_discovery.h"
#include "setup/wizard_state.h"

#include <functional>
#include <QMap>
#include <QString>
#include <QStringList>

namespace mendora::setup {

// A database server on this computer: a system one (with its service) or a private instance.
struct ServerInstallation
{
    enum Kind
    {
        None,
        System,
        Private
    };
    Kind kind = None;
    // System: the parent of the folder holding the server program (/usr); private: the
    // instance folder.
    QString folder;
    // System: the socket its administrator reaches it through, the folder of option files
    // that its option files include last, and the group it runs as (it reads its TLS key).
    QString socket;
    QString optionFolder;
    QString serverGroup;

    bool installed() const { return kind != None; }
};

// Looks for a private instance in `privateInstance` first (a wizard run again over an
// installation finds its own), then for a system server: a server program with a service unit.
ServerInstallation DetectServer(const ServerLocations& where);

// Where the installation puts what is not in the chosen folders.
struct InstallationPlaces
{
    // The program's settings store (language, connection, private server folder).
    QString settingsFile;
    // The key that protects the passwords stored by the program.
    QString secretKeyFile;
    // The applications menu's folder of .desktop files, and the desktop (empty: none).
    QString applicationsFolder;
    QString desktopFolder;
    // Whether a missing server comes from the system's package manager (run as root) rather
    // than as a private instance in the server folder.
    bool serverFromPackages = false;
    // Where a system server's service and option files are looked for.
    ServerLocations serverLocations;
    // As root: the computer's shared settings file, read by the program of every user beneath
    // the user's own (language and connection), and the group whose members may read it.
    QString sharedSettingsFile;
    QString sharedSettingsGroup;
    // As root: where the certificates of a server for several desks are kept, and where Avahi
    // reads the services it announces (empty: none).
    QString certificateFolder;
    QString announcementFolder;
    // Restarts the system server after its options changed; returns the reason of a failure.
    std::function<QString()> restartServer;

    // This computer's places for the user running the wizard.
    static InstallationPlaces forThisUser();
};

struct InstallationInputs
{
    bool client = true;
    bool server = false;
    QString programFolder;
    QString serverFolder;
    QString localeId;
    // The wizard's message table in the chosen language.
    QStringList messages;
    // The descriptions of the program's shortcut in each language the wizard knows, by
    // language code ("uk"), for the translated entries of the .desktop files.
    QMap<QString, QString> descriptions;
    // The folder "Source" of the installation medium.
    QString sourceFolder;
    QString programVersion;
    InstallationPlaces places;
    // Server: a database for several desks. The server listens on `serverAddress` (the
    // computer's address when empty) with TLS required, and the program's account is made
    // for the desks' network `deskNetwork` too (proposed from the address when empty).
    bool sharedServer = false;
    QString deskNetwork;
    // Client only: the shop's server ("host" or "host:port"), the authority of its
    // certificate (the medium's mendora-ca.pem when empty) and the account's password (empty:
    // typed at the first connection).
    QString serverAddress;
    QString serverCaFile;
    QString serverPassword;
    // Gives an existing program account of the system server a new password (the desks that
    // use the old one must be set up again). Without it an existing account is kept.
    bool resetServerAccount = false;
};

// Runs the installation, step by step; every step's outcome is examined, and the first that
// fails ends it with its reason in the chosen language (empty: everything succeeded).
// `status` receives the status texts as the steps begin.
QString RunInstallation(const InstallationInputs& inputs,
                        const std::function<void(const QString&)>& status);

// The text of a .desktop file: an application with its name, command, working folder,
// description (with translations by language code) and icon.
QString DesktopEntryText(const QString& name, const QString& program, const QString& folder,
                         const QString& description, const QMap<QString, QString>& translations,
                         const QString& icon);

// Sets `key` of `section` in an ini file, keeping everything else of it (created when missing).
bool WriteIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value);

} // namespace mendora::setup
