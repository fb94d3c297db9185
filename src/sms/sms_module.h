#pragma once

#include "sms/mass_sms.h"
#include "sms/notification_templates.h"
#include "sms/short_message.h"
#include "sms/sms_account.h"

#include <functional>
#include <optional>
#include <QObject>

namespace mendora {

class Connection;
class QuestionService;
class Session;
class TLocales;

// The SMS notification of one desk: the sender service, the account it sends with, the
// message templates, and the order's log of messages, which it writes as each message ends.
class SmsModule : public QObject
{
    Q_OBJECT

public:
    // `connection` is the desk's, used on the interface thread only.
    SmsModule(Connection& connection, Session& session, QObject* parent = nullptr);

    TMassSmsKyivstar& sender() { return m_sender; }

    // Where the account and the templates come from: the settings and the company file,
    // unless a test puts something else here.
    std::function<SmsAccount()> account;
    std::function<TNotificationTemplates()> templates;

    // The message text for an order (nothing: leave the text as it is).
    std::optional<QString> prepareText(const TSmsOrder& order);
    // Hands a message to the sender, with the account as it is now and the logged-in user
    // as its sender; starts the service the first time.
    void send(TShortMessage message);

    // Asked before the program ends: while messages are being sent, whether to stop them.
    // False keeps the program open.
    std::function<bool()> confirmStop;
    bool mayExit();

Q_SIGNALS:
    // A message of the order ended and is in its log (`notified`: its date of the last
    // notification is today now).
    void orderLogChanged(int orderId, bool notified);
    // The log could not be written; the server's text.
    void recordFailed(const QString& reason);

private:
    void record(const TShortMessage& message);

    Connection& m_connection;
    Session& m_session;
    TMassSmsKyivstar m_sender;
};

// The question at exit while messages are being sent: OK stops the sending.
bool ConfirmStopSending(QuestionService& questions);

// Registers the texts of the SMS notification that no window registers itself.
void RegisterSmsMessages(TLocales& locales);

} // namespace mendora
