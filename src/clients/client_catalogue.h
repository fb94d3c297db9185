#pragma once

#include "data/database_error.h"

#include <QDate>
#include <QList>
#include <QString>

namespace mendora {

class Connection;
class Dataset;
class QuestionService;

// Holds the named server lock under which a desk takes a new card number: from reading the
// highest card number until the new client is committed, no other desk of this program can
// take one. Throws DatabaseError when the lock is not got within `seconds`.
class CardNumberLock
{
public:
    explicit CardNumberLock(Connection& connection, int seconds = 10);
    ~CardNumberLock();
    CardNumberLock(const CardNumberLock&) = delete;
    CardNumberLock& operator=(const CardNumberLock&) = delete;

private:
    Connection& m_connection;
};

// The highest card number of any client plus one (1 with no numbered client). Inside a
// transaction it also locks the highest entry and the room above it, so that a desk which
// does not take CardNumberLock waits with its insert until the transaction ends.
int NextCardNumber(Connection& connection);

// Whether a client of exactly this name exists: the name is compared as it stands (under
// the column's collation), with no character of it standing for others.
bool ClientNameExists(Connection& connection, const QString& name);

// What the order's client becomes in the catalogue.
struct NewOrderClient
{
    QString name;
    QString contacts;
    int groupId = 0;
    int orderId = 0;
};

// The order has a card number already: its client is in the catalogue.
class OrderHasCardError : public DatabaseError
{
public:
    OrderHasCardError(const QString& message, int card) : DatabaseError(message), card(card) {}
    int card;
};

// Writes the client with the next card number into `clientsnames` and the same number into
// the order's `cardnumber`, all or nothing, under CardNumberLock. Returns the card number.
// Throws DatabaseError (after rolling back) when either write fails, also when the order no
// longer exists, and OrderHasCardError when the order (read under a lock) has a card already.
int AddOrderClient(Connection& connection, const NewOrderClient& client);

enum class SaveClientResult
{
    Saved,
    Refused,  // an empty name: the user was told
    Declined, // the name exists and the user chose not to add another
    Listed,   // the order's client has a card already: the user was told its number
};

// Saves the client of the current order (its `client` and `contacts`, as edited) into the
// group `groupId` with a new card number. An empty name is refused with a warning, and so
// is an order whose client has a card already (the order is read again); a name
// that exists already is added only when the user says Yes. The card number is written
// into the order row on the server together with the client; the order dataset gets it
// too, as a pending edit that is saved with the order. An order not posted yet is posted
// first. Database errors are thrown, with nothing of the client written.
SaveClientResult SaveOrderClient(Dataset& order, int groupId, QuestionService& questions);

// The order card's "save the client" button: the client of the current order goes into
// its own group (`clntstate`, none when never chosen) as SaveOrderClient does, and the user
// is told the result: saved with card No. …, or already in the catalogue with its card
// (Listed, nothing written).
SaveClientResult SaveCardClient(Dataset& order, QuestionService& questions);

// One order of a client, as the clients window lists it.
struct ClientOrder
{
    int id = 0;
    int documentNumber = 0;
    QDate received;
    QString device;
    int state = 0;
};

// The orders of a client (by its name and group), newest first.
QList<ClientOrder> ClientOrders(Connection& connection, const QString& name, int groupId);
// The state of an order in words, translated.
QString ClientOrderStateText(int state);

} // namespace mendora
