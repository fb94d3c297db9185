#pragma once

#include <QString>

namespace mendora {

// The account's money as the mass-SMS pages show it.
struct TSmsBalances
{
    double balance = 0;
    double available = 0; // available for mailings
    double reserved = 0;
};

// One SMS handed to the sender, with what the sender found out while sending it.
struct TShortMessage
{
    // The order to mark as notified when the message is sent; empty when the number was not
    // the order's own (typed or changed by hand) or the message belongs to no order.
    QString orderId;
    // The order the message was written from, for its log; empty for a message of no order.
    QString sourceOrderId;
    // Who sent it (a `workers` id), for the log; 0 when nobody is logged in.
    int senderWorkerId = 0;
    QString phoneNumber; // as typed
    QString text;

    bool result = false; // the portal confirmed the mailing and its final page was read
    TSmsBalances before;
    TSmsBalances after; // equal to `before` until read again
    // Why the message was not sent, in the base language; empty when it was.
    QString failure;
};

} // namespace mendora
