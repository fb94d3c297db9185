#include "users/administrator_password_offer.h"

#include "data/connection.h"
#include "locale/locales.h"
#include "ui/question_service.h"
#include "users/db_user.h"
#include "users/password_change.h"

#include <QVariant>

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

// The user's stored hashes as read (null when the column is NULL).
struct StoredHashes
{
    QVariant hashPassword;
    QVariant strongHash;
};

// The hashes of the built-in administrator while they stand for the empty password; nullopt
// for another user, an installation with an initial password, or a password that is set.
std::optional<StoredHashes> emptyPasswordHashes(Connection& connection, const TDBUser& user,
                                                const QString& initialPassword)
{
    const qint64 id = userId(user);
    if (user.Login != BuiltInLogin || !initialPassword.isEmpty() || id <= 0)
        return std::nullopt;
    const auto rows = connection.queryRows(
        "SELECT hashpassword, strongpasswordhash FROM workers WHERE id = :id", {{"id", id}});
    if (rows.isEmpty())
        return std::nullopt;
    const auto cell = [&connection](const QByteArray& bytes) {
        return bytes.isNull() ? QVariant() : QVariant(connection.decode(bytes));
    };
    StoredHashes stored{cell(rows.first().value(0)), cell(rows.first().value(1))};
    if (MatchPassword(stored.hashPassword.toString(), stored.strongHash.toString(), QString()) ==
        TPasswordMatch::None)
        return std::nullopt;
    return stored;
}

} // namespace

bool AdministratorPasswordIsEmpty(Connection& connection, const TDBUser& user,
                                  const QString& initialPassword)
{
    return emptyPasswordHashes(connection, user, initialPassword).has_value();
}

bool OfferAdministratorPassword(Connection& connection, const TDBUser& user,
                                const QString& initialPassword, QuestionService& questions,
                                const PasswordPrompt& askPassword, TLocales& locales)
{
    namespace texts = administrator_password_messages;
    const std::optional<StoredHashes> empty =
        emptyPasswordHashes(connection, user, initialPassword);
    if (!empty)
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
        "UPDATE workers SET strongpasswordhash = :strong, hashpassword = :marker"
        " WHERE id = :id AND hashpassword <=> :oldHash AND strongpasswordhash <=> :oldStrong",
        {{"strong", PasswordHashToStore(*first)},
         {"marker", StrongHashOnly.toString()},
         {"id", userId(user)},
         {"oldHash", empty->hashPassword},
         {"oldStrong", empty->strongHash}});
    if (changed == 0)
        return false;
    questions.ask(locales.TranslateMessage(texts::Saved), MessageKind::Information, OkButton);
    return true;
}

} // namespace mendora
