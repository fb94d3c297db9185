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
    // System: the socket its administrator reaches it through.
    QString socket;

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
