#pragma once

#include "data/connection_params.h"
#include "settings/secret_store.h"

#include <functional>
#include <memory>
#include <QLockFile>
#include <QProcess>
#include <QString>

namespace mendora {

// The name of the system user this program runs as ("root" when it has none).
QString CurrentSystemUser();
// A random password of 32 letters and digits for an account the program makes itself.
QString GeneratePassword();

class SettingsStore;

// The steps EmbeddedServer::start reports, in the base language.
namespace server_steps {
inline constexpr QStringView CreatingDatabase = u"Створення бази даних…";
inline constexpr QStringView StartingServer = u"Запуск сервера бази даних…";
inline constexpr QStringView LoadingInitialData = u"Завантаження початкових даних…";
} // namespace server_steps

// A private MariaDB instance for one desktop user: data under the user's data folder,
// the server on loopback with its own socket and port, started with the program and
// stopped when it exits. The first start creates the initial database and a server
// account for the program with a generated password; later starts reuse both.
class EmbeddedServer
{
public:
    using ProgressHandler = std::function<void(const QString&)>;

    // `baseDir` holds the instance (data, socket, logs, account file); the account's
    // password is kept in the protected form of `secrets`.
    explicit EmbeddedServer(QString baseDir, SecretStore secrets = SecretStore());
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // The instance folder under XDG_DATA_HOME (~/.local/share/mendora/server).
    static QString defaultBaseDir();
    // The instance folder the settings name (section Settings, key ServerFolder, written by
    // the install wizard when the server was set up elsewhere), else the default one.
    static QString configuredBaseDir(const SettingsStore& store);

    // Starts the server (creating the instance the first time) and returns how to reach the
    // program's database. Throws DatabaseError with the reason when the server cannot start.
    ConnectionParams start(const QString& programVersion, const ProgressHandler& progress = {});
    // Clean shutdown of the server, unless another running Mendora of the same user owns it.
    void stop();

    // Whether the folder is one this program made for a server (it holds the marker file).
    static bool isServerFolder(const QString& folder);

    bool isRunning() const;
    // True while this process owns the instance (and stops it at exit).
    bool ownsInstance() const { return m_lock != nullptr; }
    QString baseDir() const { return m_baseDir; }
    QString socketPath() const;
    quint16 port() const { return m_port; }

private:
    // Makes the folder, or takes an empty or earlier server folder; any other folder is
    // refused with nothing in it touched.
    void prepareFolder();
    void initialiseDataDir(const ProgressHandler& progress);
    void launch();
    bool serverAnswers() const;
    void waitUntilReady();
    ConnectionParams adminParams() const;
    void provision(const QString& programVersion, const ProgressHandler& progress);
    ConnectionParams accountParams() const;
    QString readAccountPassword() const;
    // Rewrites a password stored in plain text by an earlier version in protected form.
    void protectStoredPassword() const;
    void writeAccountPassword(const QString& password) const;
    QString dataDir() const;

    QString m_baseDir;
    SecretStore m_secrets;
    QProcess m_server;
    quint16 m_port = 0;
    // Held while this process owns the instance; a second Mendora of the same user shares
    // the running server and leaves stopping it to the owner.
    std::unique_ptr<QLockFile> m_lock;
    // A server left running by an owner that did not end cleanly, taken over by this one.
    qint64 m_adoptedPid = 0;
};

// A folder of this user only (0700) for sockets: in $XDG_RUNTIME_DIR, else in the temporary
// folder. Throws DatabaseError when the place is taken by someone else.
QString PrivateSocketFolder();
// Who answers on a unix socket: nobody, a program of this user, or one of another user.
enum class SocketPeer
{
    None,
    ThisUser,
    OtherUser
};
SocketPeer PeerOfSocket(const QString& socket);

// A TCP port on 127.0.0.1 that nothing listens on right now.
quint16 findFreeLoopbackPort();
// Looks a server program up in PATH and in the system folders it is usually installed to.
QString findServerProgram(const QString& name);

} // namespace mendora
