/*
 * Starts the embedded server as the program does, makes one automatic backup into the default
 * backup folder under a temporary XDG_DATA_HOME, and restores it. The restore is first refused
 * under the program's own connection. It then succeeds through the connection that
 * RestoreConnection derives from the server folder, both beside the working database and over it.
 * A database and an account named like a killed restore's are then planted, and
 * DropAbandonedRestores must remove both. XDG_DATA_HOME is put back once the server stops.
 */
#include "backup/automatic_backup.h"
#include "backup/database_backup.h"
#include "backup/restore_connection.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "mendora_version.h"
#include "settings/secret_store.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

using namespace mendora;

// The set-up of ./run-mendora: the private server with the program's account, which reaches
// its own database only. An automatic backup is restored from the window's path, over the
// working database and beside it, and what a killed restore left is dropped at the next start.
TEST(PrivateServerRestore, AnAutomaticBackupRestoresOnTheDefaultSetUp)
{
    // The XXXXXX pattern gives each run a fresh folder, so the server, its settings key and the
    // backups never meet an earlier run's files.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/mdr-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    // Saved so that either the old value or its absence can be restored at the end.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    const QString folder = home.filePath("server");
    EmbeddedServer server(folder, SecretStore(home.filePath("settings.key")));
    const ConnectionParams desk = server.start(QStringLiteral(MENDORA_VERSION_TEXT));
    Connection connection;
    connection.open(desk);
    connection.execute("INSERT INTO clientsnames (name) VALUES ('з копії')");

    QString log;
    QTextStream out(&log);
    RunAutomaticBackup(desk, AutomaticBackups::DefaultKeep, out);
    const QStringList made = AutomaticBackups(AutomaticBackups::defaultFolder(), 1).existing();
    // Exactly one backup is expected because the data folder is new; the backup run's log is
    // printed when the count differs.
    ASSERT_EQ(made.size(), 1) << log.toStdString();
    const QString file = AutomaticBackups::defaultFolder() + u'/' + made.first();
    // Added after the backup, so a restore over the working database can be recognised: afterwards
    // only the first name remains.
    connection.execute("INSERT INTO clientsnames (name) VALUES ('після копії')");

    // The program's own account may not create the restore's databases.
    TRestoreOptions copy;
    copy.Database = QStringLiteral("servicecenter_copy");
    // The program's own account reaches only its own database, so creating the side database fails
    // and RestoreDatabase throws.
    EXPECT_THROW(RestoreDatabase(desk, file, copy), DatabaseError);

    // The desk is this folder's server, so the restore connects as the system user over its local
    // socket.
    const ConnectionParams restoring = RestoreConnection(desk, folder);
    EXPECT_EQ(restoring.user, CurrentSystemUser());
    EXPECT_FALSE(restoring.socket.isEmpty());
    RestoreDatabase(restoring, file, copy);
    TRestoreOptions over;
    over.Database = QStringLiteral("servicecenter");
    over.ReplaceExisting = true;
    // Replaced reports that the existing database was overwritten; a fresh connection then sees
    // only the row that was in the backup.
    EXPECT_TRUE(RestoreDatabase(restoring, file, over).Replaced);
    Connection again;
    again.open(desk);
    EXPECT_EQ(again.queryValue("SELECT GROUP_CONCAT(name) FROM clientsnames"), "з копії");

    // Another server stays the desk's own connection.
    ConnectionParams elsewhere = desk;
    // Any port other than the desk's: 1, or 2 when the desk already uses 1.
    elsewhere.port = desk.port == 1 ? 2 : 1;
    EXPECT_EQ(RestoreConnection(elsewhere, folder).user, desk.user);

    Connection admin;
    admin.open(restoring);
    EXPECT_EQ(admin.queryValue("SELECT GROUP_CONCAT(name) FROM servicecenter_copy.clientsnames"),
              "з копії");
    // A database and an account named with the temporary prefix, as a restore that was killed
    // before cleaning up would leave them.
    admin.execute("CREATE DATABASE mendora_restore_00000000_killed");
    admin.execute("CREATE USER mendora_restore_00000000@localhost");
    const QStringList dropped = DropAbandonedRestores(admin);
    EXPECT_TRUE(dropped.contains("mendora_restore_00000000_killed"))
        << dropped.join(' ').toStdString();
    // The underscores are escaped so that LIKE matches the literal prefix; no schema and no
    // account with it may remain.
    EXPECT_TRUE(admin
                    .queryRows("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE"
                               " SCHEMA_NAME LIKE 'mendora\\_restore\\_%' UNION SELECT User FROM"
                               " mysql.user WHERE User LIKE 'mendora\\_restore\\_%'")
                    .isEmpty());
    admin.close();
    again.close();
    connection.close();
    server.stop();
    // An empty saved value means the variable was unset, so it is unset again rather than set to
    // empty.
    if (dataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}
