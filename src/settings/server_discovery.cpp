/*
 * Finds the local database servers' data folders, and the servicecenter databases in them, by
 * reading systemd service units, option files in the MySQL/MariaDB format, and the output of the
 * server's own programs. ServiceOptionFiles picks the option files: one named with
 * --defaults-file= on a unit's ExecStart line, otherwise the usual ones. ServerOption walks those
 * files through readOptionFiles, which follows !include and !includedir, and keeps the last
 * matching value found in the server's groups. TMySQLConfig::Load records one DataDir per server
 * it finds, and LocalServiceCenterDatabases lists the matching folders in each. Results from
 * running the server programs are computed once and kept in function-local statics for the life of
 * the process.
 */
#include "settings/server_discovery.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace mendora {

namespace {

// Load stores each data folder under this name and LocalServiceCenterDatabases reads it back
// through Values, which ignores case.
const QString kDataDir = QStringLiteral("DataDir");

// Option names treat "-" and "_" alike; a "loose-" prefix only says that an unknown option
// is no error.
QString optionName(QString name)
{
    // Example: " Loose-Data-Dir " becomes "loose-data-dir", then "loose_data_dir", then
    // "data_dir"; the prefix is only found after lower-casing and replacing "-".
    name = name.trimmed().toLower().replace(u'-', u'_');
    if (name.startsWith(QStringLiteral("loose_")))
        name.remove(0, 6);
    return name;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    // A value wrapped in a matching pair of quotes loses them and is kept whole, so " #" inside
    // the quotes stays: "\"/srv/my db\"" gives "/srv/my db". A lone quote falls through to the
    // comment rule.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    // An unquoted value ends at a comment.
    const qsizetype comment = value.indexOf(QStringLiteral(" #"));
    // Only " #" starts a comment, so "/var/lib/mysql # old" gives "/var/lib/mysql", while
    // "/data#1" is kept whole.
    return comment >= 0 ? value.left(comment).trimmed() : value;
}

// The groups the server reads: its own names, and those names with its version
// ([mariadb-10.11], [mysqld-10.11]).
bool isServerGroup(const QString& group, const QString& version)
{
    static const QStringList groups = {QStringLiteral("mysqld"), QStringLiteral("mariadbd"),
                                       QStringLiteral("server"), QStringLiteral("mariadb"),
                                       QStringLiteral("client-server")};
    // The group is lower-cased before the comparison, so [MySQLd] matches as well.
    const QString name = group.toLower();
    if (groups.contains(name))
        return true;
    // With version "10.11", [mariadb-10.11] matches. An empty version turns the versioned names
    // off, so a bare [mysqld-] is never accepted.
    for (const char* versioned : {"mysqld-", "mariadbd-", "mariadb-"})
        if (!version.isEmpty() && name == QLatin1String(versioned) + version)
            return true;
    return false;
}

// Runs a program of the server's package and returns its standard output (empty when it
// cannot run).
QString outputOf(const QString& name, const QStringList& arguments)
{
    // Only these four folders are searched, not PATH, so a program installed anywhere else is
    // treated as absent and yields empty output.
    const QString program = QStandardPaths::findExecutable(
        name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
               QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")});
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    // Waits at most 20 seconds. A program that fails to start or runs longer gives an empty
    // string, just as a missing one does, and anything written to standard error is ignored.
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Visits each option file with the files it includes, in the server's order.
void readOptionFiles(const QString& path, int depth,
                     const std::function<void(const QString& group, const QString& line)>& line,
                     const std::function<void(const QString& folder)>& includedFolder = {})
{
    // The top file is depth 0, so at most nine levels of files are read; this also stops a file
    // that includes itself from recursing without end.
    if (depth > 8)
        return;
    QFile file(path);
    // A missing or unreadable file adds nothing and reports nothing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Each file starts with an empty group, which isServerGroup rejects. An included file
    // therefore does not inherit the includer's group, and after it returns the includer's group
    // carries on.
    QString group;
    while (!file.atEnd()) {
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(u'#') || text.startsWith(u';'))
            continue;
        // This is tested before "!include" because that is a prefix of "!includedir" (11
        // characters). The callback hears of the folder before any of its *.cnf files, which are
        // read in name order.
        if (text.startsWith(QStringLiteral("!includedir"))) {
            const QString folderPath = text.mid(11).trimmed();
            if (includedFolder)
                includedFolder(folderPath);
            const QDir folder(folderPath);
            for (const QString& name :
                 folder.entryList({QStringLiteral("*.cnf")}, QDir::Files, QDir::Name))
                readOptionFiles(folder.filePath(name), depth + 1, line, includedFolder);
            continue;
        }
        if (text.startsWith(QStringLiteral("!include"))) {
            readOptionFiles(text.mid(8).trimmed(), depth + 1, line, includedFolder);
            continue;
        }
        // A bracketed line sets the group for the following lines of this file only.
        if (text.startsWith(u'[') && text.endsWith(u']')) {
            group = text.mid(1, text.size() - 2).trimmed();
            continue;
        }
        // Every other line goes to the callback with the current group, including lines without
        // "=", such as bare flags.
        line(group, text);
    }
}

// Reads one option file, following !include and !includedir; the last value wins, as it
// does for the server.
void readOption(const QString& path, const QString& key, const QString& version, QString& value)
{
    // Lines without "=" and lines outside the server's groups are skipped. Each later match
    // overwrites value, so the last one read wins across includes, and value is left untouched
    // when nothing matches, which lets ServerOption carry a result from one file to the next.
    readOptionFiles(path, 0, [&](const QString& group, const QString& line) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !isServerGroup(group, version))
            return;
        // Example: in [mysqld], "loose-datadir = /srv/db # moved" matches the key "datadir" and
        // sets value to "/srv/db".
        if (optionName(line.left(equals)) == key)
            value = unquoted(line.mid(equals + 1));
    });
}

QString normalisedFolder(const QString& folder)
{
    // An empty folder is returned empty without calling cleanPath. Otherwise the trailing slash is
    // dropped, so "/var/lib/mysql/" becomes "/var/lib/mysql".
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace

ServerLocations ServerLocations::system(const QString& privateInstance)
{
    // Nine unit paths, with the folders in the outer loop and the three unit names in the inner
    // one. MySQLServiceExists and ServiceOptionFiles walk them in this order.
    ServerLocations where;
    for (const char* folder :
         {"/etc/systemd/system", "/lib/systemd/system", "/usr/lib/systemd/system"})
        for (const char* unit : {"mariadb.service", "mysql.service", "mysqld.service"})
            where.serviceUnits << QString::fromLatin1(folder) + u'/' + QString::fromLatin1(unit);
    where.optionFiles = {QStringLiteral("/etc/my.cnf"), QStringLiteral("/etc/mysql/my.cnf")};
    where.privateInstance = privateInstance;
    return where;
}

QString DefaultsFileOf(const QString& commandLine)
{
    // Group 1 captures a double-quoted path and group 2 a run of non-space characters. Example:
    // --defaults-file="/etc/my db.cnf" gives "/etc/my db.cnf", and --defaults-file=/etc/a.cnf
    // gives "/etc/a.cnf".
    static const QRegularExpression marker(
        QStringLiteral("--defaults-file=(?:\"([^\"]*)\"?|(\\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = marker.match(commandLine);
    if (!match.hasMatch())
        return {};
    // Group 1 is null, not merely empty, when the unquoted form matched, so --defaults-file=""
    // gives an empty string rather than falling through to group 2.
    return match.captured(1).isNull() ? match.captured(2) : match.captured(1);
}

QString InstalledServerVersion()
{
    // Worked out once per process; later calls return the cached value even if the installed
    // server changes meanwhile.
    static const QString version = [] {
        QString output = outputOf(QStringLiteral("mariadbd"), {QStringLiteral("--version")});
        if (output.isEmpty())
            output = outputOf(QStringLiteral("mysqld"), {QStringLiteral("--version")});
        // Takes major.minor from "Ver 10.11.6-MariaDB" and similar text, giving "10.11". Output
        // without this text gives an empty version, which turns off the versioned groups.
        static const QRegularExpression number(QStringLiteral("Ver\\s+(\\d+\\.\\d+)"));
        return number.match(output).captured(1);
    }();
    return version;
}

QString ServerOption(const QStringList& optionFiles, const QString& name, const QString& version)
{
    QString value;
    // Files are read in the order given, so a value in a later file overrides an earlier one.
    for (const QString& path : optionFiles)
        readOption(path, optionName(name), version, value);
    return value;
}

QString ServerOption(const QStringList& optionFiles, const QString& name)
{
    // The first call runs the version probe, which may start mariadbd or mysqld.
    return ServerOption(optionFiles, name, InstalledServerVersion());
}

QStringList IncludedOptionFolders(const QStringList& optionFiles)
{
    QStringList folders;
    // The line callback ignores every line; only !includedir folders are collected, once each, in
    // the order first seen across all files. Paths are compared as written, so two spellings of
    // one folder both appear.
    for (const QString& path : optionFiles)
        readOptionFiles(
            path, 0, [](const QString&, const QString&) {},
            [&folders](const QString& folder) {
                if (!folders.contains(folder))
                    folders << folder;
            });
    return folders;
}

QString CompiledInDataDir()
{
    // Computed once per process. It tries the server's own variable listing first, then
    // my_print_defaults --mysqld, then falls back to /var/lib/mysql.
    static const QString folder = [] {
        // "datadir    /var/lib/mysql/" among the variables the server prints.
        const QString help = outputOf(QStringLiteral("mariadbd"),
                                      {QStringLiteral("--verbose"), QStringLiteral("--help")});
        // Anchored to each line of the output, and it only accepts an absolute path.
        static const QRegularExpression variable(QStringLiteral("^datadir\\s+(/\\S*)\\s*$"),
                                                 QRegularExpression::MultilineOption);
        QString found = variable.match(help).captured(1);
        if (found.isEmpty()) {
            static const QRegularExpression option(QStringLiteral("^--datadir=(\\S+)\\s*$"),
                                                   QRegularExpression::MultilineOption);
            found = option
                        .match(outputOf(QStringLiteral("my_print_defaults"),
                                        {QStringLiteral("--mysqld")}))
                        .captured(1);
        }
        return found.isEmpty() ? QStringLiteral("/var/lib/mysql") : QDir::cleanPath(found);
    }();
    return folder;
}

QString DataDirOfOptionFile(const QString& path)
{
    // Looks only at this file and its includes, using the installed server's version for the
    // versioned groups.
    return normalisedFolder(ServerOption({path}, QStringLiteral("datadir")));
}

bool MySQLServiceExists(const ServerLocations& where)
{
    for (const QString& unit : where.serviceUnits) {
        QFile file(unit);
        // A unit counts only if it opens for reading; the first such unit ends the search.
        if (file.open(QIODevice::ReadOnly))
            return true;
    }
    return false;
}

QStringList ServiceOptionFiles(const ServerLocations& where)
{
    // An option file named on a service's command line replaces the usual ones.
    QStringList optionFiles;
    for (const QString& unit : where.serviceUnits) {
        QFile file(unit);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // Only lines starting with ExecStart= (after trimming) are scanned. Each distinct
            // named file is kept in unit order; a unit without --defaults-file adds nothing.
            if (line.startsWith(QStringLiteral("ExecStart="))) {
                const QString named = DefaultsFileOf(line);
                if (!named.isEmpty() && !optionFiles.contains(named))
                    optionFiles << named;
            }
        }
    }
    // When no unit names a file, or no unit can be read, the usual option files from
    // ServerLocations are used.
    return optionFiles.isEmpty() ? where.optionFiles : optionFiles;
}

void TMySQLConfig::Load(const ServerLocations& where)
{
    // Clearing first keeps repeated loads from piling up entries. The system server's DataDir is
    // added before the private instance's, and the same folder can appear twice.
    Clear();
    // Without a readable service unit, no option file is consulted and no compiled-in folder is
    // added.
    if (MySQLServiceExists(where)) {
        const QStringList optionFiles = ServiceOptionFiles(where);
        QString dataDir = ServerOption(optionFiles, QStringLiteral("datadir"));
        // No option file names it: the folder the server was built with.
        if (dataDir.isEmpty())
            dataDir = CompiledInDataDir();
        Add(kDataDir, normalisedFolder(dataDir));
    }
    if (!where.privateInstance.isEmpty()) {
        // The private instance's data folder counts only if it exists as a directory; no option
        // files are read for it.
        const QString data = QDir(where.privateInstance).filePath(QStringLiteral("data"));
        if (QFileInfo(data).isDir())
            Add(kDataDir, normalisedFolder(data));
    }
}

const TMySQLServerParam* TMySQLConfig::Find(const QString& name) const
{
    // A linear search where the first match wins, so with two DataDir entries Find returns the
    // system server's.
    for (const TMySQLServerParam& param : m_params)
        if (param.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    return nullptr;
}

void TMySQLConfig::Add(const QString& name, const QString& value)
{
    // Appends without looking for an existing name, so a name can repeat; Values returns all such
    // entries and Find only the first.
    m_params.append({name, value});
}

void TMySQLConfig::Clear()
{
    m_params.clear();
}

QStringList TMySQLConfig::Values(const QString& name) const
{
    QStringList values;
    for (const TMySQLServerParam& param : m_params)
        if (param.Name.compare(name, Qt::CaseInsensitive) == 0)
            values << param.Value;
    return values;
}

QStringList DatabaseFolders(const QString& dataDir)
{
    // A QDir made from an empty path refers to the working directory, so an empty path returns
    // nothing instead of listing it.
    if (dataDir.isEmpty())
        return {};
    static const QString prefix = QStringLiteral("servicecenter");
    // Hidden folders are included. The test compares the first 13 characters without regard to
    // case, so "ServiceCenter_main" matches and "service" does not. Only names are returned, not
    // full paths.
    QStringList folders;
    // Unsorted: the order the file system gives.
    for (const QFileInfo& entry : QDir(dataDir).entryInfoList(
             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted))
        if (entry.isDir() &&
            entry.fileName().left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
            folders << entry.fileName();
    return folders;
}

QStringList LocalServiceCenterDatabases(const ServerLocations& where)
{
    TMySQLConfig config;
    config.Load(where);
    QStringList names;
    QSet<QString> seen;
    // Names follow data-folder order, then file-system order, and a name already seen is skipped.
    // The set compares with case, so "ServiceCenter" and "servicecenter" are both kept.
    for (const QString& dataDir : config.Values(kDataDir))
        for (const QString& name : DatabaseFolders(dataDir))
            if (!seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
    return names;
}

} // namespace mendora
