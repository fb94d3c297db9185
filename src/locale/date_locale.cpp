/*
 * Chooses the locale for dates. DatesLocaleFor reads the locale variables through a reader
 * function it is given, and falls back to InterfaceLocale. DatesLocale connects it to the process
 * environment and to the catalogue's current language.
 */
#include "locale/date_locale.h"

#include "locale/locales.h"

namespace mendora {

QLocale DatesLocaleFor(const std::function<QString(const char*)>& environment,
                       std::int32_t interfaceLanguage)
{
    // The first variable set decides, as for the C library.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = environment(variable).trimmed();
        if (value.isEmpty())
            continue;
        // "uk_UA.UTF-8", "de_DE@euro": the locale's name before its code set and modifier.
        const QString name = value.section(u'.', 0, 0).section(u'@', 0, 0);
        // A variable that is set to C or POSIX ends the scan, so a later LANG is not consulted.
        if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
            break;
        const QLocale named(name);
        // QLocale reports language C for a name it cannot parse, so an unknown name also ends the
        // scan and leads to the interface locale.
        if (named.language() != QLocale::C)
            return named;
        break;
    }
    return InterfaceLocale(interfaceLanguage);
}

QLocale DatesLocale()
{
    return DatesLocaleFor([](const char* name) { return qEnvironmentVariable(name); },
                          Locales().CurrentLanguage());
}

QLocale InterfaceLocale(std::int32_t language)
{
    switch (language) {
    case 1033:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 1049:
        return QLocale(QLocale::Russian, QLocale::Russia);
    default:
        return QLocale(QLocale::Ukrainian, QLocale::Ukraine);
    }
}

} // namespace mendora
