// Backup and restore of a 200 000-order database, each against the server's own tools doing
// the same work alone in the same run: mariadb-dump writing the plain dump, and the mariadb
// client loading it into a new database. Its last lines are backup_vs_dump_ratio=... and
// restore_vs_load_ratio=...
#include "backup/database_backup.h"
#include "backup/dump_tools.h"
#include "data/connection.h"
#include "data/initial_database.h"
#include "mendora_version.h"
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

const QString databaseName = QStringLiteral("bench_backup");
constexpr int orderCount = 200000;
constexpr int rounds = 3;

ConnectionParams databaseParams()
{
    ConnectionParams params = test::serverParams();
    params.database = databaseName;
    return params;
}

void seed(Connection& admin)
{
    admin.execute("DROP DATABASE IF EXISTS " + databaseName.toUtf8());
    admin.execute("CREATE DATABASE " + databaseName.toUtf8() +
                  " CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_as_ci");
    admin.execute("USE " + databaseName.toUtf8());
    admin.executeScript(InitialDatabase::schemaScript());
    admin.execute("INSERT INTO administration (majorversion) VALUES ('" MENDORA_VERSION_TEXT "')");
    const QByteArray count = QByteArray::number(orderCount);
    admin.execute(
        "INSERT INTO maindatabase (id, docnum, statemain, stateextended, pstate, daterec, client, "
        "clntstate, contacts, devicetype, devicename, imei, mobilekit, idfaults, cost3, acost, "
        "cost1, cost2, payed, guaranty, greturn, battery, bcover, charger) "
        "SELECT seq, seq, ELT(1 + seq % 5, 1, 2, 4, 5, 7), seq % 128, 1, "
        "'2023-01-01' + INTERVAL (seq % 700) DAY, CONCAT('Клієнт Прізвище ', seq), seq % 4, "
        "CONCAT('+38050', LPAD(seq, 7, '0')), 'Телефон', CONCAT('Samsung Galaxy A', seq % 90), "
        "LPAD(seq * 7919, 15, '3'), 1 + 2 * (seq % 16), seq, (seq % 1000) + 0.5, 0, 0, 0, "
        "(seq % 1000) + 0.5, 0, 0, 0, 0, 0 FROM seq_1_to_" +
        count);
    admin.execute(
        "INSERT INTO mobilefaults (id, idmobilerepair, idjobber, datereceive, timereceive, "
        "statemain, stateextended, faults, memos, costaproxim, costconfirm, costworks, "
        "costspareparts, costrepair, costpayed, costservice) "
        "SELECT seq, seq, 1 + seq % 10, '2023-01-01' + INTERVAL (seq % 700) DAY, "
        "'10:00:00', 1, 0, 'Не вмикається', '', 100, 0, 200, 50, 250, 0, 10 "
        "FROM seq_1_to_" +
        count);
    admin.execute(
        "INSERT INTO mobileworks (idmobilefaults, idjobber, jobbername, daterepair, works, "
        "costworks, guarantytherm) SELECT seq, 1 + seq % 10, 'Майстер', "
        "'2023-01-02' + INTERVAL (seq % 700) DAY, 'Заміна роз''єму', 200, 30 "
        "FROM seq_1_to_" +
        count);
}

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
        dump << timer.nsecsElapsed() / 1e6;

        timer.start();
        BackupDatabase(databaseParams(), packed);
        backup << timer.nsecsElapsed() / 1e6;

        const QByteArray loaded = "bench_loaded";
        admin.execute("DROP DATABASE IF EXISTS " + loaded);
        timer.start();
        admin.execute("CREATE DATABASE " + loaded +
                      " CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_as_ci");
        runTool(DumpTools::clientProgram(),
                tools.connectionArguments() + QStringList{"--one-database", "bench_loaded"}, plain,
                {});
        load << timer.nsecsElapsed() / 1e6;
        admin.execute("DROP DATABASE IF EXISTS " + loaded);

        const QByteArray restored = "bench_restored";
        admin.execute("DROP DATABASE IF EXISTS " + restored);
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
    std::printf("backup_vs_dump_ratio=%.2f\n", median(backup) / median(dump));
    std::printf("restore_vs_load_ratio=%.2f\n", median(restore) / median(load));
    return 0;
}
