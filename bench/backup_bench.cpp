// Backup and restore of a 200 000-order database, each against the server's own tools doing
// the same work alone in the same run: mariadb-dump writing the plain dump, and the mariadb
// client loading it into a new database. Its last lines are backup_vs_dump_ratio=... and
// restore_vs_load_ratio=...
#include "backup/database_backup.h"
#include "backup/dump_tools.h"
#include "data/connection.h"
#include "data/initial_database.h"
#include "mendora_version.h"
#include "seed_orders.h"
#include "support/test_server.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace mendora;

namespace {

// Seeded once, read by both the dump program and BackupDatabase in every round, and dropped at the
// end of main.
const QString databaseName = QStringLiteral("bench_backup");
constexpr int orderCount = 200000;
// Three rounds, so each median is the middle of three sorted times (index 1).
constexpr int rounds = 3;

// Server parameters narrowed to the seeded database, so BackupDatabase reads that database and no
// other.
ConnectionParams databaseParams()
{
    ConnectionParams params = test::serverParams();
    params.database = databaseName;
    return params;
}

// Fills the orders, then writes one administration row carrying the program's version text next to
// them.
void seed(Connection& admin)
{
    SeedOrdersDatabase(admin, databaseName, orderCount);
    admin.execute("INSERT INTO administration (majorversion) VALUES ('" MENDORA_VERSION_TEXT "')");
}

// Runs the program to its end, with `input` as standard input and `output` as standard output; an
// empty path leaves that stream as it is. waitForFinished(-1) waits with no time limit, so the
// timed span covers the whole run. A crash or a non-zero exit prints the program's standard error
// and ends the benchmark with status 1, so no figure comes from a failed run.
void runTool(const QString& program, const QStringList& arguments, const QString& input,
             const QString& output)
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
}

// Takes the list by value, so sorting leaves the caller's list unchanged. It needs at least one
// value, and with an even count it picks the upper middle one.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Connection admin;
    admin.open(test::serverParams());
    seed(admin);
    // Both files are written again in every round, so the sizes printed at the end are those of
    // the last round; the folder and its files go when main returns.
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.sql");
    const QString packed = dir.filePath("backup.mbk");
    ConnectionParams server = test::serverParams();
    DumpTools tools(server);
    QList<double> backup, dump, restore, load;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        // The same options as the backup's own run of the dump program.
        timer.start();
        runTool(DumpTools::dumpProgram(),
                tools.connectionArguments() + QStringList{"--single-transaction", "--quick",
                                                          "--hex-blob", "--routines", "--triggers",
                                                          "--", databaseName},
                {}, plain);
        // Nanoseconds to milliseconds with a fraction, e.g. 1 234 567 890 ns gives 1234.6 ms.
        dump << timer.nsecsElapsed() / 1e6;

        timer.start();
        BackupDatabase(databaseParams(), packed);
        backup << timer.nsecsElapsed() / 1e6;

        const QByteArray loaded = "bench_loaded";
        // Dropped before the timer starts, so a leftover from an earlier run cannot make the
        // CREATE fail and the drop is not counted.
        admin.execute("DROP DATABASE IF EXISTS " + loaded);
        timer.start();
        // The CREATE is inside the timed span, because the client program loads into a database
        // that already exists.
        admin.execute("CREATE DATABASE " + loaded +
                      " CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_as_ci");
        // The plain dump is fed as standard input, and --one-database keeps the client to
        // statements for bench_loaded.
        runTool(DumpTools::clientProgram(),
                tools.connectionArguments() + QStringList{"--one-database", "bench_loaded"}, plain,
                {});
        load << timer.nsecsElapsed() / 1e6;
        admin.execute("DROP DATABASE IF EXISTS " + loaded);

        const QByteArray restored = "bench_restored";
        admin.execute("DROP DATABASE IF EXISTS " + restored);
        // Only the target name is set in the options; the restore gets server parameters with no
        // database of their own.
        TRestoreOptions options;
        options.Database = QString::fromLatin1(restored);
        timer.start();
        RestoreDatabase(server, packed, options);
        restore << timer.nsecsElapsed() / 1e6;
        admin.execute("DROP DATABASE IF EXISTS " + restored);
    }
    admin.execute("DROP DATABASE IF EXISTS " + databaseName.toUtf8());
    std::printf("backup_file_bytes=%lld\n", static_cast<long long>(QFile(packed).size()));
    std::printf("dump_file_bytes=%lld\n", static_cast<long long>(QFile(plain).size()));
    std::printf("dump_ms=%.1f\n", median(dump));
    std::printf("backup_ms=%.1f\n", median(backup));
    std::printf("load_ms=%.1f\n", median(load));
    std::printf("restore_ms=%.1f\n", median(restore));
    // Above 1 means slower than the server's tool, e.g. a 1500 ms backup against a 1000 ms dump
    // gives 1.50.
    std::printf("backup_vs_dump_ratio=%.2f\n", median(backup) / median(dump));
    std::printf("restore_vs_load_ratio=%.2f\n", median(restore) / median(load));
    return 0;
}
