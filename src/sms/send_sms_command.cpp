/*
 * Sends one message from the command line and prints the outcome. It builds the message from the
 * number and text and runs the portal exchange with a trace hook that prints each request line to
 * `out`. It then writes either the balances after and before sending, or the translated reason.
 * The flag passed as the cancel is never set, so the exchange runs until it completes or fails.
 */
#include "sms/send_sms_command.h"

#include "locale/locales.h"
#include "locale/message_format.h"
#include "sms/portal_exchange.h"
#include "sms/sms_messages.h"

#include <QTextStream>

namespace mendora {

int RunSendSmsCommand(const SmsAccount& account, const QString& number, const QString& text,
                      QTextStream& out, QTextStream& err)
{
    TShortMessage message;
    message.phoneNumber = number;
    message.text = text;
    PortalExchangeHooks hooks;
    hooks.trace = [&out](const QString& line) { out << line << Qt::endl; };
    // Stays false for the whole exchange: this command cannot be cancelled.
    const std::atomic<bool> never = false;
    // On success the first argument is the balance after sending and the second the balance
    // before.
    if (SendThroughPortal(message, account, never, hooks)) {
        out << Locales()
                   .TranslateMessage(sms_message::SentWithBalance)
                   .arg(message.after.balance)
                   .arg(message.before.balance)
            << Qt::endl;
        return 0;
    }
    // A reason is kept in the base language, as the order's log keeps it.
    err << FormatMessage(Locales().TranslateMessage(sms_message::NotSent),
                         {Locales().TranslateMessage(message.failure)})
        << Qt::endl;
    return 1;
}

} // namespace mendora
