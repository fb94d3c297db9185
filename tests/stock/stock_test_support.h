#pragma once

#include "data/dataset.h"
#include "orders/order_test_support.h"
#include "stock/stock_commands.h"
#include "stock/stock_operations.h"

#include <QLocale>

namespace mendora::test {

// The order desk of the order tests with the stock on it: the stock list and the card's
// cycles and fitted parts open, and the stock dialog's commands answering from the script,
// prices typed the Ukrainian way ("120,50").
class StockTest : public OrderCommandsTest
{
protected:
    StockTest() : stock(desk, questions, QLocale(QLocale::Ukrainian, QLocale::Ukraine)) {}

    // A stock line of a new part name; returns the line's id.
    qint64 addLine(const QString& name, const QString& count, const QString& price = "100.00")
    {
        sql(QStringLiteral("INSERT INTO sparepartsnames (name) VALUES ('%1')")
                .arg(QString(name).replace(u'\'', QStringLiteral("''"))));
        sql(QStringLiteral("INSERT INTO storespareparts (idsparepartname, costrepair, count) "
                           "VALUES (LAST_INSERT_ID(), %1, %2)")
                .arg(price, count.isEmpty() ? QStringLiteral("NULL") : count));
        const qint64 id = number(QStringLiteral("SELECT MAX(id) FROM storespareparts"));
        desk.stock.stockList()->refresh();
        return id;
    }
    // Makes `id` the stock window's current line.
    void selectLine(qint64 id)
    {
        ASSERT_TRUE(desk.stock.stockList()->locate(QStringLiteral("id"), id));
    }
    // Order `id` shown on the card: its cycles and parts open, its latest cycle current.
    void showCard(int id)
    {
        showOrder(id);
        desk.orders.cycles()->open();
        desk.orders.cycles()->last();
        desk.orders.works()->open();
        desk.orders.fittedParts()->open();
    }
    QString lineCount(qint64 id)
    {
        return value(QStringLiteral("SELECT IFNULL(count, 'NULL') FROM storespareparts "
                                    "WHERE id = %1")
                         .arg(id));
    }
    // The stock, the fitted parts, the cycles' money and the journal, to compare before
    // and after a refused or failed operation.
    QString stockSnapshot()
    {
        QString all;
        for (const char* query :
             {"SELECT * FROM storespareparts ORDER BY id",
              "SELECT * FROM sparepartsnames ORDER BY id",
              "SELECT * FROM mobilespareparts ORDER BY id",
              "SELECT id, costworks, costspareparts, costrepair FROM mobilefaults ORDER BY id",
              "SELECT kind, count, cost FROM stockmovements ORDER BY id"}) {
            for (const auto& row : db.connection().queryRows(query)) {
                for (const QByteArray& cell : row)
                    all +=
                        (cell.isNull() ? QStringLiteral("NULL") : QString::fromUtf8(cell)) + u'|';
                all += u'\n';
            }
            all += u'#';
        }
        return all;
    }
    // The journal as "kind count cost cycle order" lines, oldest first.
    QStringList journal()
    {
        QStringList lines;
        for (const auto& row : db.connection().queryRows(
                 "SELECT kind, count, IFNULL(cost, '-'), IFNULL(idmobilefaults, '-'),"
                 " IFNULL(idmobilerepair, '-'), idjobber FROM stockmovements ORDER BY id")) {
            QStringList cells;
            for (const QByteArray& cell : row)
                cells << QString::fromUtf8(cell);
            lines << cells.join(u' ');
        }
        return lines;
    }

    StockCommands stock;
};

} // namespace mendora::test
