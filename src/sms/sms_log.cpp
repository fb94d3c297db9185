/*
 * Writes one finished message into the smslog table, together with the order's last-notification
 * date, and reads an order's log back for display. Each try of a write starts a new transaction,
 * so a deadlock the server rolled back can be run again. Reading joins the worker's name and
 * decodes the text columns through the connection.
 */
#include "sms/sms_log.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/transaction.h"

namespace mendora {

namespace {
// ER_LOCK_DEADLOCK: the server rolled the transaction back; it may simply run again.
constexpr unsigned int Deadlock = 1213;
// This counts runs, not retries: deadlocks on attempts 1 and 2 are run again, and a third deadlock
// in a row is rethrown.
constexpr int Tries = 3;
} // namespace

void RecordSentMessage(Connection& connection, const TShortMessage& message)
{
    if (message.sourceOrderId.isEmpty())
        return;
    // Each pass builds a new Transaction; commit is reached only when every statement of that pass
    // succeeded, and return leaves the loop.
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(connection);
            // An empty failure and a worker id of 0 or less are bound as NULL. The balance stored
            // is the one read after sending.
            connection.execute(
                QStringLiteral("INSERT INTO smslog (idmaindatabase, datesent, phone, message,"
                               " result, failure, balanceafter, idjobber) VALUES (:order, NOW(),"
                               " :phone, :text, :result, :failure, :balance, :worker)"),
                {{QStringLiteral("order"), message.sourceOrderId.toLongLong()},
                 {QStringLiteral("phone"), message.phoneNumber},
                 {QStringLiteral("text"), message.text},
                 {QStringLiteral("result"), message.result ? 1 : 0},
                 {QStringLiteral("failure"),
                  message.failure.isEmpty() ? QVariant() : QVariant(message.failure)},
                 {QStringLiteral("balance"), message.after.balance},
                 {QStringLiteral("worker"),
                  message.senderWorkerId > 0 ? QVariant(message.senderWorkerId) : QVariant()}});
            // A typed or changed number (empty orderId) or an unconfirmed message leaves the
            // order's date alone; the notified flag of orderLogChanged follows the same rule.
            if (message.result && !message.orderId.isEmpty()) {
                connection.execute(
                    QStringLiteral(
                        "UPDATE maindatabase SET datelastsms = CURDATE() WHERE id = :id"),
                    {{QStringLiteral("id"), message.orderId.toLongLong()}});
            }
            transaction.commit();
            return;
        } catch (const DatabaseError& error) {
            // Any other database error goes to the caller unchanged.
            if (error.code() != Deadlock || attempt == Tries)
                throw;
        }
    }
}

QList<SmsLogEntry> OrderSmsLog(Connection& connection, int orderId)
{
    QList<SmsLogEntry> entries;
    // The second sort key orders messages sent within the same second by id, newest first. The
    // LEFT JOIN keeps rows whose worker id is NULL or has no worker row.
    const auto rows = connection.queryRows(
        QStringLiteral("SELECT s.id, s.datesent, s.phone, s.message, s.result, s.failure,"
                       " s.balanceafter, w.name FROM smslog s LEFT JOIN workers w"
                       " ON w.id = s.idjobber WHERE s.idmaindatabase = :order"
                       " ORDER BY s.datesent DESC, s.id DESC"),
        {{QStringLiteral("order"), orderId}});
    for (const auto& row : rows) {
        SmsLogEntry entry;
        entry.id = row.value(0).toInt();
        // The server's date text is parsed with a fixed pattern; text in any other form gives an
        // invalid QDateTime.
        entry.sent = QDateTime::fromString(QString::fromLatin1(row.value(1)),
                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        entry.phoneNumber = connection.decode(row.value(2));
        entry.text = connection.decode(row.value(3));
        entry.result = row.value(4).toInt() == 1;
        entry.failure = connection.decode(row.value(5));
        entry.balanceAfter = row.value(6).toDouble();
        entry.workerName = connection.decode(row.value(7));
        entries << entry;
    }
    return entries;
}

} // namespace mendora
