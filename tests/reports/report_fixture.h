#pragma once

#include "data/connection.h"
#include "reports/report_data.h"
#include "support/test_server.h"

#ifndef MENDORA_NO_GTEST
#include <gtest/gtest.h>
#endif
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace mendora::test {

// A shop's month in a few rows. Order 101 has two cycles: the first with three works (two of
// technician 3, one of technician 4) and a part, the second with no works and two parts;
// its client belongs to a group with a colour and has characters HTML must escape. 102 is
// issued on credit, 103 was repaired by technician 4 only, 104 is a guarantee return.
inline void SeedReportShop(Connection& c)
{
    c.execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
              "(1, 'Адмін', 'admin', 1, 323584), (3, 'Майстер', 'tech', 1, 2), "
              "(4, 'Інший', 'other', 1, 2)");
    // Red in the low byte: #302010 on the sheet.
    c.execute("INSERT INTO clientscategorys (id, name, color) VALUES (3, 'VIP', 1056816)");
    c.execute("INSERT INTO sparepartsnames (id, name) VALUES (1, 'Роз''єм USB-C'), (2, 'Скло'), "
              "(3, 'Плівка')");
    c.execute("INSERT INTO maindatabase (id, docnum, statemain, stateextended, client, clntstate, "
              "devicename, imei, contacts, payed, cost3, daterec) VALUES "
              "(1, 101, 1, 0, 'Коваль <Олена> & \"Ко\"', 3, 'Samsung A52', '356789012345678', "
              "'0501112233', 50, 150, '2026-12-01'),"
              "(2, 102, 7, 0, 'Борг', 0, 'Nokia 3310', '3519', NULL, 0, 70, '2026-12-02'),"
              "(3, 103, 5, 0, 'Інший клієнт', 0, 'Xiaomi', '3520', NULL, 30, 30, '2026-12-03'),"
              "(4, 104, 2, 1, 'Гарантія', 0, 'Apple', '3521', NULL, 0, 0, '2026-12-04')");
    c.execute("INSERT INTO mobilefaults (id, idmobilerepair, idjobber, timereceive, datereceive, "
              "dateissue, faults, costrepair, costpayed) VALUES "
              "(10, 1, 1, '10:30:00', '2026-12-01', '2026-12-03', 'Не вмикається', 150, 50),"
              "(11, 1, 1, '09:00:00', '2026-12-05', NULL, 'Розбите скло', 0, 0),"
              "(20, 2, 1, '11:00:00', '2026-12-02', '2026-12-02', 'Не заряджає', 70, 0),"
              "(30, 3, 1, '12:00:00', '2026-12-03', '2026-12-04', 'Шумить', 30, 30),"
              "(40, 4, 1, '13:00:00', '2026-12-04', NULL, 'Гарантія', 0, 0)");
    c.execute("INSERT INTO mobileworks (id, idmobilefaults, idjobber, jobbername, daterepair, "
              "works, costworks, guarantytherm) VALUES "
              "(1, 10, 3, 'Майстер', '2026-12-02', 'Заміна роз''єму', 100, 30),"
              "(2, 10, 3, 'Майстер', '2026-12-02', 'Чистка', 20, 0),"
              "(3, 10, 4, 'Інший', '2026-12-03', 'Прошивка', 30, 14),"
              "(4, 20, 3, 'Майстер', '2026-12-02', 'Заміна гнізда', 70, 30),"
              "(5, 30, 4, 'Інший', '2026-12-04', 'Змащення', 30, 0),"
              "(6, 40, 3, 'Майстер', '2026-12-05', 'Перевірка', 5, 0)");
    c.execute("INSERT INTO mobilespareparts (id, idmobilefaults, idsparepartname, idjobber, "
              "dateinstall, count, cost, costtotal) VALUES "
              "(1, 10, 1, 3, '2026-12-02 11:00:00', 1, 40, 40),"
              "(2, 11, 2, 3, '2026-12-06 10:00:00', 1, 60, 60),"
              "(3, 11, 3, 4, '2026-12-06 10:05:00', 1, 15, 15),"
              "(4, 20, 2, 3, '2026-12-02 12:00:00', 1, 25, 25)");
}

// A PDF's text as pdftotext lays it out.
inline QString PdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A request over the seeded orders, printed at a fixed time.
inline ReportRequest ShopRequest(const ConnectionParams& server, ReportKind kind,
                                 QList<qint64> ids = {1, 2, 3, 4})
{
    ReportRequest r;
    r.kind = kind;
    r.orderIds = ids;
    r.printed = QDateTime(QDate(2026, 12, 14), QTime(9, 5));
    r.server = server;
    return r;
}

#ifndef MENDORA_NO_GTEST
class ReportFixture : public ::testing::Test
{
protected:
    ReportFixture() : db(false) { SeedReportShop(db.connection()); }

    void sql(const char* statement) { db.connection().execute(statement); }

    ReportRequest request(ReportKind kind, QList<qint64> ids = {1, 2, 3, 4})
    {
        return ShopRequest(db.params(), kind, ids);
    }

    // Runs a Python reader over a file and gives back what it printed as JSON.
    static QJsonDocument python(const char* script, const QString& file)
    {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
        process.waitForFinished(120000);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(process.readAllStandardOutput());
    }
    static QString pdfText(const QString& file) { return PdfText(file); }

    ScratchDatabase db;
};
#endif

} // namespace mendora::test
