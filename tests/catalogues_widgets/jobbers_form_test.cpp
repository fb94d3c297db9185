/*
 * Tests the technician picker over a workers dataset filtered to active users. init seeds four
 * workers, with active set to 1, 0, 1 and NULL, opens a Dataset with the filter Active = 'True',
 * and gives it to the form as its data source. ShowForHandler calls a callback with id and name,
 * tied to an owner object. ShowForField writes a chosen column into a line edit and the id into
 * its WorkerIdProperty. Both entry points are checked for choosing, closing without a choice and
 * being forgotten afterwards. The two helpers drive and read the list view by its first column.
 */
#include "catalogues/jobbers_form.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "support/test_server.h"

#include <memory>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace mendora;

namespace {

void doubleClickRow(QTableView* list, int row)
{
    // The centre of the row's first cell, in viewport coordinates, as the mouse functions expect.
    const QPoint centre = list->visualRect(list->model()->index(row, 0)).center();
    // A plain click comes before the double-click, as real input delivers one before the other.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

QStringList shownColumn(const QTableView* list)
{
    QStringList texts;
    // Reads column 0 only, the single column the form shows.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << list->model()->index(row, 0).data().toString();
    return texts;
}

} // namespace

// The technician list over the active users as the data module defines them.
class JobbersFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<Dataset> activeUsers;
    std::unique_ptr<TJobbersForm> form;

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<test::ScratchDatabase>(false);
        // The NULL active value and the 0 value both check that the filter keeps only rows with
        // active = 1.
        db->connection().execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                                 "(1, 'Адмін', 'admin', 1, 0), (2, 'Звільнений', 'gone', 0, 0), "
                                 "(3, 'Майстер', 'tech', 1, 0), (4, 'Новий', 'new', NULL, 0)");
        activeUsers = std::make_unique<Dataset>(db->connection());
        activeUsers->setTable(QStringLiteral("workers"));
        // The text 'True' selects the rows stored as 1; the list shown is Адмін and Майстер only.
        activeUsers->setFilter(QStringLiteral("Active = 'True'"));
        activeUsers->open();
        form = std::make_unique<TJobbersForm>();
        form->setDataSource(activeUsers.get());
    }

    void cleanup()
    {
        form.reset();
        activeUsers.reset();
        db.reset();
    }

    void listsTheNamesOfActiveUsersOnly()
    {
        QObject owner;
        // A handler that ignores its arguments; this test checks only layout, position and
        // contents.
        form->ShowForHandler(QPoint(20, 30), &owner, [](int, const QString&) {});
        QCOMPARE(form->size(), TJobbersForm::DesignedSize);
        QCOMPARE(form->pos(), QPoint(20, 30));
        QCOMPARE(shownColumn(form->list()), (QStringList{"Адмін", "Майстер"}));
        QCOMPARE(form->list()->model()->columnCount(), 1);
        QVERIFY(form->list()->horizontalHeader()->isHidden());
    }

    // The handler gets the id and the name once; a later choice reaches it no more, and a
    // handler whose owner is gone is not called.
    void aHandlerReceivesTheTechnicianOnce()
    {
        // The owner lives in a unique_ptr so the test can destroy it between showing and choosing.
        auto owner = std::make_unique<QObject>();
        QList<std::pair<int, QString>> received;
        form->ShowForHandler(QPoint(), owner.get(), [&](int id, const QString& name) {
            received.append({id, name});
        });
        // Row 1 of the active list is Майстер, whose id is 3.
        doubleClickRow(form->list(), 1);
        QCOMPARE(received, (QList<std::pair<int, QString>>{{3, QStringLiteral("Майстер")}}));
        QVERIFY(!form->isVisible());

        // Shown again without a new handler: the earlier one was dropped after its single call, so
        // a second choice changes nothing.
        form->show();
        doubleClickRow(form->list(), 0);
        QCOMPARE(received.size(), 1);

        form->ShowForHandler(QPoint(), owner.get(), [&](int id, const QString& name) {
            received.append({id, name});
        });
        // The owner is destroyed before the choice, so the handler is skipped, yet the form still
        // hides.
        owner.reset();
        doubleClickRow(form->list(), 0);
        QCOMPARE(received.size(), 1);
        QVERIFY(!form->isVisible());
    }

    // The field gets the chosen column's text and the technician's id; the list goes back to
    // its own dataset, the names and the first row.
    void aFieldReceivesTheColumnAndTheId()
    {
        QLineEdit filter;
        // With no column or dataset given, the field gets the name column from the active-user
        // dataset.
        form->ShowForField(QPoint(), &filter);
        doubleClickRow(form->list(), 1);
        QCOMPARE(filter.text(), QStringLiteral("Майстер"));
        QCOMPARE(filter.property(TJobbersForm::WorkerIdProperty).toInt(), 3);
        // After the choice the dataset is back on its first row, though row 1 was chosen.
        QCOMPARE(activeUsers->currentRow(), 0);
        QVERIFY(!form->isVisible());

        Dataset everyone(db->connection());
        // An id that is not a number reaches the field as 0.
        everyone.setSql(QStringLiteral("SELECT IF(id = 2, 'x2', id) AS id, name, login "
                                       "FROM workers ORDER BY workers.id"));
        everyone.open();
        // The login column of all four workers, ordered by id, including the inactive ones.
        form->ShowForField(QPoint(), &filter, QStringLiteral("login"), &everyone);
        QCOMPARE(shownColumn(form->list()), (QStringList{"admin", "gone", "tech", "new"}));
        doubleClickRow(form->list(), 1);
        QCOMPARE(filter.text(), QStringLiteral("gone"));
        QCOMPARE(filter.property(TJobbersForm::WorkerIdProperty), QVariant(0));

        // After a choice from another dataset, the list model is again bound to activeUsers and
        // its name field.
        auto* model = qobject_cast<DatasetModel*>(form->list()->model());
        QVERIFY(model);
        QCOMPARE(model->dataset(), activeUsers.get());
        QCOMPARE(model->fieldAt(0), QStringLiteral("name"));
    }

    void closingWithoutAChoiceLeavesTheFieldAndForgetsIt()
    {
        QLineEdit filter;
        filter.setText(QStringLiteral("Всі"));
        form->ShowForField(QPoint(), &filter);
        // WindowDeactivate hides the form like a click elsewhere. A later double-click on the
        // re-shown list leaves the text as it was and sets no id property.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(form.get(), &deactivate);
        QVERIFY(!form->isVisible());
        form->show();
        doubleClickRow(form->list(), 1);
        QCOMPARE(filter.text(), QStringLiteral("Всі"));
        QVERIFY(!filter.property(TJobbersForm::WorkerIdProperty).isValid());
    }
};

QTEST_MAIN(JobbersFormTest)
#include "jobbers_form_test.moc"
