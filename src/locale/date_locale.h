#pragma once

#include <functional>
#include <QLocale>
#include <QString>

namespace mendora {

// The locale that writes and reads dates (month and day names, the short format): the
// system's own when the environment names one (LC_ALL, else LC_TIME, else LANG, set to a real
// locale other than C or POSIX), otherwise that of the interface language (Ukrainian unless
// English or Russian is chosen), so that a desk started with LANG=C still shows its own
// language's dates.
QLocale DatesLocale();
// The locale of an interface language (1058 Ukrainian, 1033 English, 1049 Russian; any other
// number gives Ukrainian), whatever the environment says.
QLocale InterfaceLocale(std::int32_t language);
// The same for a given environment and interface language (`environment` reads a variable).
QLocale DatesLocaleFor(const std::function<QString(const char*)>& environment,
                       std::int32_t interfaceLanguage);

} // namespace mendora
