#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "settings/secret_store.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace mendora;

TEST(EmbeddedServer, CreatesTheInstanceOnceAndReusesItsData)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString base = home.path() + QStringLiteral("/server");
    const SecretStore secrets(home.path() + QStringLiteral("/settings.key"));
    ConnectionParams first;
    {
        EmbeddedServer server(base, secrets);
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
        EXPECT_FALSE(content.contains(first.password.toUtf8()));
        EXPECT_TRUE(SecretStore::isProtected(QString::fromUtf8(content)));
    }
    EmbeddedServer again(base, secrets);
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
        EXPECT_EQ(shared.port, second.port);
        sharing.stop();
    }
    EXPECT_EQ(connection.queryValue("SELECT COUNT(*) FROM maindatabase"), "1");

    again.stop();
    EXPECT_FALSE(again.isRunning());
    EXPECT_THROW(connection.execute("SELECT 1"), DatabaseError);
}
