#pragma once

#include "sms/sms_account.h"

#include <QString>

class QTextStream;

namespace mendora {

// `mendora --send-sms NUMBER TEXT`: sends one message through the account and addresses of
// the settings, printing each request of the exchange and the result (never the password).
// Returns 0 when the portal confirmed the message, 1 otherwise.
int RunSendSmsCommand(const SmsAccount& account, const QString& number, const QString& text,
                      QTextStream& out, QTextStream& err);

} // namespace mendora
