/*
 * Checks the IMEI-prefix model picker against a scratch database. init seeds one manufacturer, two
 * of its models and two prefix rows that share one prefix, plus one order row with an empty device
 * name. It then opens a dataset over the orders table and builds a shown card that holds a device
 * box and an IMEI box. Each test calls LookUpAndShow with the connection, an IMEI, the IMEI box,
 * the order dataset, the target field and the device box. It drives the list by keys and reads the
 * stored name back through SQL. The last test checks the IMEI check mark widget on its own.
 */
#include "catalogues/imei_part_form.h"
#include "catalogues/widgets/imei_check_mark.h"
#include "data/dataset.h"
#include "support/test_server.h"

#include <memory>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace mendora;

// The list of the models of an IMEI prefix, writing the chosen one into the order.
class ImeiPartFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    // Dataset over maindatabase that the form writes into; after a choice its state must be back
    // in Browse.
    std::unique_ptr<Dataset> order;
    std::unique_ptr<TImeiPartForm> form;
    std::unique_ptr<QWidget> card;
    // Both boxes are children of card, so resetting card deletes them; the raw pointers must not
    // be used after cleanup.
    QLineEdit* deviceBox = nullptr;
    QLineEdit* imeiButton = nullptr;

    QByteArray storedDeviceName()
    {
        // Reads the seeded order straight from the table, so the check sees what reached the
        // database and not only what the dataset holds.
        return db->connection().queryValue("SELECT devicename FROM maindatabase WHERE id = 1");
    }

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<test::ScratchDatabase>(false);
        Connection& c = db->connection();
        c.execute("INSERT INTO mobilecategorys (Id, Name) VALUES (2, 'Samsung')");
        c.execute("INSERT INTO mobilenames (id, pid, name) VALUES (20, 2, 'A50'), (21, 2, 'S9')");
        // The same prefix points at both models, and S9 is inserted first; the test still expects
        // S9 on the list's second row.
        c.execute("INSERT INTO mobileimeiparts (imeipart, pid) VALUES ('352000', 21), "
                  "('352000', 20)");
        // The device name starts empty, so any write by the form shows up, and the check for no
        // write compares against an empty value.
        c.execute("INSERT INTO maindatabase (id, docnum, imei, devicename) VALUES "
                  "(1, 1, '352000123456789', '')");
        order = std::make_unique<Dataset>(c);
        order->setTable(QStringLiteral("maindatabase"));
        order->open();
        card = std::make_unique<QWidget>();
        deviceBox = new QLineEdit(card.get());
        imeiButton = new QLineEdit(card.get());
        imeiButton->move(0, 30);
        card->show();
        form = std::make_unique<TImeiPartForm>();
    }

    void cleanup()
    {
        // Members go in the reverse of their creation order, so the form and the dataset are gone
        // before the database they were given.
        form.reset();
        card.reset();
        order.reset();
        db.reset();
    }

    void enterWritesTheChosenModelIntoTheOrder()
    {
        // The full 15-digit IMEI finds both models of prefix 352000, so the list holds two
        // matches.
        form->LookUpAndShow(db->connection(), QStringLiteral("352000123456789"), imeiButton,
                            order.get(), QStringLiteral("devicename"), deviceBox);
        QVERIFY(form->isVisible());
        QCOMPARE(form->size(), TImeiPartForm::DesignedSize);
        QCOMPARE(form->matches().size(), 2);
        // Column 1 holds the model name.
        QCOMPARE(form->list()->model()->index(1, 1).data().toString(), QStringLiteral("S9"));
        form->list()->setCurrentIndex(form->list()->model()->index(1, 0));
        // Return is sent only as a key release, and that is enough for the form to take the
        // current row, write it and close.
        QTest::keyRelease(form->list(), Qt::Key_Return);
        QVERIFY(!form->isVisible());
        // The written value is the manufacturer name, a space and the model name: Samsung plus S9
        // gives "Samsung S9".
        QCOMPARE(storedDeviceName(), QByteArray("Samsung S9"));
        QCOMPARE(order->state(), DatasetState::Browse);
        // After writing, the form no longer holds a target, so a later key cannot write into the
        // order again.
        QVERIFY(!form->hasTarget());
    }

    void escapeAndAnEmptyListWriteNothing()
    {
        form->LookUpAndShow(db->connection(), QStringLiteral("352000"), imeiButton, order.get(),
                            QStringLiteral("devicename"), deviceBox);
        QTest::keyClick(form->list(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        QVERIFY(!form->hasTarget());
        QCOMPARE(storedDeviceName(), QByteArray(""));

        // No prefix row matches 999999, so the list is empty, and Return then only closes the
        // form.
        form->LookUpAndShow(db->connection(), QStringLiteral("999999"), imeiButton, order.get(),
                            QStringLiteral("devicename"), deviceBox);
        QCOMPARE(form->list()->model()->rowCount(), 0);
        QTest::keyRelease(form->list(), Qt::Key_Return);
        QVERIFY(!form->isVisible());
        QCOMPARE(storedDeviceName(), QByteArray(""));
    }

    void theCheckMarkFollowsTheImeiBox()
    {
        QLineEdit box;
        ImeiCheckMark mark;
        mark.follow(&box);
        // The mark carries a text even before the box has any input.
        QVERIFY(!mark.text().isEmpty());
        // Of two 15-digit numbers that differ only in the last digit, only the second shows the
        // mark, and a 14-digit number hides it like the first.
        for (const auto& [imei, shown] : {std::pair{"490154203237518", false},
                                          {"490154203237517", true},
                                          {"49015420323751", false}}) {
            box.setText(QString::fromLatin1(imei));
            // The mark updates as soon as the followed box's text changes, with no other call.
            QCOMPARE(!mark.isHidden(), shown);
        }
    }
};

QTEST_MAIN(ImeiPartFormTest)
#include "imei_part_form_test.moc"
