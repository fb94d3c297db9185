// The device catalogue and the IMEI look-up at the size of a large service centre: a brand
// with 2 000 models in a catalogue of 20 000, and 100 000 IMEI prefixes. Its last lines are
// catalogue_groups_ms=..., catalogue_models_ms=... and imei_lookup_ms=... (medians).
#include "app/desk_data.h"
#include "bench_timing.h"
#include "catalogues/imei_identification.h"
#include "data/dataset.h"
#include "support/test_server.h"
#include "users/session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <vector>

using namespace mendora;

using mendora::bench::median;
using mendora::bench::millisecondsOf;

namespace {

// One type (id 1); the big brand (id 2) with 2 000 models over Latin and Cyrillic first
// letters of both cases; 90 more brands (ids 3 to 92) sharing 18 000 models. The reference
// catalogue: 200 manufacturers, 5 000 models, 100 000 six-digit prefixes.
void seed(Connection& c)
{
    c.execute("INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон')");
    c.execute("INSERT INTO devicename (id, idparent, name) "
              "SELECT 1 + seq, 1, CONCAT('Brand ', seq) FROM seq_1_to_91");
    c.execute(
        "INSERT INTO devicename (idparent, name) "
        "SELECT 2, CONCAT(SUBSTRING('abcdefghijklmnopqrstuvwxyzABCDEFGHIJабвгдежзийклмнБВГД', "
        "1 + seq % 54, 1), ' ', seq) FROM seq_1_to_2000");
    c.execute("INSERT INTO devicename (idparent, name) "
              "SELECT 3 + seq % 90, CONCAT(CHAR(65 + seq % 26), ' model ', seq) "
              "FROM seq_1_to_18000");
    c.execute("INSERT INTO mobilecategorys (Id, Name) "
              "SELECT seq, CONCAT('Maker ', seq) FROM seq_1_to_200");
    c.execute("INSERT INTO mobilenames (id, pid, name) "
              "SELECT seq, 1 + seq % 200, CONCAT('Model ', seq) FROM seq_1_to_5000");
    c.execute("INSERT INTO mobileimeiparts (imeipart, pid) "
              "SELECT LPAD(300000 + seq * 7, 6, '0'), 1 + seq % 5000 FROM seq_1_to_100000");
    c.execute("ANALYZE TABLE devicename, mobilenames, mobileimeiparts, mobilecategorys");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    test::ScratchDatabase db(false);
    seed(db.connection());

    Session session;
    DeskData desk(session);
    desk.dm.Connect(db.params());
    desk.dm.OpenAfterLogin();
    Dataset* brands = desk.catalogues.brands();
    Dataset* groups = desk.catalogues.modelGroups();
    Dataset* models = desk.catalogues.models();
    desk.catalogues.deviceTypes()->locate(QStringLiteral("name"), QStringLiteral("Телефон"));
    if (!brands->locate(QStringLiteral("id"), 2)) {
        std::fprintf(stderr, "the big brand is missing\n");
        return 1;
    }
    std::printf("groups of the big brand: %d\n", groups->recordCount());

    constexpr int runs = 30;
    std::vector<double> groupTimes;
    std::vector<double> modelTimes;
    for (int run = 0; run < runs; ++run) {
        // Moving to the brand reads its letter groups, and with them the models of the first
        // group: what the user waits for, counted whole.
        brands->locate(QStringLiteral("id"), 3);
        groupTimes.push_back(millisecondsOf([&] { brands->locate(QStringLiteral("id"), 2); }));
        groups->moveTo(run % std::max(1, groups->recordCount()));
        modelTimes.push_back(millisecondsOf([&] { models->reread(); }));
    }
    std::printf("models of the last group: %d\n", models->recordCount());

    std::vector<double> lookupTimes;
    int found = 0;
    for (int run = 0; run < 200; ++run) {
        const QString imei = QStringLiteral("%1123456789")
                                 .arg(300000 + (run * 3571 % 100000) * 7, 6, 10, QChar(u'0'));
        lookupTimes.push_back(millisecondsOf(
            [&] { found += int(FindImeiMatches(desk.dm.connection(), imei).size()); }));
    }
    std::printf("prefixes found: %d of 200\n", found);

    std::printf("catalogue_groups_ms=%.2f\n", median(groupTimes));
    std::printf("catalogue_models_ms=%.2f\n", median(modelTimes));
    std::printf("imei_lookup_ms=%.3f\n", median(lookupTimes));
    return 0;
}
