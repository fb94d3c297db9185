/*
 * Starts EmbeddedServer instances in temporary folders and checks what start returns and what it
 * leaves on disk. The checks cover the local account's parameters, owner-only permissions, a
 * protected account secret, reuse of existing data and of a running server, refusal of folders and
 * sockets it did not make, and where the socket goes for deep folders. ScopedEnvironment changes
 * one environment variable for a test and restores it when destroyed, and writeFile seeds foreign
 * files.
 */
#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "settings/secret_store.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mendora;

TEST(EmbeddedServer, CreatesTheInstanceOnceAndReusesItsData)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString base = home.path() + QStringLiteral("/server");
    // The secrets file sits outside the server folder, and every start gets the same store, so the
    // saved password can be read back.
    const SecretStore secrets(home.path() + QStringLiteral("/settings.key"));
    ConnectionParams first;
    {
        EmbeddedServer server(base, secrets);
        // The version given on first creation is expected in the administration table's
        // majorversion.
        first = server.start(QStringLiteral("1.2.3.4"));
        EXPECT_EQ(first.host, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(first.user, QStringLiteral("mendora"));
        EXPECT_GE(first.password.size(), 20);

        Connection connection;
        connection.open(first);
        EXPECT_EQ(connection.queryValue("SELECT majorversion FROM administration"), "1.2.3.4");
        connection.execute("INSERT INTO maindatabase (docnum, client) VALUES (1, 'Петренко')");

        // Only the owner may read the instance and its account file.
        const QFileInfo account(base + QStringLiteral("/account.secret"));
        const auto othersMask = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_TRUE(account.permissions() & QFileDevice::ReadOwner);
        EXPECT_FALSE(account.permissions() & othersMask);
        EXPECT_FALSE(QFileInfo(base).permissions() & othersMask);
        QFile stored(account.filePath());
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        const QByteArray content = stored.readAll();
        // The password must not appear in the file as plain bytes, and isProtected has to
        // recognise the stored form.
        EXPECT_FALSE(content.contains(first.password.toUtf8()));
        EXPECT_TRUE(SecretStore::isProtected(QString::fromUtf8(content)));
    }
    EmbeddedServer again(base, secrets);
    // The different version given here is expected to leave majorversion unchanged, because the
    // instance already exists.
    const ConnectionParams second = again.start(QStringLiteral("9.9.9.9"));
    EXPECT_EQ(second.password, first.password);
    Connection connection;
    connection.open(second);
    EXPECT_EQ(QString::fromUtf8(connection.queryValue("SELECT client FROM maindatabase")),
              QStringLiteral("Петренко"));
    // The second start loads nothing again.
    EXPECT_EQ(connection.queryValue("SELECT majorversion FROM administration"), "1.2.3.4");

    // A second Mendora of the same user shares the running server and leaves it running.
    {
        EmbeddedServer sharing(base, secrets);
        const ConnectionParams shared = sharing.start(QStringLiteral("9.9.9.9"));
        // The same port shows that the running server was found rather than a new one started.
        EXPECT_EQ(shared.port, second.port);
        sharing.stop();
    }
    EXPECT_EQ(connection.queryValue("SELECT COUNT(*) FROM maindatabase"), "1");

    again.stop();
    EXPECT_FALSE(again.isRunning());
    // After stop, the connection opened earlier fails.
    EXPECT_THROW(connection.execute("SELECT 1"), DatabaseError);
}

namespace {

// Every group and other permission bit, so one test checks that none is set.
const auto kOthersMask = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Creates the parent folders first. ASSERT_TRUE inside a void helper only returns from the helper,
// so the caller carries on.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Sets an environment variable for the life of the object.
struct ScopedEnvironment
{
    QByteArray name;
    QByteArray old;
    // Records whether the variable existed, because an empty old value cannot tell an unset
    // variable from an empty one.
    bool had;
    ScopedEnvironment(const char* variable, const QByteArray& value)
        : name(variable), old(qgetenv(variable)), had(qEnvironmentVariableIsSet(variable))
    {
        qputenv(variable, value);
    }
    ~ScopedEnvironment()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};

} // namespace

TEST(EmbeddedServer, RefusesAFolderItDidNotMakeAndTouchesNothingInIt)
{
    QTemporaryDir home;
    const QList<QPair<const char*, QStringList>> cases = {
        {"a data subfolder without the server's tables", {"data/photo.jpg"}},
        {"another program's files", {"notes.txt", "old/report.xls"}},
    };
    for (const auto& [name, files] : cases) {
        SCOPED_TRACE(name);
        // The folder name is the first eight characters of the case description, which gives each
        // case its own folder.
        const QString folder = home.filePath(QString::fromUtf8(name).left(8));
        for (const QString& file : files)
            writeFile(folder + u'/' + file, "kept");
        // Group and other get read and search rights, so the test can tell whether a refused start
        // changed them.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
        EmbeddedServer server(folder, SecretStore(home.filePath("settings.key")));
        try {
            server.start(QStringLiteral("2.0.0.0"));
            ADD_FAILURE() << "a foreign folder was taken";
        } catch (const DatabaseError& error) {
            // The error is expected to name the refused folder.
            EXPECT_TRUE(error.message().contains(folder)) << error.message().toStdString();
        }
        for (const QString& file : files) {
            QFile kept(folder + u'/' + file);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << file.toStdString();
            EXPECT_EQ(kept.readAll(), "kept");
        }
        // Nothing was added either: no lock, no socket, no marker.
        for (const char* added : {"instance.lock", "mariadb.sock", ".mendora-server"})
            EXPECT_FALSE(QFileInfo::exists(folder + u'/' + QLatin1String(added))) << added;
        EXPECT_TRUE(QFileInfo(folder).permissions() & QFileDevice::ReadOther);
        EXPECT_FALSE(EmbeddedServer::isServerFolder(folder));
    }
}

TEST(EmbeddedServer, ADeepFolderKeepsItsSocketWhereOnlyItsUserCanEnter)
{
    QTemporaryDir home;
    // A folder name of ninety characters makes the path long, so the socket is expected somewhere
    // else.
    const QString deep = home.filePath(QString(90, u'd') + QStringLiteral("/server"));
    const QString runtime = home.filePath("runtime");
    QDir().mkpath(runtime);
    // The runtime folder is owner-only, like the one it imitates.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const QString socket = EmbeddedServer(deep).socketPath();
        EXPECT_TRUE(socket.startsWith(runtime + QStringLiteral("/mendora/")))
            << socket.toStdString();
        // The mendora subfolder is expected to be created without any group or other rights.
        EXPECT_FALSE(QFileInfo(runtime + QStringLiteral("/mendora")).permissions() & kOthersMask);
        // Each server folder has its own socket.
        EXPECT_NE(socket, EmbeddedServer(deep + QStringLiteral("2")).socketPath());
    }
    // Without a runtime folder of the user's own: a folder of the user's in the temporary folder,
    // refused when someone else made it first.
    const QString temporary = home.filePath("tmp");
    QDir().mkpath(temporary);
    // An empty XDG_RUNTIME_DIR counts as none, which sends socketPath to TMPDIR.
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", QByteArray());
    ScopedEnvironment tmp("TMPDIR", QFile::encodeName(temporary));
    // The expected fallback folder is mendora- followed by the effective user id.
    const QString own = QStringLiteral("%1/mendora-%2").arg(temporary).arg(::geteuid());
    EXPECT_TRUE(EmbeddedServer(deep).socketPath().startsWith(own + u'/'));
    EXPECT_FALSE(QFileInfo(own).permissions() & kOthersMask);
    QDir(own).removeRecursively();
    QDir().mkpath(own);
    // The folder is remade with rights for every user, so it no longer counts as the user's own
    // and socketPath throws.
    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                   QFileDevice::WriteOther | QFileDevice::ExeOther);
    EXPECT_THROW(EmbeddedServer(deep).socketPath(), DatabaseError);
}

TEST(EmbeddedServer, ASocketAnsweredByAnotherUserIsNotTakenForItsServer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to answer as another user";
    QTemporaryDir home;
    const QString folder = home.filePath("server");
    QDir().mkpath(folder);
    // The marker file makes the folder look like a server folder, so only the socket check can
    // refuse it.
    writeFile(folder + QStringLiteral("/.mendora-server"), "Mendora's private database server\n");
    const QByteArray socketPath = QFile::encodeName(folder + QStringLiteral("/mariadb.sock"));
    // The pipe lets the parent wait until the child is listening.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        // Another user's program listening where the server's socket goes.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::chmod(socketPath.constData(), 0777);
        // The child binds as root, then switches to another user id before listening, so that user
        // answers on the socket. setgid comes first because after setuid the process could no
        // longer change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 4) != 0)
            ::_exit(1);
        ::write(ready[1], "r", 1);
        ::sleep(60);
        ::_exit(0);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    // PeerOfSocket is expected to see that another user is at the other end.
    EXPECT_EQ(PeerOfSocket(QFile::decodeName(socketPath)), SocketPeer::OtherUser);
    EmbeddedServer server(folder, SecretStore(home.filePath("settings.key")));
    try {
        server.start(QStringLiteral("2.0.0.0"));
        ADD_FAILURE() << "another user's socket was taken for the server";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QFile::decodeName(socketPath)))
            << error.message().toStdString();
    }
    ::kill(stranger, SIGKILL);
    ::waitpid(stranger, nullptr, 0);
    // No account file was written, so start stopped before creating an instance.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/account.secret")));
}
