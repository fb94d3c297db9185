#pragma once

#include "sms/short_message.h"
#include "sms/sms_account.h"

#include <atomic>
#include <functional>
#include <QString>

namespace mendora {

// What an exchange tells while it runs (on the sender's own thread).
struct PortalExchangeHooks
{
    // One request of the exchange succeeded (19 in a complete exchange).
    std::function<void()> stepDone;
    // The balances before sending were read (the message carries them).
    std::function<void(const TShortMessage&)> balanceRead;
    // A line about each request, for the command line; it never holds a secret.
    std::function<void(const QString&)> trace;
};

// Sends one message through the operator's business portal: signs in to the account server,
// opens the mass-SMS service through the portal, creates a mailing with one recipient and
// starts it. Fills the message's result, balances and, when it fails, the reason; returns the
// result. Every request must be answered (with a status below 400) for the next to run, and
// the exchange stops after the request during which `cancelled` was set.
bool SendThroughPortal(TShortMessage& message, const SmsAccount& account,
                       const std::atomic<bool>& cancelled, const PortalExchangeHooks& hooks = {});

} // namespace mendora
