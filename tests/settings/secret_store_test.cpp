/*
 * Tests SecretStore, which turns setting values into a protected stored form using a key file of
 * its own. Protected values must round-trip and differ on every call, while plain values come back
 * unchanged without creating a key. The key file must be 32 bytes, owner-only, in an owner-only
 * folder, and gets tightened when loosened. A value opened with the wrong key, changed, cut or not
 * base64, or read after its key file is lost, gives nullopt. The default key path follows
 * XDG_DATA_HOME.
 */
#include "settings/secret_store.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace mendora;

namespace {

// Returns only the permission bits. The status struct starts zeroed, so a failed stat reads as
// mode 0 and fails the comparisons.
mode_t permissionsOf(const QString& path)
{
    struct stat status
    {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

class SecretStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir must come before keyFile and keyFile before
    // secrets, which is built from that path.
    QString keyFile = dir.filePath(QStringLiteral("data/mendora/settings.key"));
    SecretStore secrets{keyFile};
};

} // namespace

TEST_F(SecretStoreTest, ProtectedValuesRoundTrip)
{
    // The texts cover an empty value, spaces and non-ASCII text, text that starts like a protected
    // value, and a 500-character value.
    const QString texts[] = {QStringLiteral("k7vq"), QString(), QStringLiteral("пароль з пробілом"),
                             QStringLiteral("secretbox:looks protected"), QString(500, u'ї')};
    for (const QString& plain : texts) {
        const std::optional<QString> stored = secrets.protect(plain);
        ASSERT_TRUE(stored) << plain.toStdString();
        EXPECT_TRUE(SecretStore::isProtected(*stored));
        // An empty plain text is contained in any string, so that check is skipped for it.
        if (!plain.isEmpty()) {
            EXPECT_FALSE(stored->contains(plain));
        }
        EXPECT_EQ(secrets.unprotect(*stored), plain);
        // A fresh nonce for every value: the same text never gives the same stored form.
        EXPECT_NE(secrets.protect(plain), stored);
    }
}

TEST_F(SecretStoreTest, APlainValueIsTakenAsThePassword)
{
    for (const QString& legacy : {QStringLiteral("k7vq"), QString(), QStringLiteral("Secret:1")})
        EXPECT_EQ(secrets.unprotect(legacy), legacy);
    // Unprotecting plain values must not create the key file.
    EXPECT_FALSE(QFileInfo::exists(keyFile)) << "reading a plain value needs no key";
}

TEST_F(SecretStoreTest, KeyFileIsTheOwnersOnly)
{
    ASSERT_TRUE(secrets.protect(QStringLiteral("k7vq")));
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    EXPECT_EQ(permissionsOf(keyFile), 0600u);
    EXPECT_EQ(permissionsOf(QFileInfo(keyFile).absolutePath()), 0700u);

    // A key file that others may read is tightened and keeps working.
    const QString stored = *secrets.protect(QStringLiteral("k7vq"));
    // Loosening the key file to 0644 must not stop unprotect, which sets it back to 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(keyFile).constData(), 0644), 0);
    EXPECT_EQ(secrets.unprotect(stored), QStringLiteral("k7vq"));
    EXPECT_EQ(permissionsOf(keyFile), 0600u);
}

TEST_F(SecretStoreTest, ValuesThatDoNotOpenGiveNothing)
{
    const QString stored = *secrets.protect(QStringLiteral("k7vq"));
    SecretStore otherUser(dir.filePath(QStringLiteral("other/settings.key")));
    ASSERT_TRUE(otherUser.protect(QStringLiteral("x")));

    QString tampered = stored;
    // Flips the third-to-last character between A and B so the value still looks well formed but
    // no longer opens.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == u'A' ? u'B' : u'A';
    struct Case
    {
        const char* name;
        // This is a reference, so each case points at one of the two live stores.
        const SecretStore& store;
        QString value;
    };
    const Case cases[] = {
        {"another user's key", otherUser, stored},
        {"a changed value", secrets, tampered},
        {"a cut value", secrets, stored.left(20)},
        {"not base64", secrets, QStringLiteral("secretbox:***")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.store.unprotect(c.value), std::nullopt) << c.name;

    QFile::remove(keyFile);
    EXPECT_EQ(secrets.unprotect(stored), std::nullopt) << "a lost key file";
}

TEST(SecretStoreLocation, FollowsTheUsersDataFolder)
{
    QTemporaryDir dir;
    // XDG_DATA_HOME is set only for this scope, and the default path is built under it.
    ScopedEnvironment data("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(SecretStore::defaultKeyFilePath(),
              dir.path() + QStringLiteral("/mendora/settings.key"));
}
