/*
 * Runs the stock's database operations: receiving, adding to a line, fitting to a repair cycle,
 * returning, writing off and deleting lines, plus the cycle cost sums and the journal read. The
 * anonymous-namespace helpers share the steps. journal writes the one stockmovements row of each
 * operation, lockLineOfName, insertLine and addToLine find, make or grow a stock line, and
 * lockCycle locks the order before its cycle for fits and returns. ReceiveStock and ReturnPart
 * also hold the named stock_lines lock around their whole transaction, because they may create
 * names or lines. Each transaction lambda first clears its result, so nothing from an earlier run
 * of the same lambda survives.
 */
#include "stock/stock_operations.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/order_states.h"
#include "data/transaction.h"
#include "locale/locales.h"
#include "stock/stock_messages.h"

#include <algorithm>

namespace mendora {

namespace {

using Rows = QList<QList<QByteArray>>;

// A NULL or non-numeric cell gives 0, the failure value of toLongLong.
qint64 number(const QByteArray& cell)
{
    return cell.toLongLong();
}

// Keeps NULL apart from 0: only a null byte array gives nullopt, while a non-numeric text still
// gives 0.
std::optional<qint64> optionalNumber(const QByteArray& cell)
{
    if (cell.isNull())
        return std::nullopt;
    return cell.toLongLong();
}

// Quantities come checked from the dialog; a count below 1 would turn a move around.
void requirePositive(qint64 count)
{
    if (count < 1)
        throw DatabaseError(Locales().TranslateMessage(stock_messages::ChooseCount));
}

// Money is bound as the text moneyToSqlText makes, not as a binary number.
QVariant moneyParam(Money amount)
{
    return moneyToSqlText(amount);
}

// Stock lines and part names are found or made one desk at a time: two desks receiving the
// same new name at once would otherwise each make a name and a line. Taken before the
// transaction starts and released after it ended, so the next desk sees what was committed.
class StockLinesLock
{
public:
    // GET_LOCK waits up to 20 seconds and yields "1" only when the lock was taken. A timeout or an
    // error throws StockBusy before the caller's transaction starts.
    explicit StockLinesLock(Connection& connection) : m_connection(connection)
    {
        if (m_connection.queryValue("SELECT GET_LOCK('mendora.stock_lines', 20)") != "1")
            throw DatabaseError(Locales().TranslateMessage(stock_messages::StockBusy));
    }
    // Runs on every exit from the owning scope, also when the transaction threw.
    ~StockLinesLock()
    {
        try {
            m_connection.queryValue("SELECT RELEASE_LOCK('mendora.stock_lines')");
        } catch (const DatabaseError&) {
            // The server drops the lock with the session in any case.
        }
    }
    // Not copyable: a copy would release the same named lock a second time.
    StockLinesLock(const StockLinesLock&) = delete;
    StockLinesLock& operator=(const StockLinesLock&) = delete;

private:
    Connection& m_connection;
};

// One journal row's data. A zero lineId, nameId or cycleId, or an empty cost, is bound as the
// empty QVariant.
struct Movement
{
    StockMove kind;
    qint64 lineId = 0;
    qint64 nameId = 0;
    // Signed change of the quantity on hand: positive for receipts and returns, negative for fits,
    // write-offs and deleted lines.
    qint64 change = 0;
    std::optional<Money> cost;
    qint64 cycleId = 0;
};

// The order id comes from a subquery on the cycle, so it is NULL when the cycle parameter is empty
// or the cycle row is gone.
void journal(Connection& c, int workerId, const Movement& m)
{
    const QVariant none;
    c.execute(
        QStringLiteral("INSERT INTO stockmovements (datemove, kind, idjobber, idstorespareparts,\n"
                       "  idsparepartname, count, cost, idmobilefaults, idmobilerepair)\n"
                       "VALUES (NOW(), :kind, :worker, :line, :name, :change, :cost, :cycle,\n"
                       "  (SELECT d1.idmobilerepair FROM mobilefaults d1 WHERE d1.id = :cycle))"),
        {{QStringLiteral("kind"), static_cast<int>(m.kind)},
         {QStringLiteral("worker"), workerId},
         {QStringLiteral("line"), m.lineId ? QVariant(m.lineId) : none},
         {QStringLiteral("name"), m.nameId ? QVariant(m.nameId) : none},
         {QStringLiteral("change"), m.change},
         {QStringLiteral("cost"), m.cost ? moneyParam(*m.cost) : none},
         {QStringLiteral("cycle"), m.cycleId ? QVariant(m.cycleId) : none}});
}

// The first line of a part name, locked for the rest of the transaction.
std::optional<qint64> lockLineOfName(Connection& c, qint64 nameId)
{
    // ORDER BY id LIMIT 1 picks the oldest line when a name has several. FOR UPDATE keeps that row
    // locked until the transaction ends.
    const Rows rows =
        c.queryRows(QStringLiteral("SELECT id FROM storespareparts WHERE idsparepartname = :name"
                                   " ORDER BY id LIMIT 1 FOR UPDATE"),
                    {{QStringLiteral("name"), nameId}});
    if (rows.isEmpty())
        return std::nullopt;
    return number(rows[0][0]);
}

qint64 insertLine(Connection& c, qint64 nameId, const QVariant& price, qint64 count)
{
    c.execute(QStringLiteral("INSERT INTO storespareparts (idsparepartname, costrepair, count)"
                             " VALUES (:name, :price, :count)"),
              {{QStringLiteral("name"), nameId},
               {QStringLiteral("price"), price},
               {QStringLiteral("count"), count}});
    // Read right after the INSERT, so it is the new line's id.
    return static_cast<qint64>(c.lastInsertId());
}

// Adds to a locked line; the price replaces the line's when given.
void addToLine(Connection& c, qint64 lineId, qint64 count, const std::optional<Money>& price)
{
    // IFNULL starts a NULL count at 0: adding 3 to a line with no recorded count leaves 3.
    if (price)
        c.execute(QStringLiteral("UPDATE storespareparts SET count = IFNULL(count, 0) + :count,"
                                 " costrepair = :price WHERE id = :line"),
                  {{QStringLiteral("count"), count},
                   {QStringLiteral("price"), moneyParam(*price)},
                   {QStringLiteral("line"), lineId}});
    else
        c.execute(QStringLiteral("UPDATE storespareparts SET count = IFNULL(count, 0) + :count"
                                 " WHERE id = :line"),
                  {{QStringLiteral("count"), count}, {QStringLiteral("line"), lineId}});
}

// A cycle locked for a fit or a return, with what the move depends on.
struct LockedCycle
{
    qint64 orderId = 0;
    // The cycle's statemain, compared with the order states.
    int state = 0;
    // The phone was issued (also on credit): its money is settled, no part moves.
    bool closed() const { return state == order::Issued || state == order::OnCredit; }
};

// Locks the cycle's order and then the cycle (the program's lock order); nothing when the
// cycle is gone.
std::optional<LockedCycle> lockCycle(Connection& c, qint64 cycleId)
{
    const SqlParams cycle{{QStringLiteral("cycle"), cycleId}};
    // First an unlocked read, only to learn which order row to lock before the cycle row.
    const QByteArray orderId = c.queryValue(
        QStringLiteral("SELECT idmobilerepair FROM mobilefaults WHERE id = :cycle"), cycle);
    // A NULL order id skips the order lock.
    if (!orderId.isNull())
        c.queryRows(QStringLiteral("SELECT id FROM maindatabase WHERE id = :order FOR UPDATE"),
                    {{QStringLiteral("order"), number(orderId)}});
    // Read again under the cycle's own lock, so the state and order id returned are the ones
    // current once the lock is held.
    const Rows rows = c.queryRows(
        QStringLiteral("SELECT idmobilerepair, statemain FROM mobilefaults WHERE id = :cycle"
                       " FOR UPDATE"),
        cycle);
    if (rows.isEmpty())
        return std::nullopt;
    // number turns a NULL order id into 0, which followCompletedCycle treats as no order.
    return LockedCycle{number(rows[0][0]), rows[0][1].toInt()};
}

// The order's amount to pay is the repair cost of its completed latest cycle; a part fitted
// or returned after the completion changes both in the same transaction.
void followCompletedCycle(Connection& c, qint64 cycleId, const LockedCycle& cycle)
{
    // Only a Completed cycle that belongs to an order changes cost3; every other state leaves it
    // alone.
    if (cycle.state != order::Completed || !cycle.orderId)
        return;
    // NOT EXISTS restricts the update to the latest cycle. For example, take order 7 with cycles
    // 10 and 12, both completed. A fit on cycle 10 leaves cost3 alone, while a fit on cycle 12
    // sets cost3 to cycle 12's costrepair.
    c.execute(QStringLiteral("UPDATE maindatabase SET cost3 = (SELECT d1.costrepair FROM"
                             " mobilefaults d1 WHERE d1.id = :cycle)\n"
                             "WHERE id = :order AND NOT EXISTS (SELECT 1 FROM mobilefaults d2"
                             " WHERE d2.idmobilerepair = :order AND d2.id > :cycle)"),
              {{QStringLiteral("cycle"), cycleId}, {QStringLiteral("order"), cycle.orderId}});
}

} // namespace

// Trimmed here as well, so " Screen " finds "Screen". With several equal names, ORDER BY id LIMIT
// 1 gives the oldest.
std::optional<qint64> FindPartName(Connection& connection, const QString& name)
{
    // Equality under the column's collation: case does not matter, "%" and "_" are letters.
    const Rows rows = connection.queryRows(
        QStringLiteral("SELECT id FROM sparepartsnames WHERE name = :name ORDER BY id LIMIT 1"),
        {{QStringLiteral("name"), name.trimmed()}});
    if (rows.isEmpty())
        return std::nullopt;
    return number(rows[0][0]);
}

StockReceipt ReceiveStock(Connection& connection, const QString& name, Money price, qint64 count,
                          int workerId)
{
    // Trimmed once and used both for the lookup and for a new name, so a stored name never carries
    // edge blanks.
    const QString trimmed = name.trimmed();
    // Checked before the named lock, so a bad count throws without waiting on other desks.
    requirePositive(count);
    // Held across the whole transaction; its destructor releases it after RunTransaction returns
    // or throws.
    const StockLinesLock lock(connection);
    StockReceipt receipt;
    RunTransaction(connection, [&] {
        // Cleared so newName and newLine from an earlier run of the lambda do not survive.
        receipt = {};
        if (const auto found = FindPartName(connection, trimmed)) {
            receipt.nameId = *found;
        } else {
            connection.execute(QStringLiteral("INSERT INTO sparepartsnames (name) VALUES (:name)"),
                               {{QStringLiteral("name"), trimmed}});
            receipt.nameId = static_cast<qint64>(connection.lastInsertId());
            receipt.newName = true;
        }
        // An existing line gets the count added and takes price as its price; a name with no line
        // gets a new line at that price.
        if (const auto line = lockLineOfName(connection, receipt.nameId)) {
            receipt.lineId = *line;
            addToLine(connection, *line, count, price);
        } else {
            receipt.lineId = insertLine(connection, receipt.nameId, moneyParam(price), count);
            receipt.newLine = true;
        }
        // The journal row records the received count and price, with no cycle.
        journal(connection, workerId,
                {StockMove::Receive, receipt.lineId, receipt.nameId, count, price, 0});
    });
    return receipt;
}

std::optional<StockReceipt> AddToStockLine(Connection& connection, qint64 lineId, Money price,
                                           qint64 count, int workerId)
{
    // Takes no named lock: it only adds to an existing line, and that line's row lock orders
    // concurrent adds.
    requirePositive(count);
    std::optional<StockReceipt> outcome;
    RunTransaction(connection, [&] {
        outcome.reset();
        // Locks the line and reads its name id. When the line is gone, outcome stays empty and
        // nothing is written.
        const Rows rows = connection.queryRows(
            QStringLiteral(
                "SELECT idsparepartname FROM storespareparts WHERE id = :line FOR UPDATE"),
            {{QStringLiteral("line"), lineId}});
        if (rows.isEmpty())
            return;
        StockReceipt receipt;
        // newName and newLine stay false, since nothing is created here.
        receipt.lineId = lineId;
        receipt.nameId = number(rows[0][0]);
        addToLine(connection, lineId, count, price);
        journal(connection, workerId,
                {StockMove::Receive, lineId, receipt.nameId, count, price, 0});
        outcome = receipt;
    });
    return outcome;
}

FitResult FitPart(Connection& connection, qint64 cycleId, qint64 lineId, qint64 count,
                  bool warranty, int workerId)
{
    requirePositive(count);
    FitResult result;
    RunTransaction(connection, [&] {
        result = {};
        // The order and the cycle first: fits and returns of one cycle follow each other,
        // so each one's sum of the parts sees the other's rows.
        const std::optional<LockedCycle> cycle = lockCycle(connection, cycleId);
        // The cycle is gone: nothing is taken from stock.
        if (!cycle) {
            result.outcome = FitOutcome::NoCycle;
            return;
        }
        // An issued cycle takes no part, and the stock count is not touched.
        if (cycle->closed()) {
            result.outcome = FitOutcome::CycleClosed;
            return;
        }
        // Taken only when enough is there, in one statement: no other desk can take the
        // same units between a reading and a writing.
        const quint64 taken = connection.execute(
            QStringLiteral("UPDATE storespareparts SET count = count - :count"
                           " WHERE id = :line AND count >= :count"),
            {{QStringLiteral("count"), count}, {QStringLiteral("line"), lineId}});
        // Read after the update, under the line's row lock. Both a gone line and a short line
        // leave taken at 0, and this read tells them apart. A NULL count fails count >= :count, so
        // a line with no recorded count ends as NotEnough.
        const Rows rows = connection.queryRows(
            QStringLiteral("SELECT idsparepartname, costrepair FROM storespareparts"
                           " WHERE id = :line FOR UPDATE"),
            {{QStringLiteral("line"), lineId}});
        if (rows.isEmpty()) {
            result.outcome = FitOutcome::NoLine;
            return;
        }
        // No row changed, so the line holds fewer units than asked (for example, 2 on hand and 3
        // asked) and nothing was taken.
        if (taken == 0) {
            result.outcome = FitOutcome::NotEnough;
            return;
        }
        const qint64 nameId = number(rows[0][0]);
        // A warranty fit costs 0. Otherwise the line's price is used, or 0 when that price is NULL
        // or not readable as money.
        const Money price =
            warranty ? Money()
                     : moneyFromSqlText(QString::fromLatin1(rows[0][1])).value_or(Money());
        // costtotal is price times count, worked out in Money: 150.00 for 2 units gives 300.00.
        // The cycle sums below read this column.
        connection.execute(
            QStringLiteral(
                "INSERT INTO mobilespareparts (idmobilefaults, idjobber, idsparepartname,\n"
                "  dateinstall, count, cost, costtotal)\n"
                "VALUES (:cycle, :worker, :name, NOW(), :count, :cost, :total)"),
            {{QStringLiteral("cycle"), cycleId},
             {QStringLiteral("worker"), workerId},
             {QStringLiteral("name"), nameId},
             {QStringLiteral("count"), count},
             {QStringLiteral("cost"), moneyParam(price)},
             {QStringLiteral("total"), moneyParam(price * count)}});
        // lastInsertId is read right after the mobilespareparts insert, before any other insert.
        result = {FitOutcome::Fitted, static_cast<qint64>(connection.lastInsertId())};
        // Recomputed after the insert so the sums include this part. followCompletedCycle then
        // reads the new costrepair into cost3, so the two calls must stay in this order.
        RecalcFaultCosts(connection, cycleId);
        followCompletedCycle(connection, cycleId, *cycle);
        // The units taken are journalled as a negative change, together with the cycle.
        journal(connection, workerId, {StockMove::Fit, lineId, nameId, -count, price, cycleId});
    });
    return result;
}

std::optional<StockReturn> ReturnPart(Connection& connection, qint64 partId, int workerId)
{
    // Taken because the return may create a stock line for the part's name.
    const StockLinesLock lock(connection);
    std::optional<StockReturn> outcome;
    RunTransaction(connection, [&] {
        outcome.reset();
        const SqlParams part{{QStringLiteral("part"), partId}};
        // Unlocked read of the part's cycle, needed to lock the order and the cycle before the
        // part row.
        const Rows cycleOfPart = connection.queryRows(
            QStringLiteral("SELECT idmobilefaults FROM mobilespareparts WHERE id = :part"), part);
        // The part is gone already: nullopt, and nothing changes.
        if (cycleOfPart.isEmpty())
            return;
        // In the same order as a fit: the order and the cycle (when they still exist), then
        // the part, then the stock line.
        const qint64 cycleId = number(cycleOfPart[0][0]);
        // A NULL cycle gives 0 and no lock. A cycle that is gone also gives no LockedCycle; then
        // no costs are recomputed, and the journal row carries no cycle.
        const std::optional<LockedCycle> cycle =
            cycleId ? lockCycle(connection, cycleId) : std::optional<LockedCycle>();
        // Read again under the part's lock. If another desk returned the part meanwhile, the row
        // is gone and its units are not counted twice.
        const Rows rows = connection.queryRows(
            QStringLiteral("SELECT idmobilefaults, idsparepartname, count, cost FROM"
                           " mobilespareparts WHERE id = :part FOR UPDATE"),
            part);
        if (rows.isEmpty())
            return;
        StockReturn result;
        result.cycleId = cycleId;
        result.nameId = number(rows[0][1]);
        // A part of an issued cycle is reported with cycleClosed and no line, and nothing is
        // written.
        if (cycle && cycle->closed()) {
            result.cycleClosed = true;
            outcome = result;
            return;
        }
        const qint64 count = number(rows[0][2]);
        // nullopt when the stored cost is NULL or not readable as money.
        const std::optional<Money> cost = moneyFromSqlText(QString::fromLatin1(rows[0][3]));
        // Found and locked while the named lock is held. A cost of 0, or none, leaves the line's
        // price; any other cost replaces it.
        if (const auto line = lockLineOfName(connection, result.nameId)) {
            result.lineId = *line;
            // A warranty part (price 0) leaves the stock price as it is.
            addToLine(connection, *line, count,
                      cost && !cost->isZero() ? cost : std::optional<Money>());
        } else {
            // A new line takes the part's cost as its price, or NULL when the part had none. A
            // warranty part therefore makes a line priced 0.
            result.lineId =
                insertLine(connection, result.nameId, cost ? moneyParam(*cost) : QVariant(), count);
        }
        // Deleted only after its units went back, within the same transaction.
        connection.execute(QStringLiteral("DELETE FROM mobilespareparts WHERE id = :part"), part);
        // Only a cycle that still exists gets its sums recomputed and its cost3 followed, as for a
        // fit.
        if (cycle) {
            RecalcFaultCosts(connection, cycleId);
            followCompletedCycle(connection, cycleId, *cycle);
        }
        // A positive change: the returned units, with the part's cost.
        journal(
            connection, workerId,
            {StockMove::Return, result.lineId, result.nameId, count, cost, cycle ? cycleId : 0});
        outcome = result;
    });
    return outcome;
}

WriteOffResult WriteOffStock(Connection& connection, qint64 lineId, qint64 count, int workerId)
{
    requirePositive(count);
    WriteOffResult result;
    RunTransaction(connection, [&] {
        result = {};
        // Locked for the rest of the transaction, so the count written below is based on this
        // read.
        const Rows rows = connection.queryRows(
            QStringLiteral("SELECT count, idsparepartname, costrepair FROM storespareparts"
                           " WHERE id = :line FOR UPDATE"),
            {{QStringLiteral("line"), lineId}});
        if (rows.isEmpty())
            return;
        result.found = true;
        // A NULL count gives no remaining. Such a line, or one at 0 or below, is reported as
        // found, with removed 0, and is left untouched.
        result.remaining = optionalNumber(rows[0][0]);
        if (!result.remaining || *result.remaining <= 0)
            return;
        // Never more than the line holds: 5 on hand and 8 asked gives removed 5 and remaining 0.
        result.removed = std::min(*result.remaining, count);
        *result.remaining -= result.removed;
        // Writes the count worked out here rather than subtracting in SQL; the row lock held since
        // the read keeps the two in agreement.
        connection.execute(
            QStringLiteral("UPDATE storespareparts SET count = :count WHERE id = :line"),
            {{QStringLiteral("count"), *result.remaining}, {QStringLiteral("line"), lineId}});
        // Journalled as a negative change at the line's current price.
        journal(connection, workerId,
                {StockMove::WriteOff, lineId, number(rows[0][1]), -result.removed,
                 moneyFromSqlText(QString::fromLatin1(rows[0][2])), 0});
    });
    return result;
}

// Unlocked and outside a transaction, so the answer may differ by the time WriteOffStock locks the
// line.
WriteOffResult StockOnLine(Connection& connection, qint64 lineId)
{
    const Rows rows =
        connection.queryRows(QStringLiteral("SELECT count FROM storespareparts WHERE id = :line"),
                             {{QStringLiteral("line"), lineId}});
    WriteOffResult result;
    if (rows.isEmpty())
        return result;
    result.found = true;
    result.remaining = optionalNumber(rows[0][0]);
    return result;
}

namespace {

// Shared by both deletions; onlyEmpty decides whether a line that still holds units is kept.
bool deleteLine(Connection& connection, qint64 lineId, int workerId, bool onlyEmpty)
{
    bool deleted = false;
    RunTransaction(connection, [&] {
        deleted = false;
        const Rows rows = connection.queryRows(
            QStringLiteral("SELECT count, idsparepartname, costrepair FROM storespareparts"
                           " WHERE id = :line FOR UPDATE"),
            {{QStringLiteral("line"), lineId}});
        if (rows.isEmpty())
            return;
        // A NULL or negative count is journalled as nothing removed: -2 gives held 0 and a change
        // of 0.
        const qint64 held = std::max<qint64>(optionalNumber(rows[0][0]).value_or(0), 0);
        // A line holding units again, for example received by another desk meanwhile, is kept and
        // false is returned.
        if (onlyEmpty && held > 0)
            return;
        connection.execute(QStringLiteral("DELETE FROM storespareparts WHERE id = :line"),
                           {{QStringLiteral("line"), lineId}});
        // The journal row keeps the deleted line's id, its name id and its last price.
        journal(connection, workerId,
                {StockMove::LineDeleted, lineId, number(rows[0][1]), -held,
                 moneyFromSqlText(QString::fromLatin1(rows[0][2])), 0});
        deleted = true;
    });
    return deleted;
}

} // namespace

bool DeleteEmptyStockLine(Connection& connection, qint64 lineId, int workerId)
{
    return deleteLine(connection, lineId, workerId, true);
}

bool DeleteStockLine(Connection& connection, qint64 lineId, int workerId)
{
    return deleteLine(connection, lineId, workerId, false);
}

void RecalcFaultCosts(Connection& connection, qint64 cycleId)
{
    // Summed and added by the server in DECIMAL. Both assignments use the sum itself rather
    // than the column just set, whatever the server's assignment order.
    connection.execute(
        QStringLiteral(
            "UPDATE mobilefaults SET\n"
            "  costspareparts = (SELECT IFNULL(SUM(d1.costtotal), 0)\n"
            "    FROM mobilespareparts d1 WHERE d1.idmobilefaults = :cycle),\n"
            "  costrepair = IFNULL(costworks, 0) + (SELECT IFNULL(SUM(d2.costtotal), 0)\n"
            "    FROM mobilespareparts d2 WHERE d2.idmobilefaults = :cycle)\n"
            "WHERE id = :cycle"),
        {{QStringLiteral("cycle"), cycleId}});
}

QList<StockMovement> ReadStockMovements(Connection& connection, qint64 nameId)
{
    // The left joins keep rows whose worker or order is missing; those rows get an empty worker
    // name or no document number.
    const Rows rows = connection.queryRows(
        QStringLiteral("SELECT d1.datemove, d1.kind, d2.name, d1.count, d1.cost, d3.docnum\n"
                       "FROM stockmovements d1\n"
                       "LEFT JOIN workers d2 ON d2.id = d1.idjobber\n"
                       "LEFT JOIN maindatabase d3 ON d3.id = d1.idmobilerepair\n"
                       "WHERE d1.idsparepartname = :name\n"
                       "ORDER BY d1.datemove DESC, d1.id DESC"),
        {{QStringLiteral("name"), nameId}});
    QList<StockMovement> movements;
    movements.reserve(rows.size());
    for (const auto& row : rows) {
        StockMovement m;
        // The text must be in exactly this form; any other form gives an invalid QDateTime.
        m.moment = QDateTime::fromString(QString::fromLatin1(row[0]),
                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Cast back without a range check; the stock panel clamps the value when it picks a
        // caption.
        m.kind = static_cast<StockMove>(row[1].toInt());
        // The worker name goes through the connection's decode, while the other cells are read as
        // Latin-1 or as numbers.
        m.worker = connection.decode(row[2]);
        m.count = number(row[3]);
        m.cost = moneyFromSqlText(QString::fromLatin1(row[4]));
        // Empty for movements without an order, such as receipts.
        m.documentNumber = optionalNumber(row[5]);
        movements << m;
    }
    return movements;
}

} // namespace mendora
