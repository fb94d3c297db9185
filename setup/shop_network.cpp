/*
 * Prepares a database server on this computer for desks elsewhere on the local network. It finds
 * the machine's IPv4 address and a desk host pattern from it, makes a certificate authority and a
 * server certificate by running openssl, and writes the server's option text and an Avahi
 * announcement. It also reads other announced servers through avahi-browse. Commands run through
 * runTool, which returns a failure as text instead of throwing, so the public functions report
 * failure as a returned reason or an empty result. MakeServerCertificates does nothing when all
 * four files exist, so the same folder can be passed again on later runs and NetworkServerOptions
 * keeps pointing at the same files.
 */
#include "setup/shop_network.h"

#include <arpa/inet.h>
#include <grp.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace mendora::setup {

namespace {

// Runs a command and returns its failure (empty when it succeeded).
QString runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    // With an output buffer, stdout and stderr are kept apart so *output holds only standard
    // output; without one they are merged, and the failure text below then carries everything the
    // tool printed.
    QProcess process;
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return program + QStringLiteral(": ") + process.errorString();
    // Waits up to 120000 ms, that is two minutes.
    process.waitForFinished(120000);
    if (output)
        *output = process.readAllStandardOutput();
    // In merged mode standard error reads empty and readAll() supplies the combined text; in
    // separate mode standard error supplies it. Only the last 400 characters are kept, so a long
    // trace keeps its end.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") +
               QString::fromLocal8Bit(process.readAllStandardError() + process.readAll())
                   .trimmed()
                   .right(400);
    return {};
}

bool isIpAddress(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    unsigned char buffer[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, bytes.constData(), buffer) == 1 ||
           ::inet_pton(AF_INET6, bytes.constData(), buffer) == 1;
}

// The size minus one leaves a terminating zero even when gethostname truncates. A name with any
// character other than letters, digits, dots and hyphens, or longer than 253, gives empty, because
// it goes into a DNS entry of the certificate.
QString hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    const QString text = QString::fromLocal8Bit(name);
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9.-]{1,253}$"));
    return valid.match(text).hasMatch() ? text : QString();
}

} // namespace

// Walks the getifaddrs list in its own order and stops at the first up, non-loopback entry with an
// IPv4 address, so with several networks the first interface listed wins; the list is freed on
// every path after getifaddrs succeeds.
QString MachineAddress()
{
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return {};
    QString found;
    for (const ifaddrs* entry = interfaces; entry && found.isEmpty(); entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            found = QString::fromLatin1(text);
    }
    ::freeifaddrs(interfaces);
    return found;
}

QString ProposedDeskNetwork(const QString& address)
{
    const QStringList parts = address.split(u'.');
    bool ok = parts.size() == 4;
    for (const QString& part : parts) {
        bool number = false;
        const int value = part.toInt(&number);
        ok = ok && number && value >= 0 && value <= 255;
    }
    if (!ok)
        return {};
    return QStringList(parts.mid(0, 3)).join(u'.') + QStringLiteral(".%");
}

// One missing file is enough to make MakeServerCertificates build the whole set again.
bool ServerCertificates::exist() const
{
    for (const QString& file : {caFile(), caKeyFile(), certificateFile(), keyFile()})
        if (!QFileInfo(file).isFile())
            return false;
    return true;
}

QString MakeServerCertificates(const ServerCertificates& files, const QString& address,
                               const QString& serverGroup)
{
    // Existing files are kept as they are, even when the address given now differs from the one
    // they were made for.
    if (files.exist())
        return {};
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        return QStringLiteral("the openssl command is not installed");
    if (!QDir().mkpath(files.folder))
        return QStringLiteral("cannot make the folder ") + files.folder;
    // The folder gets mode 755, so the server's user can reach the public certificates inside; the
    // keys are protected by their own modes.
    QFile::setPermissions(files.folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    // The names file and the signing request live in a temporary folder that is removed when
    // `work` goes out of scope.
    QTemporaryDir work;
    if (!work.isValid())
        return QStringLiteral("no temporary folder");
    const QString names = work.filePath(QStringLiteral("names.cnf"));
    QStringList alternatives = {QStringLiteral("IP:127.0.0.1"), QStringLiteral("DNS:localhost")};
    if (isIpAddress(address))
        alternatives.prepend(QStringLiteral("IP:") + address);
    else if (!address.isEmpty())
        alternatives.prepend(QStringLiteral("DNS:") + address);
    const QString name = hostName();
    if (!name.isEmpty() && name != QStringLiteral("localhost"))
        alternatives << QStringLiteral("DNS:") + name;
    alternatives.removeDuplicates();
    {
        QFile file(names);
        if (!file.open(QIODevice::WriteOnly))
            return file.errorString();
        file.write(("subjectAltName=" + alternatives.join(u',') +
                    "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
                       .toUtf8());
    }
    const QString request = work.filePath(QStringLiteral("server.csr"));
    // Keys are written with owner-only permissions by openssl under this umask.
    const mode_t previous = ::umask(077);
    // Each step runs only if the one before succeeded: a self-signed authority valid for 3650
    // days, a new server key with a request named after the address (localhost when empty), then
    // that request signed by the authority with the names file as its extensions.
    QString failure = runTool(openssl, {"req", "-x509", "-newkey", "rsa:3072", "-nodes", "-days",
                                        "3650", "-subj", "/CN=Mendora shop CA", "-keyout",
                                        files.caKeyFile(), "-out", files.caFile()});
    if (failure.isEmpty())
        failure =
            runTool(openssl, {"req", "-newkey", "rsa:3072", "-nodes", "-subj",
                              "/CN=" + (address.isEmpty() ? QStringLiteral("localhost") : address),
                              "-keyout", files.keyFile(), "-out", request});
    if (failure.isEmpty())
        failure = runTool(openssl, {"x509", "-req", "-in", request, "-CA", files.caFile(), "-CAkey",
                                    files.caKeyFile(), "-CAcreateserial", "-days", "3650",
                                    "-extfile", names, "-out", files.certificateFile()});
    ::umask(previous);
    // On any failure all four files are removed, so no half-made set is left behind.
    if (!failure.isEmpty()) {
        for (const QString& file :
             {files.caFile(), files.caKeyFile(), files.certificateFile(), files.keyFile()})
            QFile::remove(file);
        return failure;
    }
    // The certificates become 644, readable by everyone, while the keys keep the owner-only mode
    // from the umask.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(files.caFile(), everyone);
    QFile::setPermissions(files.certificateFile(), everyone);
    // The server reads its key as its own user: through its group.
    if (const group* entry =
            serverGroup.isEmpty() ? nullptr : ::getgrnam(serverGroup.toLocal8Bit().constData())) {
        if (::chown(QFile::encodeName(files.keyFile()).constData(), ::geteuid(), entry->gr_gid) ==
            0)
            QFile::setPermissions(files.keyFile(), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ReadGroup);
    }
    return {};
}

QString NetworkServerOptions(const QString& address, const ServerCertificates& files)
{
    QStringList listen = {address, QStringLiteral("127.0.0.1")};
    listen.removeAll(QString());
    listen.removeDuplicates();
    return QStringLiteral(
               "# Written by the Mendora install wizard: desks of the shop's network reach\n"
               "# this server, encrypted.\n"
               "[mariadbd]\n"
               "bind-address = %1\n"
               "ssl-ca = %2\n"
               "ssl-cert = %3\n"
               "ssl-key = %4\n"
               "require-secure-transport = ON\n")
        .arg(listen.join(u','), files.caFile(), files.certificateFile(), files.keyFile());
}

// Only %1 is filled here, with the port; %h is not a numbered placeholder, so arg leaves it for
// Avahi to replace with the host name.
QString AnnouncementText(quint16 port)
{
    return QStringLiteral("<?xml version=\"1.0\" standalone='no'?>\n"
                          "<!DOCTYPE service-group SYSTEM \"avahi-service.dtd\">\n"
                          "<service-group>\n"
                          "  <name replace-wildcards=\"yes\">Mendora on %h</name>\n"
                          "  <service>\n"
                          "    <type>_mysql._tcp</type>\n"
                          "    <port>%1</port>\n"
                          "  </service>\n"
                          "</service-group>\n")
        .arg(port);
}

// Returns empty when avahi-browse is missing or exits with an error; --terminate makes it stop
// after the current list instead of browsing on.
QStringList AnnouncedServers()
{
    const QString browse = QStandardPaths::findExecutable(QStringLiteral("avahi-browse"));
    if (browse.isEmpty())
        return {};
    QByteArray output;
    if (!runTool(browse, {"--resolve", "--terminate", "--parsable", "_mysql._tcp"}, &output)
             .isEmpty())
        return {};
    // =;eth0;IPv4;Mendora on shop;_mysql._tcp;local;shop.local;192.168.1.10;3306;
    QStringList servers;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.split(';');
        if (fields.size() < 9 || fields[0] != "=" || fields[2] != "IPv4")
            continue;
        const QString address = QString::fromUtf8(fields[7]);
        const QString port = QString::fromUtf8(fields[8]);
        if (!isIpAddress(address) || port.toUInt() == 0)
            continue;
        const QString entry = port == QStringLiteral("3306") ? address : address + u':' + port;
        if (!servers.contains(entry))
            servers << entry;
    }
    return servers;
}

// A bracketed IPv6 literal loses its brackets, so [fe80::1]:3307 gives host fe80::1 and port 3307.
// A port of 0 or above 65535 is refused even though five digits match the pattern; host is already
// overwritten by then.
bool SplitServerAddress(const QString& text, QString& host, quint16& port)
{
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z0-9.-]{1,253}|\\[[0-9A-Fa-f:]+\\])(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    host = match.captured(1);
    if (host.startsWith(u'['))
        host = host.mid(1, host.size() - 2);
    const uint number = match.captured(2).isEmpty() ? 3306 : match.captured(2).toUInt();
    if (number < 1 || number > 65535)
        return false;
    port = quint16(number);
    return true;
}

} // namespace mendora::setup
