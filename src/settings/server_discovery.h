#pragma once

#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

namespace mendora {

// One named value of the local server's configuration.
struct TMySQLServerParam
{
    QString Name;
    QString Value;
};

// Where the local server's configuration is looked for. The default is the system's: the
// service units of MariaDB and MySQL (whose command line may name an option file with
// --defaults-file=), the usual option files, and the private instance of this user.
struct ServerLocations
{
    QStringList serviceUnits;
    QStringList optionFiles;
    // The private instance's folder (its data lives in "data" inside); empty for none.
    QString privateInstance;

    static ServerLocations system(const QString& privateInstance);
};

// The configuration of the database servers on this computer, as an ordered list of named
// values. After loading it holds one "DataDir" per data folder found (a system server whose
// option files name none has the folder it was built with).
class TMySQLConfig
{
public:
    // Clears the list and reads the configuration again. Nothing is reported: an option file
    // that cannot be read, or one without a data folder, adds nothing.
    void Load(const ServerLocations& where);
    // The first parameter of that name, without regard to case; null when there is none.
    const TMySQLServerParam* Find(const QString& name) const;
    void Add(const QString& name, const QString& value);
    void Clear();
    // The values of every parameter of that name, in order.
    QStringList Values(const QString& name) const;

private:
    QList<TMySQLServerParam> m_params;
};

// True when a service unit of the server exists and can be read.
bool MySQLServiceExists(const ServerLocations& where);

// The option file a service command line names with --defaults-file= (quoted or not);
// empty when it names none.
QString DefaultsFileOf(const QString& commandLine);

// The option files the installed server reads: the one its service's command line names,
// otherwise the usual ones.
QStringList ServiceOptionFiles(const ServerLocations& where);

// The value the server takes for an option (such as datadir or socket) from these option files
// and the files they include: the last one given in its groups ([mysqld], [mariadbd], [server],
// [mariadb], [client-server]); empty when none gives it.
QString ServerOption(const QStringList& optionFiles, const QString& name);
// The same for a server of that version ("10.11"), which also reads the groups named with it
// ([mariadb-10.11], [mysqld-10.11], [mariadbd-10.11]); options may carry the "loose-" prefix.
QString ServerOption(const QStringList& optionFiles, const QString& name, const QString& version);
// The version of the installed server program ("10.11"), empty when there is none.
QString InstalledServerVersion();
// The data folder the server program was built with, for a server whose option files name
// none: what `mariadbd --verbose --help` or `my_print_defaults` tell, else /var/lib/mysql.
QString CompiledInDataDir();
// The folders the option files include with !includedir, in the order they are read.
QStringList IncludedOptionFolders(const QStringList& optionFiles);

// The data folder an option file (with the files it includes) gives to the server: the key
// datadir of the groups [mysqld], [mariadbd], [server] or [mariadb]; empty when none does.
QString DataDirOfOptionFile(const QString& path);

// The folders in the data folder whose names begin with "servicecenter" without regard to
// case, in the order the file system returns them; plain files and other folders are left out.
QStringList DatabaseFolders(const QString& dataDir);

// What the login window's database picker offers when it is not connected: the
// servicecenter databases of every local data folder found (the private instance's too),
// each name once.
QStringList LocalServiceCenterDatabases(const ServerLocations& where);

} // namespace mendora
