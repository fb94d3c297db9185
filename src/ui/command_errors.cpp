/*
 * Runs window commands so that database and conversion errors are logged and then shown to the
 * user as an error, with the translated sentence of what failed first and the server's text after
 * it.
 */
#include "ui/command_errors.h"

#include "data/conversion_error.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "settings/program_log.h"
#include "ui/question_service.h"

namespace mendora {

QString FailureText(QStringView whatFailed, const QString& reason)
{
    const QString sentence = Locales().TranslateMessage(whatFailed);
    // An empty reason leaves only the sentence, with no trailing line break.
    return reason.isEmpty() ? sentence : sentence + u'\n' + reason;
}

bool RunReported(QuestionService& questions, QStringView whatFailed,
                 const std::function<void()>& command)
{
    QString reason;
    try {
        command();
        return true;
    } catch (const DatabaseError& error) {
        reason = error.message();
    } catch (const ConversionError& error) {
        reason = error.message();
    }
    qCWarning(logCommands).noquote() << whatFailed << reason;
    questions.ask(FailureText(whatFailed, reason), MessageKind::Error, OkButton);
    return false;
}

void RegisterFailureMessages()
{
    // Without this registration the catalogue cannot translate these sentences in FailureText.
    for (const QStringView text : {failures::Command, failures::Save, failures::Read})
        Locales().RegisterMessage(text);
}

} // namespace mendora
