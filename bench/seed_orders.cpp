/*
 * Builds a benchmark database of `orderCount` orders with plain SQL. The old database is dropped,
 * a new one is created from the program's schema script, and then three bulk INSERT … SELECT
 * statements fill the orders, their repair cycles and their works. All rows come from the server's
 * seq_1_to_N sequence table, so the n-th row of each table is tied to the same number n.
 */
#include "seed_orders.h"

#include "data/connection.h"
#include "data/initial_database.h"

using namespace mendora;

void SeedOrdersDatabase(Connection& admin, const QString& database, int orderCount)
{
    // Dropping first lets the function run over a database left by an earlier run and always start
    // from empty tables.
    admin.execute("DROP DATABASE IF EXISTS " + database.toUtf8());
    admin.execute("CREATE DATABASE " + database.toUtf8() +
                  " CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_as_ci");
    // The schema script has to run inside the new database, so it is selected before the script
    // runs.
    admin.execute("USE " + database.toUtf8());
    admin.executeScript(InitialDatabase::schemaScript());
    const QByteArray count = QByteArray::number(orderCount);
    // Order ids and docnums are 1..orderCount. ELT(1 + seq % 5, …) cycles statemain through five
    // values: seq 7 gives 7 % 5 = 2, which is ELT(3, …) = 4. Receive dates spread over 700 days
    // from 2023-01-01.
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
    // One cycle per order, with id = idmobilerepair = seq. Technicians rotate through 1..10: seq
    // 25 gives 1 + 5 = 6.
    admin.execute(
        "INSERT INTO mobilefaults (id, idmobilerepair, idjobber, datereceive, timereceive, "
        "statemain, stateextended, faults, memos, costaproxim, costconfirm, costworks, "
        "costspareparts, costrepair, costpayed, costservice) "
        "SELECT seq, seq, 1 + seq % 10, '2023-01-01' + INTERVAL (seq % 700) DAY, "
        "'10:00:00', 1, 0, 'Не вмикається', '', 100, 0, 200, 50, 250, 0, 10 "
        "FROM seq_1_to_" +
        count);
    // Each works row points at cycle seq. The doubled quote is SQL's escape for an apostrophe
    // inside the literal.
    admin.execute(
        "INSERT INTO mobileworks (idmobilefaults, idjobber, jobbername, daterepair, works, "
        "costworks, guarantytherm) SELECT seq, 1 + seq % 10, 'Майстер', "
        "'2023-01-02' + INTERVAL (seq % 700) DAY, 'Заміна роз''єму', 200, 30 "
        "FROM seq_1_to_" +
        count);
}
