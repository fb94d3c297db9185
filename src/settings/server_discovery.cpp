#include "settings/server_discovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace mendora {

namespace {

const QString kDataDir = QStringLiteral("DataDir");

// Option names treat "-" and "_" alike.
QString optionName(QString name)
{
    return name.trimmed().toLower().replace(u'-', u'_');
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    // An unquoted value ends at a comment.
    const qsizetype comment = value.indexOf(QStringLiteral(" #"));
    return comment >= 0 ? value.left(comment).trimmed() : value;
}

bool isServerGroup(const QString& group)
{
    static const QStringList groups = {QStringLiteral("mysqld"), QStringLiteral("mariadbd"),
                                       QStringLiteral("server"), QStringLiteral("mariadb"),
                                       QStringLiteral("client-server")};
    return groups.contains(group.toLower());
}

// Reads one option file, following !include and !includedir; the last datadir wins, as it
// does for the server.
void readOption(const QString& path, const QString& key, QString& dataDir, int depth)
{
    if (depth > 8)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(QStringLiteral("!includedir"))) {
            const QDir folder(line.mid(11).trimmed());
            for (const QString& name :
                 folder.entryList({QStringLiteral("*.cnf")}, QDir::Files, QDir::Name))
                readOption(folder.filePath(name), key, dataDir, depth + 1);
            continue;
        }
        if (line.startsWith(QStringLiteral("!include"))) {
            readOption(line.mid(8).trimmed(), key, dataDir, depth + 1);
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !isServerGroup(group))
            continue;
        if (optionName(line.left(equals)) == key)
            dataDir = unquoted(line.mid(equals + 1));
    }
}

QString normalisedFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace

ServerLocations ServerLocations::system(const QString& privateInstance)
{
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
    static const QRegularExpression marker(
        QStringLiteral("--defaults-file=(?:\"([^\"]*)\"?|(\\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = marker.match(commandLine);
    if (!match.hasMatch())
        return {};
    return match.captured(1).isNull() ? match.captured(2) : match.captured(1);
}

QString ServerOption(const QStringList& optionFiles, const QString& name)
{
    QString value;
    for (const QString& path : optionFiles)
        readOption(path, optionName(name), value, 0);
    return value;
}

QString DataDirOfOptionFile(const QString& path)
{
    return normalisedFolder(ServerOption({path}, QStringLiteral("datadir")));
}

bool MySQLServiceExists(const ServerLocations& where)
{
    for (const QString& unit : where.serviceUnits) {
        QFile file(unit);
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
            if (line.startsWith(QStringLiteral("ExecStart="))) {
                const QString named = DefaultsFileOf(line);
                if (!named.isEmpty() && !optionFiles.contains(named))
                    optionFiles << named;
            }
        }
    }
    return optionFiles.isEmpty() ? where.optionFiles : optionFiles;
}

void TMySQLConfig::Load(const ServerLocations& where)
{
    Clear();
    if (MySQLServiceExists(where)) {
        const QStringList optionFiles = ServiceOptionFiles(where);
        const QString dataDir = ServerOption(optionFiles, QStringLiteral("datadir"));
        if (!dataDir.isEmpty())
            Add(kDataDir, normalisedFolder(dataDir));
    }
    if (!where.privateInstance.isEmpty()) {
        const QString data = QDir(where.privateInstance).filePath(QStringLiteral("data"));
        if (QFileInfo(data).isDir())
            Add(kDataDir, normalisedFolder(data));
    }
}

const TMySQLServerParam* TMySQLConfig::Find(const QString& name) const
{
    for (const TMySQLServerParam& param : m_params)
        if (param.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    return nullptr;
}

void TMySQLConfig::Add(const QString& name, const QString& value)
{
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
    if (dataDir.isEmpty())
        return {};
    static const QString prefix = QStringLiteral("servicecenter");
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
    for (const QString& dataDir : config.Values(kDataDir))
        for (const QString& name : DatabaseFolders(dataDir))
            if (!seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
    return names;
}

} // namespace mendora
