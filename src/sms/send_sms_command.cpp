#include "sms/send_sms_command.h"

#include "sms/portal_exchange.h"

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
    const std::atomic<bool> never = false;
    if (SendThroughPortal(message, account, never, hooks)) {
        out << QStringLiteral("Надіслано. Баланс: %1 (було %2)")
                   .arg(message.after.balance)
                   .arg(message.before.balance)
            << Qt::endl;
        return 0;
    }
    err << QStringLiteral("Не надіслано: ") << message.failure << Qt::endl;
    return 1;
}

} // namespace mendora
