#include "dump_tools.h"

#include "backup/backup_messages.h"
#include "backup_file.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace mendora {

namespace {

// A value of an option file, quoted so that spaces, quotes and backslashes survive.
QByteArray optionValue(const QString& value)
{
    QByteArray text = value.toUtf8();
    text.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + text + '"';
}

QString findProgram(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace

DumpTools::DumpTools(const ConnectionParams& params)
    : m_optionFile(std::make_unique<QTemporaryFile>())
{
    // QTemporaryFile creates its file readable and writable by the owner only.
    if (!m_optionFile->open())
        throw BackupError(
            BackupText(backup_messages::OptionFileNotCreated).arg(m_optionFile->errorString()));
    m_optionFile->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray text = "[client]\n";
    if (!params.socket.isEmpty())
        text += "socket=" + optionValue(params.socket) + '\n';
    else {
        text += "host=" + optionValue(params.host) + '\n';
        text += "port=" + QByteArray::number(params.port) + '\n';
        // "localhost" would otherwise mean the default socket, not the named port.
        text += "protocol=TCP\n";
        // A server of the shop's network is reached encrypted and verified, as the program does.
        if (!params.tlsCaFile.isEmpty())
            text += "ssl-ca=" + optionValue(params.tlsCaFile) + "\nssl-verify-server-cert\n";
    }
    if (!params.user.isEmpty())
        text += "user=" + optionValue(params.user) + '\n';
    text += "password=" + optionValue(params.password) + '\n';
    if (m_optionFile->write(text) != text.size() || !m_optionFile->flush())
        throw BackupError(
            BackupText(backup_messages::OptionFileNotWritten).arg(m_optionFile->errorString()));
}

DumpTools::~DumpTools() = default;

QString DumpTools::dumpProgram()
{
    return findProgram({"mariadb-dump", "mysqldump"});
}

QString DumpTools::clientProgram()
{
    return findProgram({"mariadb", "mysql"});
}

QStringList DumpTools::connectionArguments() const
{
    // The only option file read: the user's own ~/.my.cnf would otherwise be read after it and
    // could point the program at another server.
    return {QStringLiteral("--defaults-file=") + m_optionFile->fileName(),
            QStringLiteral("--default-character-set=binary")};
}

void DumpTools::prepare(QProcess& process)
{
    // The client programs take these as defaults too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"MYSQL_HOST", "MYSQL_TCP_PORT", "MYSQL_UNIX_PORT", "MYSQL_PWD"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
}

QByteArray QuoteIdentifier(const QString& name)
{
    QByteArray text = name.toUtf8();
    text.replace('`', "``");
    return '`' + text + '`';
}

} // namespace mendora
