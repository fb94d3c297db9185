/*
 * Drives one Dataset on the workers table through open, navigation, editing, insert, cancel,
 * delete, filter, sort, refresh, column choice and close. After each step it checks that a
 * DatasetModel built on that dataset reports matching rows, columns, headers and cell text. A
 * QItemSelectionModel bound through bindSelection is expected to follow the dataset's current row
 * in both directions, while QAbstractItemModelTester in fatal mode checks every model signal for
 * consistency.
 */
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

using namespace mendora;

namespace {

TEST(DatasetModelTest, FollowsEveryChangeOfTheDatasetAndKeepsTheSelectionInStep)
{
    test::ScratchDatabase db(false);
    db.connection().execute(
        "INSERT INTO workers (name, active) VALUES ('a', 1), ('b', 0), ('c', 1)");
    Connection connection;
    connection.open(db.params());
    Dataset workers(connection);
    workers.setTable(QStringLiteral("workers"));
    DatasetModel model(&workers);
    // The tester is attached before the dataset opens, so it also checks the signals sent by open
    // and close.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QItemSelectionModel selection(&model);
    model.bindSelection(&selection);
    EXPECT_EQ(model.rowCount(), 0);

    workers.open();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), workers.fieldCount());
    const int name = model.columnOf(QStringLiteral("NAME"));
    EXPECT_EQ(model.headerData(name, Qt::Horizontal).toString(), QStringLiteral("name"));
    EXPECT_EQ(model.index(1, name).data().toString(), QStringLiteral("b"));
    // Row 1 is 'b', inserted with active 0, which the model is expected to show as the text False.
    EXPECT_EQ(model.index(1, model.columnOf(QStringLiteral("active"))).data().toString(),
              QStringLiteral("False"));
    EXPECT_EQ(selection.currentIndex().row(), 0);

    workers.moveTo(2);
    EXPECT_EQ(selection.currentIndex().row(), 2);
    selection.setCurrentIndex(model.index(1, name), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(workers.currentRow(), 1);

    // Editing a cell through the model moves the dataset to that row and puts it in Edit state,
    // and post then writes it.
    EXPECT_TRUE(model.setData(model.index(0, name), QStringLiteral("змінено")));
    EXPECT_EQ(workers.currentRow(), 0);
    EXPECT_EQ(workers.state(), DatasetState::Edit);
    workers.post();
    EXPECT_EQ(model.index(0, name).data().toString(), QStringLiteral("змінено"));

    workers.insert();
    EXPECT_EQ(model.rowCount(), 4);
    workers.cancel();
    EXPECT_EQ(model.rowCount(), 3);
    workers.append();
    workers.setValue(QStringLiteral("name"), QStringLiteral("d"));
    workers.post();
    EXPECT_EQ(model.rowCount(), 4);
    // After append and post, the selection is expected on the appended row, index 3.
    EXPECT_EQ(selection.currentIndex().row(), 3);
    workers.remove();
    EXPECT_EQ(model.rowCount(), 3);

    // The filter names the column Active in a different case and compares it with 'True', so the
    // two active rows remain.
    workers.setFilter(QStringLiteral("Active = 'True'"));
    EXPECT_EQ(model.rowCount(), 2);
    workers.setSort(QStringLiteral("name"), true);
    EXPECT_EQ(model.index(0, name).data().toString(), QStringLiteral("c"));
    workers.refresh();
    EXPECT_EQ(model.rowCount(), 2);

    // setFields chooses and orders the columns by name, here in a case that differs from the
    // table's, so name becomes column 1.
    model.setFields({QStringLiteral("login"), QStringLiteral("Name")});
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("c"));
    // A header set on the model is expected to replace the field name it shows.
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Ім'я"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ім'я"));

    workers.close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
