#pragma once

#include <QStringView>

namespace mendora::login_messages {

// Texts of the login window, in the base language; they pass through the catalogue before
// they are shown.
inline constexpr QStringView ClientVersion = u"Версія клієнта";
inline constexpr QStringView OutdatedClient =
    u"Версія вашого клієнта застаріла. Оновіть її у вашого системного адміністратора.";
inline constexpr QStringView EmptyLogin = u"Ім'я користувача порожнє";
inline constexpr QStringView UnknownProfile = u"Вибраний профіль не існує або пароль неправильний";
inline constexpr QStringView WrongPassword = u"Введено неправильний пароль";
// The port box holds no port number; %s is what it holds.
inline constexpr QStringView BadPort = u"Неправильний порт \"%s\": потрібне число від 1 до 65535";
// The program log of a connection attempt: the server and database, or why it failed.
inline constexpr QStringView ConnectedLog = u"З'єднано з %s";
inline constexpr QStringView NotConnectedLog = u"З'єднання не встановлено: %s";

} // namespace mendora::login_messages
