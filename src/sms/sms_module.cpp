/*
 * Connects the desk to the sender. send stamps each message with the logged-in worker and the
 * current account, then queues it. Every message the sender reports as done or cancelled comes
 * back to record, which writes it to the order's log and signals the log forms. mayExit and
 * ConfirmStopSending decide whether pending sends may be stopped at exit.
 */
#include "sms/sms_module.h"

#include "data/database_error.h"
#include "locale/locales.h"
#include "settings/settings_steps.h"
#include "sms/sms_log.h"
#include "sms/sms_messages.h"
#include "ui/question_service.h"
#include "users/session.h"

namespace mendora {

SmsModule::SmsModule(Connection& connection, Session& session, QObject* parent)
    : QObject(parent), m_connection(connection), m_session(session), m_sender(this)
{
    // Both are called again on each use (account in send, templates in prepareText), so saved
    // settings apply from the next message on.
    account = [] { return ReadSmsAccount(OpenSettingsStore()); };
    templates = [] { return ReadNotificationTemplates(); };
    connect(&m_sender, &TMassSmsKyivstar::messageDone, this, &SmsModule::record);
    // Cancelled messages reach record too, so they also leave a log row.
    connect(&m_sender, &TMassSmsKyivstar::messageCancelled, this, &SmsModule::record);
}

std::optional<QString> SmsModule::prepareText(const TSmsOrder& order)
{
    return PrepareSmsText(m_connection, order, templates());
}

void SmsModule::send(TShortMessage message)
{
    message.senderWorkerId = m_session.isLoggedIn() ? m_session.user().Id.toInt() : 0;
    m_sender.setAccount(account());
    if (!m_sender.isStarted())
        m_sender.Start();
    m_sender.Enqueue(message);
}

bool SmsModule::mayExit()
{
    if (!m_sender.isStarted() || !m_sender.Busy())
        return true;
    // Without a confirmStop callback the sending is stopped without asking.
    if (confirmStop && !confirmStop())
        return false;
    m_sender.Stop();
    return true;
}

void SmsModule::record(const TShortMessage& message)
{
    if (message.sourceOrderId.isEmpty())
        return;
    TShortMessage finished = message;
    // A message that ended with neither success nor a reason is logged as cancelled.
    if (!finished.result && finished.failure.isEmpty())
        finished.failure = sms_message::Cancelled.toString();
    try {
        RecordSentMessage(m_connection, finished);
    } catch (const DatabaseError& error) {
        // On a write error the log forms get no orderLogChanged for this message.
        Q_EMIT recordFailed(error.message());
        return;
    }
    Q_EMIT orderLogChanged(finished.sourceOrderId.toInt(),
                           finished.result && !finished.orderId.isEmpty());
}

bool ConfirmStopSending(QuestionService& questions)
{
    const QString text = Locales().TranslateMessage(sms_message::SendingAtExit) + u'\n' +
                         Locales().TranslateMessage(sms_message::StopAndExit);
    // Any answer other than OK counts as no and keeps the program open.
    return questions.ask(text, MessageKind::Warning, OkCancelButtons) == MessageResult::Ok;
}

void RegisterSmsMessages(TLocales& locales)
{
    using namespace sms_message;
    for (const QStringView text :
         {NoAnswer, LoginFailed, NoBalance, NoMailing, NotStarted, Cancelled, NoAccount,
          SendingAtExit, StopAndExit, SentWithBalance, NotSent})
        locales.RegisterMessage(text);
}

} // namespace mendora
