#include "users/administrator_password_offer.h"

#include "data/connection.h"
#include "data/string_hash.h"
#include "locale/locales.h"
#include "ui/question_service.h"
#include "users/db_user.h"

namespace mendora {

namespace {

constexpr QStringView BuiltInLogin = u"admin";

// The user's id as a number for the statement; 0 when it is not one.
qint64 userId(const TDBUser& user)
{
    bool ok = false;
    const qint64 id = user.Id.toLongLong(&ok);
    return ok ? id : 0;
}

} // namespace

bool AdministratorPasswordIsEmpty(Connection& connection, const TDBUser& user,
                                  const QString& initialPassword)
{
    const qint64 id = userId(user);
    if (user.Login != BuiltInLogin || !initialPassword.isEmpty() || id <= 0)
        return false;
    const QByteArray stored = connection.queryValue("SELECT hashpassword FROM workers WHERE id = " +
                                                    QByteArray::number(id));
    return connection.decode(stored) == PasswordHash(QString());
}

bool OfferAdministratorPassword(Connection& connection, const TDBUser& user,
                                const QString& initialPassword, QuestionService& questions,
                                const PasswordPrompt& askPassword, TLocales& locales)
{
    namespace texts = administrator_password_messages;
    if (!AdministratorPasswordIsEmpty(connection, user, initialPassword))
        return false;
    if (questions.ask(locales.TranslateMessage(texts::NoPassword), MessageKind::Warning,
                      YesNoButtons) != MessageResult::Yes)
        return false;
    const std::optional<QString> first = askPassword(locales.TranslateMessage(texts::NewPassword));
    if (!first || first->isEmpty())
        return false;
    const std::optional<QString> second =
        askPassword(locales.TranslateMessage(texts::RepeatPassword));
    if (!second)
        return false;
    if (*second != *first) {
        questions.ask(locales.TranslateMessage(texts::Mismatch), MessageKind::Warning, OkButton);
        return false;
    }
    // Only the empty password is replaced: another desk may have set one meanwhile.
    const quint64 changed = connection.execute(
        "UPDATE workers SET hashpassword = " + connection.quote(PasswordHash(*first)) +
        " WHERE id = " + QByteArray::number(userId(user)) +
        " AND hashpassword = " + connection.quote(PasswordHash(QString())));
    if (changed == 0)
        return false;
    questions.ask(locales.TranslateMessage(texts::Saved), MessageKind::Information, OkButton);
    return true;
}

} // namespace mendora
