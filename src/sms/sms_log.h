#pragma once

#include "sms/short_message.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace mendora {

class Connection;

// A message of the order's log (table `smslog`, which older desks do not know).
struct SmsLogEntry
{
    int id = 0;
    QDateTime sent;
    QString phoneNumber;
    QString text;
    bool result = false;
    QString failure; // in the base language; empty when sent
    double balanceAfter = 0;
    QString workerName;
};

// Records a message the sender has finished with, in one transaction: its row in the log of
// the order it was written from, and, when the portal confirmed it and it went to the
// order's own number, the order's date of the last notification (today). A message of no
// order leaves no trace. A deadlock with another desk is tried again.
void RecordSentMessage(Connection& connection, const TShortMessage& message);

// The order's messages, newest first.
QList<SmsLogEntry> OrderSmsLog(Connection& connection, int orderId);

} // namespace mendora
