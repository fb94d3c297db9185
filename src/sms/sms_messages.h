#pragma once

#include <QStringView>

// The texts of the SMS notification that the user reads, in the base language; each passes
// through the catalogue before it is shown.
namespace mendora::sms_message {

// Why a message was not sent (kept so in the order's log, translated when shown).
inline constexpr QStringView NoAnswer = u"Портал оператора не відповів";
inline constexpr QStringView LoginFailed = u"Не вдалося увійти до облікового запису оператора";
inline constexpr QStringView NoBalance = u"На рахунку немає коштів для розсилки";
inline constexpr QStringView NoMailing = u"Портал не створив розсилку";
inline constexpr QStringView NotStarted = u"Портал не підтвердив запуск розсилки";
inline constexpr QStringView Cancelled = u"Відправку перервано";
inline constexpr QStringView NoAccount = u"Обліковий запис SMS не налаштовано";

// The main window's question at exit while messages are being sent.
inline constexpr QStringView SendingAtExit = u"Є повідомлення в процесі відправки. ";
inline constexpr QStringView StopAndExit = u"Перервати відправку та вийти з програми?";

// The --send-sms command: the balance after and before; why the message was not sent.
inline constexpr QStringView SentWithBalance = u"Надіслано. Баланс: %1 (було %2)";
inline constexpr QStringView NotSent = u"Не надіслано: %s";

} // namespace mendora::sms_message
