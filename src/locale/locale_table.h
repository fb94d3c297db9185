#pragma once

#include "locale/locale_names.h"

#include <cstdint>
#include <QString>
#include <QStringView>
#include <span>

namespace mendora {

struct TLocaleTableRow
{
    QStringView EnglishName;
    QStringView ShortCode;
    std::int32_t LCID;
};

// The fixed table of Windows locale identifiers, 133 rows.
std::span<const TLocaleTableRow> LocaleTable();
// The first row with that identifier, or null.
const TLocaleTableRow* FindLocale(std::int32_t lcid);

// The English name of a locale up to its first space ("Ukrainian", "English"), or the
// identifier as four hexadecimal digits when the table does not know it.
QString LocaleEnglishName(std::int32_t lcid);

// An entry of the language menu: "Українська (Ukrainian)".
QString LanguageMenuText(const TLocaleName& language);

} // namespace mendora
