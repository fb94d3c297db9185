#pragma once

#include "data/money.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mendora {

class Connection;

// What a row of the stock movement journal (`stockmovements.kind`) records.
enum class StockMove
{
    Receive = 1,     // received or added to a line
    Fit = 2,         // fitted to a repair cycle
    Return = 3,      // a fitted part back into stock
    WriteOff = 4,    // written off a line
    LineDeleted = 5, // the line itself deleted
};

// The stock operations. Each one is a single transaction on `connection`: when any statement
// fails, nothing of it stays (the count is never reduced without the fitted part, a fitted part
// never deleted without its count returned), and each writes its row of the movement journal.
// `workerId` is the logged-in user, credited with the fitted part and the journal row.

// Receives `count` units of the part named `name` (trimmed) at `price`: the name is found by
// equality under the column's case-insensitive collation (so "%" and "_" are plain letters)
// or created, then its stock line is found or created; an existing line gets the count added
// and takes `price` as its price. Returns the stock line's id.
struct StockReceipt
{
    qint64 lineId = 0;
    qint64 nameId = 0;
    bool newName = false;
    bool newLine = false;
};
StockReceipt ReceiveStock(Connection& connection, const QString& name, Money price, qint64 count,
                          int workerId);

// Adds `count` units to the stock line `lineId`, which takes `price` as its price; nullopt
// when the line is gone.
std::optional<StockReceipt> AddToStockLine(Connection& connection, qint64 lineId, Money price,
                                           qint64 count, int workerId);

// Fits `count` units of the stock line `lineId` to the repair cycle `cycleId` at the line's
// price (0 for a warranty part). The count is taken by one conditional update, so of two
// desks fitting the last unit at once exactly one gets it. The order and the cycle are
// locked first and the cycle's state read under the lock: a cycle whose phone was issued
// (also on credit) takes no parts, since its paid amount is settled; on a completed cycle
// the order's amount to pay (`cost3`) follows the new repair cost in the same transaction.
enum class FitOutcome
{
    Fitted,
    NoCycle,     // the cycle is gone
    NoLine,      // the stock line is gone
    NotEnough,   // the line holds fewer units than asked (or none recorded)
    CycleClosed, // the phone of the cycle was issued
};
struct FitResult
{
    FitOutcome outcome = FitOutcome::Fitted;
    qint64 partId = 0; // the new mobilespareparts row
};
FitResult FitPart(Connection& connection, qint64 cycleId, qint64 lineId, qint64 count,
                  bool warranty, int workerId);

// Returns the fitted part `partId` to stock: its count goes back onto the line of its part
// name (made when missing; a part with a price other than 0 sets the line's price), the
// part row is deleted and its cycle's costs recomputed (and `cost3` of a completed order, as
// for a fit). nullopt when the part is gone (another desk returned it already): nothing is
// counted twice. A part of a cycle whose phone was issued stays (`cycleClosed`).
struct StockReturn
{
    qint64 lineId = 0;
    qint64 nameId = 0;
    qint64 cycleId = 0;
    bool cycleClosed = false;
};
std::optional<StockReturn> ReturnPart(Connection& connection, qint64 partId, int workerId);

// Writes `count` units off the line `lineId`; more than it holds leaves 0. A line whose count
// is empty (or 0 or less) is left as it is.
struct WriteOffResult
{
    bool found = false;
    qint64 removed = 0;
    // What the line holds now; empty when its count is empty.
    std::optional<qint64> remaining;
    // Nothing left on hand: the caller offers to delete the line.
    bool isEmpty() const { return found && (!remaining || *remaining <= 0); }
};
WriteOffResult WriteOffStock(Connection& connection, qint64 lineId, qint64 count, int workerId);
// What the line `lineId` holds now, for a question before a write-off: found is false when the
// line is gone, remaining empty when its count is empty.
WriteOffResult StockOnLine(Connection& connection, qint64 lineId);

// Deletes a line that holds nothing (count empty, 0 or less); false when it is gone or
// holds units again (another desk received some meanwhile). The part name stays.
bool DeleteEmptyStockLine(Connection& connection, qint64 lineId, int workerId);
// Deletes a line whatever it holds (the administrator's grid deletion); what it held is
// journalled as gone. False when it was gone already.
bool DeleteStockLine(Connection& connection, qint64 lineId, int workerId);

// Recomputes the money of the repair cycle `cycleId` on the server, in DECIMAL:
// costspareparts := the sum of its fitted parts' costtotal (0 when none),
// costrepair := costworks + costspareparts.
void RecalcFaultCosts(Connection& connection, qint64 cycleId);

// The id of the part name equal to `name` under the case-insensitive collation (the oldest
// when several are), or nullopt.
std::optional<qint64> FindPartName(Connection& connection, const QString& name);

// One row of the movement journal as the stock window shows it.
struct StockMovement
{
    QDateTime moment;
    StockMove kind = StockMove::Receive;
    QString worker;
    qint64 count = 0; // change of the quantity on hand
    std::optional<Money> cost;
    std::optional<qint64> documentNumber; // of the order, for fits and returns
};
// The movements of a part name, newest first.
QList<StockMovement> ReadStockMovements(Connection& connection, qint64 nameId);

} // namespace mendora
