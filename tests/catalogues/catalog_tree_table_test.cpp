/*
 * Checks CatalogTreeTable against each of the three tree catalogues the desk opens, with the same
 * four rows seeded into every table. Each catalogue is read level by level through Children.
 * Afterwards it must leave its table unfiltered and holding all of its rows. It must also append,
 * rename and remove an entry by the id that Append returns.
 */
#include "app/desk_data.h"
#include "catalogues/catalog_tree_table.h"
#include "support/test_server.h"
#include "users/session.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// Lists the entry names in the order given and marks each entry that has entries under it with a
// trailing '+', so "Дисплеї+" means Дисплеї has children.
QStringList names(const QList<CatalogEntry>& entries)
{
    QStringList result;
    for (const CatalogEntry& entry : entries)
        result << entry.name + (entry.hasChildren ? QStringLiteral("+") : QString());
    return result;
}

} // namespace

// The three catalogues of the data module, over their own datasets: the part categories
// spell their columns in lower case.
TEST(CatalogTreeTable, ReadsEachCatalogueOfTheDataModuleByLevel)
{
    test::ScratchDatabase db(false);
    // The same rows go into all three tables: 1 and 3 sit at the top with parent -1, and 2 and 4
    // sit under 1, so only Дисплеї has children.
    for (const char* table : {"faults", "works", "sparepartscategorys"})
        db.connection().execute(QByteArray("INSERT INTO ") + table +
                                " VALUES (1, -1, 'Дисплеї'), (2, 1, 'Тачскріни'), "
                                "(3, -1, 'Акумулятори'), (4, 1, 'Модулі')");
    Session session;
    DeskData desk(session);
    desk.dm.Connect(db.params());
    desk.dm.OpenAfterLogin();
    // Pairs each catalogue's child dataset with its table, in the order CatalogTreeTable's
    // constructor takes them.
    const struct
    {
        Dataset* child;
        Dataset* table;
    } catalogues[] = {{desk.catalogues.faultChildren(), desk.catalogues.faults()},
                      {desk.catalogues.workChildren(), desk.catalogues.works()},
                      {desk.stock.subcategories(), desk.stock.categories()}};
    for (const auto& catalogue : catalogues) {
        CatalogTreeTable entries(catalogue.child, catalogue.table);
        ASSERT_TRUE(entries.isOpen());
        // Top-level entries come sorted by name, so Акумулятори comes before Дисплеї even though
        // Дисплеї has the lower id.
        EXPECT_EQ(names(entries.Children(CatalogTreeTable::TopLevel)),
                  (QStringList{"Акумулятори", "Дисплеї+"}));
        const QList<CatalogEntry> under = entries.Children(1);
        EXPECT_EQ(names(under), (QStringList{"Модулі", "Тачскріни"}));
        EXPECT_EQ(under.first().parentId, 1);
        // The table is whole again for the other windows.
        EXPECT_TRUE(catalogue.table->filter().isEmpty());
        EXPECT_EQ(catalogue.table->recordCount(), 4);

        // Append returns the new entry's id, which the calls below use; the entry goes under
        // Акумулятори (id 3), which had no children before.
        const int added = entries.Append(3, QStringLiteral("Li-Ion"));
        EXPECT_EQ(names(entries.Children(3)), (QStringList{"Li-Ion"}));
        EXPECT_TRUE(entries.Rename(added, QStringLiteral("Li-Pol")));
        EXPECT_TRUE(entries.Remove(added));
        // Once the entry is removed, its id names no row, so a rename reports false instead of
        // writing.
        EXPECT_FALSE(entries.Rename(added, QStringLiteral("Li-Ion")));
        EXPECT_EQ(names(entries.Children(3)), QStringList{});
    }
}
