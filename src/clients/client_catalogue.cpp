/*
 * Adds an order's client to the clients catalogue with a fresh card number and writes the same
 * number into the order, asking the user through QuestionService where needed. SaveCardClient
 * checks the order's card and group and then calls SaveOrderClient. SaveOrderClient checks the
 * name and posts the order, then calls AddOrderClient. AddOrderClient does both writes in one
 * transaction under CardNumberLock, taking the number from NextCardNumber. The file also lists a
 * client's orders and turns order states into words.
 */
#include "clients/client_catalogue.h"

#include "clients/client_messages.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/order_states.h"
#include "data/transaction.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "ui/question_service.h"

namespace mendora {

namespace {

// One lock per database, so that desks of other databases on the server do not wait.
const QByteArray lockName = QByteArrayLiteral("CONCAT('mendora_cardnumber.', DATABASE())");

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

} // namespace

CardNumberLock::CardNumberLock(Connection& connection, int seconds) : m_connection(connection)
{
    // GET_LOCK returns 1 only when the lock is taken, and anything else throws, so a lock object
    // that is constructed holds the lock.
    const QByteArray got = m_connection.queryValue("SELECT GET_LOCK(" + lockName + ", " +
                                                   QByteArray::number(seconds) + ")");
    if (got != "1")
        throw DatabaseError(translated(clientmessages::CardNumberBusy));
}

CardNumberLock::~CardNumberLock()
{
    try {
        // Releasing in the destructor frees the lock also when AddOrderClient throws.
        m_connection.queryValue("SELECT RELEASE_LOCK(" + lockName + ")");
    } catch (const DatabaseError&) {
        // A lost session frees its locks on the server.
    }
}

int NextCardNumber(Connection& connection)
{
    // Read through the card number's index rather than as max(): a locking read of the
    // highest entry also keeps the room above it until the transaction ends.
    const QByteArray highest =
        connection.queryValue(QStringLiteral("select d1.cardnumber\nfrom clientsnames d1\n"
                                             "where d1.cardnumber is not null\n"
                                             "order by d1.cardnumber desc\nlimit 1\nfor update"),
                              {});
    bool isNumber = false;
    // For example, "41" gives 42, while no row, a non-number or 0 gives 1.
    const int number = highest.trimmed().toInt(&isNumber);
    return (isNumber && number > 0 ? number : 0) + 1;
}

bool ClientNameExists(Connection& connection, const QString& name)
{
    // Any matching row yields a non-null value, so null means there is no client of that name.
    return !connection
                .queryValue(QStringLiteral("select 1\nfrom clientsnames d1\n"
                                           "where d1.name = :name\nlimit 1"),
                            {{QStringLiteral("name"), name}})
                .isNull();
}

int AddOrderClient(Connection& connection, const NewOrderClient& client)
{
    // The lock is declared before the transaction, so the transaction ends before the lock is
    // released. No other desk can read the highest number until this insert is done.
    CardNumberLock lock(connection);
    Transaction transaction(connection);
    // The order first, locked: a second desk saving the same order's client waits here and
    // then finds the first one's card instead of replacing it.
    const auto order = connection.queryRows(
        QStringLiteral("select cardnumber\nfrom maindatabase\nwhere id = :id\nfor update"),
        {{QStringLiteral("id"), client.orderId}});
    if (order.isEmpty())
        throw DatabaseError(translated(clientmessages::OrderGone));
    // A card number above zero means the order's client was already saved. For example, 17 puts
    // "17" in place of "%s" and keeps 17 in the error.
    if (const int existing = order[0][0].trimmed().toInt(); existing > 0)
        throw OrderHasCardError(translated(clientmessages::OrderHasCard)
                                    .replace(QStringLiteral("%s"), QString::number(existing)),
                                existing);
    const int card = NextCardNumber(connection);
    connection.execute(QStringLiteral("insert into clientsnames (name, contacts, parentid, "
                                      "cardnumber)\nvalues (:name, :contacts, :group, :card)"),
                       {{QStringLiteral("name"), client.name},
                        {QStringLiteral("contacts"), client.contacts},
                        {QStringLiteral("group"), client.groupId},
                        {QStringLiteral("card"), card}});
    const quint64 updated = connection.execute(
        QStringLiteral("update maindatabase\nset cardnumber = :card\nwhere id = :id"),
        {{QStringLiteral("card"), card}, {QStringLiteral("id"), client.orderId}});
    // Zero updated rows is treated as the order being gone, and throwing before commit keeps the
    // insert from being committed.
    if (updated == 0)
        throw DatabaseError(translated(clientmessages::OrderGone));
    transaction.commit();
    return card;
}

SaveClientResult SaveOrderClient(Dataset& order, int groupId, QuestionService& questions)
{
    // A closed dataset gives an empty name, so the user gets the warning and no query is sent.
    const QString name = order.isOpen() ? order.text(QStringLiteral("client")) : QString();
    if (name.trimmed().isEmpty()) {
        questions.ask(translated(clientmessages::EmptyClientName), MessageKind::Warning, OkButton);
        return SaveClientResult::Refused;
    }
    Connection& connection = order.connection();
    if (ClientNameExists(connection, name) &&
        questions.ask(translated(clientmessages::DuplicateClientName), MessageKind::Warning,
                      YesNoButtons) != MessageResult::Yes)
        return SaveClientResult::Declined;
    // The client is written together with the order's number: the order must be on the
    // server for that.
    if (order.state() == DatasetState::Insert)
        order.post();
    NewOrderClient client;
    client.name = name;
    client.contacts = order.text(QStringLiteral("contacts"));
    client.groupId = groupId;
    client.orderId = order.value(QStringLiteral("id")).toInt();
    int card = 0;
    // Only OrderHasCardError is caught here, and other database errors reach the caller. The
    // refresh shows the card that is now on the order.
    try {
        card = AddOrderClient(connection, client);
    } catch (const OrderHasCardError& error) {
        order.refresh();
        questions.ask(error.message(), MessageKind::Warning, OkButton);
        return SaveClientResult::Refused;
    }
    order.setValue(QStringLiteral("cardnumber"), card);
    return SaveClientResult::Saved;
}

SaveClientResult SaveCardClient(Dataset& order, QuestionService& questions)
{
    // A card already in the dataset ends the call here, and nothing is written.
    const int listed = order.isOpen() ? order.value(QStringLiteral("cardnumber")).toInt() : 0;
    if (listed > 0) {
        questions.ask(
            FormatMessage(translated(clientmessages::OrderHasCard), {QString::number(listed)}),
            MessageKind::Information, OkButton);
        return SaveClientResult::Listed;
    }
    const int group = order.isOpen() ? order.value(QStringLiteral("clntstate")).toInt() : 0;
    const SaveClientResult result = SaveOrderClient(order, group, questions);
    // Only a save is announced here, because Refused and Declined were already explained to the
    // user by SaveOrderClient.
    if (result == SaveClientResult::Saved)
        questions.ask(FormatMessage(translated(clientmessages::ClientSavedWithCard),
                                    {order.text(QStringLiteral("client")).trimmed(),
                                     order.text(QStringLiteral("cardnumber"))}),
                      MessageKind::Information, OkButton);
    return result;
}

QList<ClientOrder> ClientOrders(Connection& connection, const QString& name, int groupId)
{
    // Orders keep the client as a name and a group; an order whose group was never chosen
    // belongs to the client of that name all the same.
    const auto rows = connection.queryRows(
        QStringLiteral("select id, docnum, daterec, devicename, statemain\nfrom maindatabase\n"
                       "where ( client = :name ) and ( ( clntstate = :group ) or "
                       "( ifnull( clntstate, 0 ) = 0 ) )\norder by daterec desc, id desc"),
        {{QStringLiteral("name"), name}, {QStringLiteral("group"), groupId}});
    QList<ClientOrder> orders;
    orders.reserve(rows.size());
    for (const auto& row : rows) {
        ClientOrder o;
        o.id = row.value(0).toInt();
        o.documentNumber = row.value(1).toInt();
        // daterec is parsed as ISO text, and a value that does not parse gives an invalid QDate.
        o.received = QDate::fromString(QString::fromLatin1(row.value(2)), Qt::ISODate);
        o.device = connection.decode(row.value(3));
        o.state = row.value(4).toInt();
        orders.append(o);
    }
    return orders;
}

QString ClientOrderStateText(int state)
{
    using namespace clientmessages;
    // Any state other than these five gives an empty string.
    switch (state) {
    case order::Accepted:
        return translated(StateAccepted);
    case order::InRepair:
        return translated(StateInRepair);
    case order::Completed:
        return translated(StateCompleted);
    case order::Issued:
        return translated(StateIssued);
    case order::OnCredit:
        return translated(StateOnCredit);
    default:
        return QString();
    }
}

} // namespace mendora
