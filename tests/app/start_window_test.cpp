/*
 * A Qt Test case for StartWindow: two orders go into a scratch database and the window is built on
 * that connection. Its QTableWidget must then list the higher docnum first, with the client shown
 * in the third column.
 */
#include "app/start_window.h"
#include "support/test_server.h"

#include <QTableWidget>
#include <QtTest>

using namespace mendora;

class StartWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheOrdersNewestFirst()
    {
        test::ScratchDatabase db(false);
        db.connection().execute("INSERT INTO maindatabase (docnum, client, devicename) VALUES "
                                "(1, 'Іваненко', 'Nokia 3310'), (2, 'Ґудзь', 'Apple iPhone 13')");
        StartWindow window(db.connection());
        auto* grid = window.findChild<QTableWidget*>();
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Ґудзь"));
    }
};

QTEST_MAIN(StartWindowTest)
#include "start_window_test.moc"
