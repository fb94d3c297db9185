/*
 * Tests the device catalogue, a single devicename table whose rows form type, brand and model
 * levels linked by idparent, with types at idparent 0. The free functions are checked for
 * splitting and joining a device name, for adding a missing type/brand/model path once (also when
 * four connections race), and for finding an existing name whatever its parent. The fixture opens
 * a desk only after seeding, so its type, brand, letter-group and model lists show the seeded
 * rows. Deletes go through ScriptedQuestions, whose queued answer decides whether
 * DeleteCurrentDeviceEntry removes anything and whose record keeps every question asked.
 */
#include "app/desk_data.h"
#include "catalogues/device_catalogue.h"
#include "data/dataset.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"
#include "users/session.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace mendora;

namespace {

// The catalogue as "id:parent:name" lines, by id.
QStringList catalogueRows(Connection& connection)
{
    // Reads straight from the connection rather than through a desk's lists, so it sees what was
    // committed whatever a dataset holds; "1:0:Телефон" is the row with id 1, parent 0, named
    // Телефон.
    QStringList rows;
    for (const auto& row : connection.queryRows("SELECT id, idparent, name FROM devicename "
                                                "ORDER BY id"))
        rows << QString::fromUtf8(row[0] + ':' + row[1] + ':' + row[2]);
    return rows;
}

// BINARY compares byte for byte, so 'nokia' does not find 'Nokia'; when no row matches, the empty
// result converts to 0, which the tests read as absent.
qint64 idOf(Connection& connection, const char* name)
{
    return connection
        .queryValue(QStringLiteral("SELECT id FROM devicename WHERE BINARY name = :name"),
                    {{QStringLiteral("name"), QString::fromUtf8(name)}})
        .toLongLong();
}

// A desk over a scratch database whose device catalogue the picker's lists show.
class DeviceCatalogueTest : public ::testing::Test
{
protected:
    DeviceCatalogueTest() : db(false)
    {
        // The session's user is set before openDesk builds any desk from this session.
        session.user().LoadFromRow({"5", "desk", "Приймальник", "0", "1"});
    }

    // Kept out of the constructor so that a test can insert rows first and then have the desk's
    // lists read them.
    void openDesk()
    {
        desk = std::make_unique<DeskData>(session);
        desk->dm.Connect(db.params());
        desk->dm.OpenAfterLogin();
    }
    CataloguesModule& catalogues() { return desk->catalogues; }
    // A failed locate prints the value it looked for; the tests locate before deleting because
    // DeleteCurrentDeviceEntry acts on the current rows.
    void locate(Dataset* list, const QString& field, const QString& value)
    {
        ASSERT_TRUE(list->locate(field, value)) << value.toStdString();
    }
    // Reads every row by index, so the list keeps the dataset's own order.
    QStringList shown(Dataset* list, const QString& field)
    {
        QStringList texts;
        for (int row = 0; row < list->recordCount(); ++row)
            texts << list->textAt(row, list->fieldIndex(field));
        return texts;
    }

    test::ScratchDatabase db;
    Session session;
    std::unique_ptr<DeskData> desk;
    ScriptedQuestions questions;
};

} // namespace

// The device types come in the catalogue's order, not by name.
TEST(DeviceTypes, ComeInTheCataloguesOrder)
{
    // Unlike the fixture, this database is made without the false argument, and it already holds
    // the types read here.
    test::ScratchDatabase db;
    Session session;
    DeskData desk(session);
    desk.dm.Connect(db.params());
    desk.dm.OpenAfterLogin();
    Dataset* types = desk.catalogues.deviceTypes();
    QStringList names;
    for (int row = 0; row < types->recordCount(); ++row)
        names << types->textAt(row, types->fieldIndex(QStringLiteral("name")));
    // Only the first three rows are compared. Sorted by name they would run Планшет,
    // Смарт-годинник, Телефон, so Телефон coming first shows that the catalogue's order is kept.
    EXPECT_EQ(names.mid(0, 3), (QStringList{"Телефон", "Планшет", "Смарт-годинник"}));
}

TEST(DeviceNameParts, SplitAtTheFirstSpaceWithoutTrimming)
{
    struct Case
    {
        const char* deviceName;
        const char* brand;
        const char* model;
        bool offered; // with the type "Телефон"
    };
    // Only the first space splits: "Samsung Galaxy S9" gives Samsung and "Galaxy S9". A leading
    // space leaves the brand empty and a trailing one leaves the model empty. Only names whose two
    // parts are both non-empty are offered for adding.
    const Case cases[] = {
        {"Nokia 6350", "Nokia", "6350", true}, {"Samsung Galaxy S9", "Samsung", "Galaxy S9", true},
        {"Nokia", "Nokia", "", false},         {" Nokia", "", "Nokia", false},
        {"Nokia ", "Nokia", "", false},        {"", "", "", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.deviceName);
        SCOPED_TRACE(c.deviceName);
        EXPECT_EQ(DeviceBrandPart(name), QString::fromUtf8(c.brand));
        EXPECT_EQ(DeviceModelPart(name), QString::fromUtf8(c.model));
        EXPECT_EQ(OffersAddToCatalogue(QStringLiteral("Телефон"), name), c.offered);
    }
    // With no type, even a name that has both a brand and a model is not offered.
    EXPECT_FALSE(OffersAddToCatalogue(QString(), QStringLiteral("Nokia 6350")));
    // Joining puts in the space only when both parts are present.
    EXPECT_EQ(JoinDeviceName(QStringLiteral("Nokia"), QString()), QStringLiteral("Nokia"));
    EXPECT_EQ(JoinDeviceName(QString(), QStringLiteral("6350")), QStringLiteral("6350"));
    EXPECT_EQ(JoinDeviceName(QStringLiteral("Nokia"), QStringLiteral("6350")),
              QStringLiteral("Nokia 6350"));
    // Every single quote is doubled and the whole text is wrapped in quotes, as in an SQL string
    // literal: O'Neil 'X' becomes 'O''Neil ''X'''.
    EXPECT_EQ(QuotedName(QStringLiteral("O'Neil 'X'")), QStringLiteral("'O''Neil ''X'''"));
}

TEST_F(DeviceCatalogueTest, EnsureDevicePathAddsWhatIsMissingOnce)
{
    Connection& c = db.connection();
    // Returns true when it inserted any row; this first call adds all three levels.
    EXPECT_TRUE(EnsureDevicePath(c, QStringLiteral("Телефон"), QStringLiteral("Nokia"),
                                 QStringLiteral("6350")));
    const QStringList three = catalogueRows(c);
    ASSERT_EQ(three.size(), 3);
    const qint64 type = idOf(c, "Телефон");
    const qint64 brand = idOf(c, "Nokia");
    // The type hangs at parent 0, the brand under the type's id and the model under the brand's
    // id; the ids are read back because the server assigns them.
    EXPECT_EQ(three, (QStringList{QStringLiteral("%1:0:Телефон").arg(type),
                                  QStringLiteral("%1:%2:Nokia").arg(brand).arg(type),
                                  QStringLiteral("%1:%2:6350").arg(idOf(c, "6350")).arg(brand)}));
    // The same path again inserts nothing and reports false.
    EXPECT_FALSE(EnsureDevicePath(c, QStringLiteral("Телефон"), QStringLiteral("Nokia"),
                                  QStringLiteral("6350")));
    EXPECT_EQ(catalogueRows(c), three);

    // Empty parts: an empty type does nothing, an empty brand skips the model below it.
    struct Case
    {
        const char *type, *brand, *model;
        bool inserted;
        int rowsAfter;
    };
    // The cases run in order over the same table, so each rowsAfter builds on the cases before it.
    // Планшет with an empty brand adds only Планшет (3 to 4 rows), and Lenovo then goes under it
    // (5).
    const Case cases[] = {
        {"", "Apple", "iPhone 7", false, 3}, {"Планшет", "", "iPad 2", true, 4}, // the type only
        {"Планшет", "Lenovo", "", true, 5},                                      // the brand only
        {"Телефон", "Nokia", "", false, 5},  {"Телефон", "Nokia", "105", true, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + "/" + k.brand + "/" + k.model);
        EXPECT_EQ(EnsureDevicePath(c, QString::fromUtf8(k.type), QString::fromUtf8(k.brand),
                                   QString::fromUtf8(k.model)),
                  k.inserted);
        EXPECT_EQ(catalogueRows(c).size(), k.rowsAfter);
    }
    // The model under the empty brand was skipped, so no row named iPad 2 exists.
    EXPECT_EQ(idOf(c, "iPad 2"), 0);
    EXPECT_EQ(c.queryValue("SELECT idparent FROM devicename WHERE name = 'Lenovo'").toLongLong(),
              idOf(c, "Планшет"));

    // A node on its own: a skipped parent or an empty name does nothing.
    EXPECT_EQ(EnsureDeviceNode(c, -1, QStringLiteral("X")).id, -1);
    EXPECT_EQ(EnsureDeviceNode(c, 0, QString()).id, -1);
    // A name already present comes back with its own id and marked as not inserted, even when the
    // parent id given exists nowhere.
    const DeviceNode found = EnsureDeviceNode(c, 12345, QStringLiteral("Nokia"));
    EXPECT_EQ(found.id, brand);
    EXPECT_FALSE(found.inserted);
}

// Names are found in the whole table: a brand known under another type takes the new model,
// and a deleted type that comes back does not bring its old brand back under it.
TEST_F(DeviceCatalogueTest, NamesAreFoundWhateverTheirParent)
{
    Connection& c = db.connection();
    // Nokia starts under Планшет, not under the Телефон that the path asks for.
    c.execute("INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Планшет'), "
              "(2, 1, 'Nokia')");
    EXPECT_TRUE(EnsureDevicePath(c, QStringLiteral("Телефон"), QStringLiteral("Nokia"),
                                 QStringLiteral("6350")));
    // The missing type is added, but the existing Nokia (id 2) is reused where it stands, so 6350
    // goes under it and Nokia stays a single row.
    EXPECT_EQ(c.queryValue("SELECT idparent FROM devicename WHERE name = '6350'"), "2");
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM devicename WHERE name = 'Nokia'"), "1");

    openDesk();
    locate(catalogues().deviceTypes(), QStringLiteral("name"), QStringLiteral("Телефон"));
    const qint64 oldType = idOf(c, "Телефон");
    // The queued Yes answers the question the delete is about to ask.
    questions.answer(MessageResult::Yes);
    EXPECT_TRUE(DeleteCurrentDeviceEntry(catalogues(), DeviceLevel::Type, questions));
    EXPECT_EQ(questions.asked().at(0).text, QStringLiteral("Видалити тип пристрою 'Телефон'?"));
    EXPECT_EQ(questions.asked().at(0).kind, MessageKind::Warning);
    EXPECT_EQ(questions.asked().at(0).buttons, YesNoButtons);
    EXPECT_EQ(shown(catalogues().deviceTypes(), QStringLiteral("name")),
              QStringList{QStringLiteral("Планшет")});
    // Before the delete the table held Планшет, Nokia, Телефон and 6350; only Телефон goes,
    // leaving 3 rows.
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM devicename"), "3"); // brand and models stay

    // Adding the path again makes a new Телефон row with a new id. Nokia keeps parent 1 and 6350
    // already exists, so exactly one row is added (3 to 4).
    EXPECT_TRUE(EnsureDevicePath(c, QStringLiteral("Телефон"), QStringLiteral("Nokia"),
                                 QStringLiteral("6350")));
    const qint64 newType = idOf(c, "Телефон");
    EXPECT_NE(newType, oldType);
    EXPECT_EQ(c.queryValue("SELECT idparent FROM devicename WHERE name = 'Nokia'"), "1");
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM devicename"), "4");
}

// The letter groups are what the server's grouping gives under the table's collation: "a" and
// "A" fall into one group, which lists both, as do "б" and "Б", after the Latin letters; a
// group's delete takes both cases and nothing else.
TEST_F(DeviceCatalogueTest, LetterGroupsFollowTheServersComparison)
{
    Connection& c = db.connection();
    // Acme (id 2) holds alpha, Apex, бета, Буря and zeta. atom also starts with a but belongs to
    // Other, so no Acme group or delete may touch it.
    c.execute("INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон'), "
              "(2, 1, 'Acme'), (3, 1, 'Other'), (10, 2, 'alpha'), (11, 2, 'Apex'), "
              "(12, 2, 'бета'), (13, 2, 'Буря'), (14, 2, 'zeta'), (20, 3, 'atom')");
    openDesk();
    locate(catalogues().brands(), QStringLiteral("name"), QStringLiteral("Acme"));
    Dataset* groups = catalogues().modelGroups();
    const QStringList letters = shown(groups, QStringLiteral("devicebrandgroup"));
    // Acme's five models make three groups, because the two a-names merge and so do the two
    // б-names.
    ASSERT_EQ(letters.size(), 3) << letters.join(u',').toStdString();
    // Only the lower-cased letter is checked, because the shown case of a mixed group is left to
    // the server.
    EXPECT_EQ(letters.at(0).toLower(), QStringLiteral("a"));
    EXPECT_EQ(letters.at(1), QStringLiteral("z"));
    EXPECT_EQ(letters.at(2).toLower(), QStringLiteral("б"));
    // Each group row carries the brand's id, here 2, as idgroup.
    EXPECT_EQ(groups->value(QStringLiteral("idgroup")).toInt(), 2);
    EXPECT_EQ(shown(catalogues().models(), QStringLiteral("name")),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Apex")}));
    // Moving the group cursor refilters the models to the б group.
    groups->last();
    EXPECT_EQ(shown(catalogues().models(), QStringLiteral("name")),
              (QStringList{QStringLiteral("бета"), QStringLiteral("Буря")}));

    groups->first();
    questions.answer(MessageResult::Yes);
    EXPECT_TRUE(DeleteCurrentDeviceEntry(catalogues(), DeviceLevel::Group, questions));
    EXPECT_EQ(questions.asked().at(0).text,
              QStringLiteral("Видалити групу моделей 'Телефон Acme %1'?").arg(letters.at(0)));
    // Ids 10 and 11 go, while atom (20) stays under Other although it also starts with a.
    EXPECT_EQ(catalogueRows(c), (QStringList{"1:0:Телефон", "2:1:Acme", "3:1:Other", "12:2:бета",
                                             "13:2:Буря", "14:2:zeta", "20:3:atom"}));
    EXPECT_EQ(shown(groups, QStringLiteral("devicebrandgroup")).size(), 2);
    // The models follow the group that is current after the delete.
    EXPECT_EQ(shown(catalogues().models(), QStringLiteral("name")),
              QStringList{QStringLiteral("zeta")});
}

TEST_F(DeviceCatalogueTest, DeletesAskAndTakeTheirRows)
{
    Connection& c = db.connection();
    c.execute("INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон'), "
              "(2, 1, 'O''Neil'), (3, 1, 'Nokia'), (10, 2, 'X1'), (11, 2, 'X2'), "
              "(20, 3, '6350'), (21, 3, '105')");
    openDesk();
    struct Case
    {
        DeviceLevel level;
        const char* brand; // the brand made current first
        MessageResult answer;
        const char* question;
        QStringList rowsAfter;
    };
    // The cases share one table in order. No keeps 105, and Yes then removes row 21. Cancel
    // refuses like No. Yes on the brand takes O'Neil together with its models 10 and 11. The brand
    // question shows the name with its quote doubled.
    const Case cases[] = {
        {DeviceLevel::Model,
         "Nokia",
         MessageResult::No,
         "Видалити модель 'Телефон Nokia 105'?",
         {"1:0:Телефон", "2:1:O'Neil", "3:1:Nokia", "10:2:X1", "11:2:X2", "20:3:6350", "21:3:105"}},
        {DeviceLevel::Model,
         "Nokia",
         MessageResult::Yes,
         "Видалити модель 'Телефон Nokia 105'?",
         {"1:0:Телефон", "2:1:O'Neil", "3:1:Nokia", "10:2:X1", "11:2:X2", "20:3:6350"}},
        {DeviceLevel::Brand,
         "O'Neil",
         MessageResult::Cancel,
         "Видалити бренд 'Телефон O''Neil'?",
         {"1:0:Телефон", "2:1:O'Neil", "3:1:Nokia", "10:2:X1", "11:2:X2", "20:3:6350"}},
        {DeviceLevel::Brand,
         "O'Neil",
         MessageResult::Yes,
         "Видалити бренд 'Телефон O''Neil'?",
         {"1:0:Телефон", "3:1:Nokia", "20:3:6350"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.question);
        locate(catalogues().brands(), QStringLiteral("name"), QString::fromUtf8(k.brand));
        questions.answer(k.answer);
        // Counted before the call, to show that each delete asks exactly one question whatever the
        // answer.
        const int before = int(questions.asked().size());
        // The call reports true exactly when the answer was Yes.
        EXPECT_EQ(DeleteCurrentDeviceEntry(catalogues(), k.level, questions),
                  k.answer == MessageResult::Yes);
        ASSERT_EQ(questions.asked().size(), before + 1);
        EXPECT_EQ(questions.asked().last().text, QString::fromUtf8(k.question));
        EXPECT_EQ(catalogueRows(c), k.rowsAfter);
    }
    // Once O'Neil is gone, the brands list shows Nokia alone.
    EXPECT_EQ(shown(catalogues().brands(), QStringLiteral("name")),
              QStringList{QStringLiteral("Nokia")});

    // An empty list deletes nothing and asks nothing.
    c.execute("INSERT INTO devicename (id, idparent, name) VALUES (4, 1, 'Empty')");
    // Refreshed so that the row inserted directly into the database can be located.
    catalogues().brands()->refresh();
    locate(catalogues().brands(), QStringLiteral("name"), QStringLiteral("Empty"));
    const int asked = int(questions.asked().size());
    // Empty has no models, so neither the group level nor the model level has a current row to
    // delete.
    for (const DeviceLevel level : {DeviceLevel::Group, DeviceLevel::Model})
        EXPECT_FALSE(DeleteCurrentDeviceEntry(catalogues(), level, questions));
    EXPECT_EQ(questions.asked().size(), asked);
}

// Desks that ensure the same new path at the same moment add it once between them.
TEST(DeviceCatalogueConcurrency, SimultaneousDesksAddANewPathOnce)
{
    test::ScratchDatabase db(false);
    constexpr int desks = 4;
    // Each round adds a new brand and model under one shared Телефон, so round r ends with 1 +
    // 2*(r+1) rows: 3 after round 0, and 11 after round 4.
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<Connection>> connections;
        for (int i = 0; i < desks; ++i) {
            // Each thread gets a connection of its own, opened before any thread starts.
            connections.push_back(std::make_unique<Connection>());
            connections.back()->open(db.params());
        }
        const QString brand = QStringLiteral("Brand%1").arg(round);
        std::atomic<int> ready{0};
        std::atomic<int> inserted{0};
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < desks; ++i) {
            threads.emplace_back([&, i] {
                // Every thread counts itself ready and spins until all four are, so the calls
                // start as close together as possible.
                ++ready;
                while (ready.load() < desks)
                    std::this_thread::yield();
                try {
                    // A thrown error is counted rather than allowed to escape, because an
                    // exception leaving a std::thread's function ends the process.
                    if (EnsureDevicePath(*connections[i], QStringLiteral("Телефон"), brand,
                                         QStringLiteral("Model %1").arg(round)))
                        ++inserted;
                } catch (...) {
                    ++failed;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(failed.load(), 0);
        // Exactly one desk reports an insertion, and the others find the path already there.
        EXPECT_EQ(inserted.load(), 1) << "round " << round;
        // The largest count for any name is 1, so no name was written twice.
        EXPECT_EQ(db.connection().queryValue(
                      "SELECT COUNT(*) FROM devicename GROUP BY name ORDER BY COUNT(*) DESC "
                      "LIMIT 1"),
                  "1");
        EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM devicename").toInt(),
                  1 + 2 * (round + 1));
    }
}
