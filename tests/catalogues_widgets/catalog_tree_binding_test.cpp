/*
 * Drives CatalogTreeBinding through a real QTreeWidget over a scratch fault catalogue. The table
 * is sorted by Name, a child dataset is tied to it by ParentId = Id, and a cycle dataset on
 * mobilefaults builds the tree when it opens and empties it when it closes. Each slot gets fresh
 * objects from init and drops them in cleanup. Keys and mouse clicks reach a shown, active tree
 * through QTest, and the checks compare both the nodes and the faults rows that the edits write.
 * They cover top-level building, reading children on expansion, insert, rename, branch delete, and
 * what a double-clicked leaf does with and without a memo.
 */
#include "catalogues/widgets/catalog_tree_binding.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/widgets/db_memo.h"
#include "support/test_server.h"

#include <memory>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace mendora;

namespace {

// Three levels under "Живлення", two under "Дисплей", a leaf at the top.
const char* const Faults = "INSERT INTO faults (Id, ParentId, Name) VALUES "
                           "(1, -1, 'Дисплей'), (2, 1, 'Розбитий'), (3, 1, 'Не світить'), "
                           "(4, -1, 'Живлення'), (5, 4, 'Не заряджається'), (6, 5, 'Роз''єм'), "
                           "(7, -1, 'Вода')";

// Takes each node's first-column text.
QStringList texts(const QList<QTreeWidgetItem*>& nodes)
{
    QStringList result;
    for (const QTreeWidgetItem* node : nodes)
        result << node->text(0);
    return result;
}

QStringList topLevel(const QTreeWidget& tree)
{
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        nodes << tree.topLevelItem(i);
    return texts(nodes);
}

QStringList childNames(const QTreeWidgetItem* node)
{
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < node->childCount(); ++i)
        nodes << node->child(i);
    return texts(nodes);
}

// findItems without MatchRecursive searches only the top level; the result is nullptr when no top
// node has the name.
QTreeWidgetItem* topNode(const QTreeWidget& tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// The fault tree over a scratch database: the table and its child dataset as the data module
// makes them, and the order's cycle as the trigger whose `faults` the memo shows.
class CatalogTreeBindingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<Dataset> table;
    std::unique_ptr<Dataset> child;
    // Reads mobilefaults; the binding follows its opening and closing, and the memo edits its
    // faults field.
    std::unique_ptr<Dataset> cycle;
    std::unique_ptr<QTreeWidget> tree;
    std::unique_ptr<TDBMemo> memo;

    // The default condition "1" counts every row.
    int rowCount(const char* where = "1")
    {
        return db->connection()
            .queryValue(QByteArray("SELECT COUNT(*) FROM faults WHERE ") + where)
            .toInt();
    }

    // Binds the tree with the cycle open and shows it, so that editors take the keys.
    CatalogTreeBinding* bind(bool withMemo = true)
    {
        // Opened before binding, so the tree is built as soon as the binding exists.
        cycle->open();
        auto* binding = new CatalogTreeBinding(tree.get(), child.get(), table.get(), cycle.get(),
                                               withMemo ? memo.get() : nullptr);
        tree->show();
        tree->activateWindow();
        // On failure QVERIFY returns from the enclosing function, which a function returning a
        // pointer cannot do, so the check runs inside a void lambda; a failure is recorded but
        // bind still returns.
        [&] { QVERIFY(QTest::qWaitForWindowActive(tree.get())); }();
        return binding;
    }

    // The open editor (closed ones wait hidden for their deletion).
    QLineEdit* editor()
    {
        for (QLineEdit* edit : tree->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }

    void doubleClick(QTreeWidgetItem* node)
    {
        // Both clicks land on the node's centre, in viewport coordinates.
        const QPoint centre = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
    }

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<test::ScratchDatabase>(false);
        // Seeds the seven faults, one order and one mobilefaults row tied to that order by
        // idmobilerepair.
        db->connection().execute(Faults);
        db->connection().execute("INSERT INTO maindatabase (id, docnum, statemain) VALUES "
                                 "(1, 101, 1)");
        db->connection().execute("INSERT INTO mobilefaults (id, idmobilerepair) VALUES (10, 1)");
        table = std::make_unique<Dataset>(db->connection());
        table->setTable(QStringLiteral("faults"));
        table->setSort(QStringLiteral("Name"));
        child = std::make_unique<Dataset>(db->connection());
        child->setTable(QStringLiteral("faults"));
        // The child follows the table's current row through ParentId = Id.
        child->setMaster(table.get(), {{QStringLiteral("ParentId"), QStringLiteral("Id")}});
        cycle = std::make_unique<Dataset>(db->connection());
        cycle->setSql(QStringLiteral("SELECT * FROM mobilefaults"));
        // The master opens before its child.
        table->open();
        child->open();
        tree = std::make_unique<QTreeWidget>();
        memo = std::make_unique<TDBMemo>();
        memo->setDataField(cycle.get(), QStringLiteral("faults"));
    }

    void cleanup()
    {
        // Widgets go first, then the datasets from the most dependent to the master, and the
        // database last.
        tree.reset();
        memo.reset();
        cycle.reset();
        child.reset();
        table.reset();
        db.reset();
    }

    // The top level by name, a placeholder under each entry that has entries; the table's
    // filter is gone afterwards. The trigger's closing empties the tree, its opening and F5
    // build it again from what the table holds then.
    void theTriggerBuildsTheTopLevelAndItsClosingEmptiesIt()
    {
        // Bound while the cycle is closed, so the tree stays empty until the cycle opens.
        auto* binding = new CatalogTreeBinding(tree.get(), child.get(), table.get(), cycle.get());
        QCOMPARE(tree->topLevelItemCount(), 0);
        cycle->open();
        QCOMPARE(topLevel(*tree), (QStringList{"Вода", "Дисплей", "Живлення"}));
        QTreeWidgetItem* display = topNode(*tree, QStringLiteral("Дисплей"));
        QCOMPARE(display->childCount(), 1);
        // Дисплей has entries that are not read yet, so it holds a single placeholder that makes
        // it expandable; Вода has none and gets no placeholder.
        QVERIFY(CatalogTreeBinding::isPlaceholder(display->child(0)));
        QCOMPARE(topNode(*tree, QStringLiteral("Вода"))->childCount(), 0);
        // Each node carries its row's Id and ParentId under the binding's roles.
        QCOMPARE(display->data(0, CatalogTreeBinding::IdRole).toInt(), 1);
        QCOMPARE(display->data(0, CatalogTreeBinding::ParentIdRole).toInt(), -1);
        QVERIFY(table->filter().isEmpty());
        QCOMPARE(table->recordCount(), 7);

        cycle->close();
        QCOMPARE(tree->topLevelItemCount(), 0);
        cycle->open();
        QCOMPARE(tree->topLevelItemCount(), 3);

        // Added directly in the database; only the F5 rebuild below brings it into the tree, where
        // it sorts first.
        db->connection().execute("INSERT INTO faults (Id, ParentId, Name) VALUES (8, -1, 'Аудіо')");
        tree->setCurrentItem(nullptr);
        QTest::keyClick(tree.get(), Qt::Key_F5);
        QCOMPARE(topLevel(*tree), (QStringList{"Аудіо", "Вода", "Дисплей", "Живлення"}));
        Q_UNUSED(binding)
    }

    // Bound while the trigger is open already, the tree is built at once.
    void expandingReadsTheEntriesAsTheyAreNow()
    {
        bind(false);
        QTreeWidgetItem* display = topNode(*tree, QStringLiteral("Дисплей"));
        // Expanding replaces the placeholder with Дисплей's rows as read now, sorted by name.
        display->setExpanded(true);
        QCOMPARE(childNames(display), (QStringList{"Не світить", "Розбитий"}));
        QCOMPARE(display->child(0)->data(0, CatalogTreeBinding::ParentIdRole).toInt(), 1);

        // Another desk deletes everything under "Живлення" after the top level was read.
        test::ScratchDatabase* other = db.get();
        Connection desk;
        desk.open(other->params());
        // Removes rows 5 and 6, so Живлення keeps its placeholder while nothing is left under it.
        desk.execute("DELETE FROM faults WHERE ParentId IN (4, 5)");
        QTreeWidgetItem* power = topNode(*tree, QStringLiteral("Живлення"));
        power->setExpanded(true);
        // The expansion reads the rows as they are now and finds none.
        QCOMPARE(power->childCount(), 0);
    }

    void insertAndEscapeLeaveNoRowAndNoNode()
    {
        bind();
        tree->setCurrentItem(topNode(*tree, QStringLiteral("Вода")));
        // Insert alone adds a new top-level sibling of Вода with an open editor; no row is written
        // yet.
        QTest::keyClick(tree.get(), Qt::Key_Insert);
        QCOMPARE(tree->topLevelItemCount(), 4);
        QVERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_Escape);
        // The node goes away only after the key press has been handled, so the count is polled.
        QTRY_COMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(rowCount(), 7);
        // An entry confirmed without a name is not written either.
        QTest::keyClick(tree.get(), Qt::Key_Insert);
        QVERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_COMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(rowCount(), 7);
    }

    void aNamedNewEntryGetsItsParentsId_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("asChild");
        QTest::addColumn<int>("parentId");
        QTest::addColumn<QString>("parentNode");
        QTest::addColumn<int>("siblings");
        // A sibling of Вода goes to the top with parent -1 (4 top nodes). Ctrl+Insert on the
        // unexpanded Дисплей reads its two entries first, so it ends with 3. A sibling of Розбитий
        // gets parent 1. A child of the leaf Вода gets parent 7 and is its only child.
        QTest::newRow("sibling at the top level") << "Вода" << false << -1 << QString() << 4;
        QTest::newRow("child of an unread entry") << "Дисплей" << true << 1 << "Дисплей" << 3;
        QTest::newRow("sibling one level down") << "Розбитий" << false << 1 << "Дисплей" << 3;
        QTest::newRow("child of a leaf") << "Вода" << true << 7 << "Вода" << 1;
    }

    void aNamedNewEntryGetsItsParentsId()
    {
        QFETCH(QString, selected);
        QFETCH(bool, asChild);
        QFETCH(int, parentId);
        QFETCH(QString, parentNode);
        QFETCH(int, siblings);
        bind();
        // Дисплей is expanded only for the Розбитий row, whose node must exist in the tree to be
        // selected; for the other rows it stays unread.
        topNode(*tree, QStringLiteral("Дисплей"))->setExpanded(selected == u"Розбитий");
        QTreeWidgetItem* start =
            tree->findItems(selected, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(start);
        tree->setCurrentItem(start);
        // Ctrl makes the new entry a child of the current node; without it the entry is a sibling.
        QTest::keyClick(tree.get(), Qt::Key_Insert, asChild ? Qt::ControlModifier : Qt::NoModifier);
        QVERIFY(editor());
        editor()->setText(QStringLiteral("Екран"));
        QTest::keyClick(editor(), Qt::Key_Return);
        // The row is written only after the editor closes, so the count is polled.
        QTRY_COMPARE(rowCount("Name = 'Екран'"), 1);
        QCOMPARE(db->connection().queryValue("SELECT ParentId FROM faults WHERE Name = 'Екран'"),
                 QByteArray::number(parentId));
        QTreeWidgetItem* node =
            tree->findItems(QStringLiteral("Екран"), Qt::MatchExactly | Qt::MatchRecursive)
                .value(0);
        QVERIFY(node);
        // The node's IdRole holds the id the database assigned.
        QCOMPARE(node->data(0, CatalogTreeBinding::IdRole).toByteArray(),
                 db->connection().queryValue("SELECT Id FROM faults WHERE Name = 'Екран'"));
        QCOMPARE(node->parent() ? node->parent()->text(0) : QString(), parentNode);
        // A parent's own entries were read before the new one joined them.
        QCOMPARE(node->parent() ? node->parent()->childCount() : tree->topLevelItemCount(),
                 siblings);
    }

    // Only Insert alone and Ctrl+Insert add an entry; with Shift, Alt or another modifier
    // held (alone or beside Ctrl) the key leaves the tree and the table as they were.
    void insertWithAnotherModifierAddsNothing_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Meta") << Qt::KeyboardModifiers(Qt::MetaModifier);
        QTest::newRow("Ctrl+Shift") << (Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Alt") << (Qt::ControlModifier | Qt::AltModifier);
    }

    void insertWithAnotherModifierAddsNothing()
    {
        // Each row presses Insert with a set of modifiers that is neither none nor Ctrl alone.
        QFETCH(Qt::KeyboardModifiers, modifiers);
        bind();
        QTreeWidgetItem* water = topNode(*tree, QStringLiteral("Вода"));
        tree->setCurrentItem(water);
        QTest::keyClick(tree.get(), Qt::Key_Insert, modifiers);
        QVERIFY(!editor());
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(water->childCount(), 0);
        QCOMPARE(rowCount(), 7);
        // The tree is not left marked as adding: Insert alone still adds.
        QTest::keyClick(tree.get(), Qt::Key_Insert);
        QVERIFY(editor());
        QCOMPARE(tree->topLevelItemCount(), 4);
    }

    void renamingWritesTheNameByItsId()
    {
        bind();
        QTreeWidgetItem* water = topNode(*tree, QStringLiteral("Вода"));
        tree->setCurrentItem(water);
        // F2 opens the editor on the current node.
        QTest::keyClick(tree.get(), Qt::Key_F2);
        QVERIFY(editor());
        editor()->setText(QStringLiteral("Волога"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_COMPARE(db->connection().queryValue("SELECT Name FROM faults WHERE Id = 7"),
                     QByteArray("Волога"));
        // Renaming updates row 7 in place and adds no row.
        QCOMPARE(rowCount(), 7);
    }

    // Delete takes the entry with everything under it, also what was never expanded.
    void deletingRemovesTheWholeBranch()
    {
        bind();
        tree->setCurrentItem(topNode(*tree, QStringLiteral("Живлення")));
        // Delete removes Живлення with 5 and its child 6, although Живлення was never expanded and
        // those nodes were never read.
        QTest::keyClick(tree.get(), Qt::Key_Delete);
        QCOMPARE(topLevel(*tree), (QStringList{"Вода", "Дисплей"}));
        QCOMPARE(rowCount("Id IN (4, 5, 6)"), 0);
        QCOMPARE(rowCount(), 4);
    }

    // A row that cannot go keeps the whole branch: the descendants deleted before it return.
    void aBranchThatCannotBeDeletedWhollyStays()
    {
        // The trigger refuses only the delete of row 4, so rows 5 and 6 could go on their own.
        db->connection().execute(
            "CREATE TRIGGER keep_power BEFORE DELETE ON faults FOR EACH ROW "
            "IF OLD.Id = 4 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept'; END IF");
        auto* binding = bind();
        QTreeWidgetItem* power = topNode(*tree, QStringLiteral("Живлення"));
        // DeleteSubtree is called directly, so the DatabaseError reaches the test.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, binding->DeleteSubtree(power));
        QCOMPARE(rowCount(), 7);
        QCOMPARE(topLevel(*tree), (QStringList{"Вода", "Дисплей", "Живлення"}));
    }

    void doubleClickingALeafAppendsItsLineToTheMemo()
    {
        bind();
        QTreeWidgetItem* water = topNode(*tree, QStringLiteral("Вода"));
        doubleClick(water);
        doubleClick(water);
        // Each double click appends the leaf's name as a new line. The field joins lines with CR
        // LF, while the memo shows them with plain line feeds.
        QCOMPARE(cycle->text(QStringLiteral("faults")), QStringLiteral("Вода\r\nВода"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Вода\nВода"));
        // Written into the field, not posted.
        QVERIFY(cycle->isEditing());
        QVERIFY(db->connection().queryValue("SELECT faults FROM mobilefaults").isEmpty());
        // An entry with entries under it is no leaf.
        doubleClick(topNode(*tree, QStringLiteral("Дисплей")));
        // The double click on Дисплей leaves the field as it was.
        QCOMPARE(cycle->text(QStringLiteral("faults")), QStringLiteral("Вода\r\nВода"));
    }

    void withoutAMemoALeafIsAnnounced()
    {
        CatalogTreeBinding* binding = bind(false);
        // With no memo bound, the double click emits leafChosen once and leaves the cycle out of
        // edit.
        QSignalSpy chosen(binding, &CatalogTreeBinding::leafChosen);
        doubleClick(topNode(*tree, QStringLiteral("Вода")));
        QCOMPARE(chosen.count(), 1);
        QVERIFY(!cycle->isEditing());
    }
};

// Creates the application and runs every private slot as a test function, with init before and
// cleanup after each one.
QTEST_MAIN(CatalogTreeBindingTest)
#include "catalog_tree_binding_test.moc"
