/*
 * Locates the private test server through files in the folder named by MENDORA_TEST_SERVER_DIR and
 * builds administrator parameters from them. ScratchDatabase uses those parameters to create a
 * uniquely named database for one test, filled or bare, and to drop it again on destruction.
 */
#include "support/test_server.h"

#include "data/database_error.h"
#include "data/initial_database.h"
#include "mendora_version.h"

#include <pwd.h>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <unistd.h>

namespace mendora::test {

namespace {

// Throws DatabaseError when the file cannot be opened. trimmed removes the trailing newline.
QString readLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("The test server is not running (no %1); "
                                           "run the tests through ctest")
                                .arg(path));
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

ConnectionParams serverParams()
{
    const QString dir = qEnvironmentVariable("MENDORA_TEST_SERVER_DIR");
    ConnectionParams params;
    params.socket = readLine(dir + QStringLiteral("/socket"));
    // toUShort gives 0 when the file's text is not a valid port number.
    params.port = readLine(dir + QStringLiteral("/port")).toUShort();
    params.host = QStringLiteral("127.0.0.1");
    params.database.clear();
    const passwd* entry = getpwuid(geteuid());
    // The effective user's login name, or root when no password entry exists for it.
    params.user = entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("root");
    return params;
}

ScratchDatabase::ScratchDatabase(bool withInitialData)
{
    static QAtomicInt counter;
    // The name combines the process id with a counter shared by all instances in the process, for
    // example t4321_0 and then t4321_1. Parallel processes and repeated instances therefore never
    // share a name.
    m_name = QStringLiteral("t%1_%2").arg(getpid()).arg(counter.fetchAndAddRelaxed(1));
    Connection admin;
    admin.open(serverParams());
    // Dropped first, in case a database with this name was left behind earlier.
    admin.execute("DROP DATABASE IF EXISTS `" + m_name.toUtf8() + '`');
    if (withInitialData)
        InitialDatabase::create(admin, m_name, QStringLiteral(MENDORA_VERSION_TEXT));
    else
        InitialDatabase::createEmpty(admin, m_name);
    m_connection.open(params());
}

ScratchDatabase::~ScratchDatabase()
{
    // Closed before the drop, so no session of the test still uses the database while it is
    // dropped.
    m_connection.close();
    // Errors are swallowed so the destructor never throws.
    try {
        Connection admin;
        admin.open(serverParams());
        admin.execute("DROP DATABASE IF EXISTS `" + m_name.toUtf8() + '`');
    } catch (const DatabaseError&) {
        // The server goes away with the test run in any case.
    }
}

ConnectionParams ScratchDatabase::params() const
{
    ConnectionParams params = serverParams();
    params.database = m_name;
    return params;
}

} // namespace mendora::test
