#include "app/desk_data.h"
#include "data/database_error.h"
#include "orders/document_number.h"
#include "orders/order_commands.h"
#include "orders/scripted_questions.h"
#include "settings/application_settings.h"
#include "support/test_server.h"
#include "users/role_masks.h"
#include "users/session.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace mendora;
using namespace mendora::test;

namespace {

// One desk: its own connection, data module and commands, accepting `count` phones.
void acceptAtOneDesk(const ConnectionParams& params, int count)
{
    // Each desk (thread) has its own session.
    Session session;
    session.user().LoadFromRow({"1", "admin", "Адмін", "0", "323584"});
    DeskData desk(session);
    desk.dm.Connect(params);
    desk.dm.OpenAfterLogin();
    ExpectedQuestions questions;
    OrderCommandWindow window;
    OrderCommands commands(desk, questions, window);
    for (int i = 0; i < count; ++i) {
        questions.yes(QStringLiteral("Прийняти новий телефон?"));
        EXPECT_TRUE(commands.RunOrderCommand(OrderAction::Accept));
    }
    EXPECT_TRUE(questions.finished());
}

} // namespace

// Several desks accepting at the same moment never take the same number, also on a
// database of the old desks whose docnum has no unique key.
TEST(DocumentNumbers, ConcurrentAcceptsTakeEveryNumberOnce)
{
    for (const bool withKey : {true, false}) {
        SCOPED_TRACE(withKey ? "unique key" : "no unique key");
        ScratchDatabase db(false);
        db.connection().execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                                "(1, 'Адмін', 'admin', 1, 323584)");
        if (!withKey)
            db.connection().execute("ALTER TABLE maindatabase DROP INDEX docnum");
        // New orders are unfinished ones: the check would offer them to the other desks.
        ApplicationSettings().CheckUncompletedDocuments = false;
        constexpr int desks = 4;
        constexpr int perDesk = 15;
        std::vector<std::thread> threads;
        for (int d = 0; d < desks; ++d)
            threads.emplace_back(acceptAtOneDesk, db.params(), perDesk);
        for (std::thread& t : threads)
            t.join();
        Connection& c = db.connection();
        EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM maindatabase"),
                  QByteArray::number(desks * perDesk));
        EXPECT_EQ(c.queryValue("SELECT COUNT(DISTINCT docnum) FROM maindatabase"),
                  QByteArray::number(desks * perDesk));
        EXPECT_EQ(c.queryValue("SELECT MAX(docnum) FROM maindatabase"),
                  QByteArray::number(desks * perDesk));
        // Every order got its own first cycle.
        EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM maindatabase m JOIN mobilefaults f "
                               "ON f.id = m.idfaults AND f.idmobilerepair = m.id"),
                  QByteArray::number(desks * perDesk));
    }
    ApplicationSettings().CheckUncompletedDocuments = true;
}

// While one desk holds the lock another waits and gives up after its time; the holder
// sees numbers taken meanwhile by desks that do not take the lock.
TEST(DocumentNumbers, TheLockMakesOtherDesksWaitUntilItIsReleased)
{
    ScratchDatabase db(false);
    Connection& other = db.connection();
    Connection mine;
    mine.open(db.params());
    {
        DocumentNumberLock lock(mine);
        EXPECT_EQ(NextDocumentNumber(mine), 1);
        // A second desk of this program waits; it gives up after the time it was given.
        Connection waiting;
        waiting.open(db.params());
        EXPECT_THROW(DocumentNumberLock(waiting, 1), DatabaseError);
        other.execute("INSERT INTO maindatabase (docnum) VALUES (1)");
        EXPECT_EQ(NextDocumentNumber(mine), 2);
    }
    Connection after;
    after.open(db.params());
    DocumentNumberLock released(after, 1); // given up with the first one
}
