#pragma once

#include <functional>
#include <optional>
#include <QString>
#include <QStringView>

namespace mendora {

class Connection;
class QuestionService;
class TDBUser;
class TLocales;

namespace administrator_password_messages {

// In the base language; they pass through the catalogue before they are shown.
inline constexpr QStringView NoPassword =
    u"Вбудований адміністратор \"admin\" не має пароля: будь-хто може увійти під ним без "
    u"пароля. Задати пароль зараз?";
inline constexpr QStringView NewPassword = u"Новий пароль адміністратора";
inline constexpr QStringView RepeatPassword = u"Повторіть новий пароль";
inline constexpr QStringView Mismatch = u"Введені паролі не збігаються. Пароль не змінено.";
inline constexpr QStringView Saved = u"Пароль адміністратора збережено.";

} // namespace administrator_password_messages

// Asks for a password with the given (translated) prompt, masked; nullopt when cancelled.
using PasswordPrompt = std::function<std::optional<QString>(const QString& prompt)>;

// True while the built-in administrator still has the empty initial password: the user is
// "admin", the installation sets no initial password, and the stored hash (the strong one, or
// the old one of a user who has none yet) matches the empty text. Database errors are thrown.
bool AdministratorPasswordIsEmpty(Connection& connection, const TDBUser& user,
                                  const QString& initialPassword);

// At the login of such an administrator: says so and offers to set a password now. On Yes
// the new password is asked twice; when both agree and are not empty, its strong hash replaces
// the empty password's hashes (unless another desk changed them meanwhile). Returns true when a
// password was stored; a mismatch is said and changes nothing. Database errors are thrown.
bool OfferAdministratorPassword(Connection& connection, const TDBUser& user,
                                const QString& initialPassword, QuestionService& questions,
                                const PasswordPrompt& askPassword, TLocales& locales);

} // namespace mendora
