#pragma once

#include "locale/locales.h"

#include <functional>
#include <QString>

namespace mendora::test {

// For the review pictures: runs `picture` once in each of the three languages (the locale file
// loaded beforehand), with the language's suffix ("-uk", "-en", "-ru"); false when a picture
// was not saved.
inline bool ForEachReviewLanguage(const std::function<bool(const QString& suffix)>& picture)
{
    const struct
    {
        int lcid;
        const char* name;
    } languages[] = {{1058, "uk"}, {1033, "en"}, {1049, "ru"}};
    bool saved = true;
    for (const auto& language : languages) {
        Locales().SetLanguage(language.lcid);
        saved &= picture(QStringLiteral("-") + QLatin1String(language.name));
    }
    return saved;
}

} // namespace mendora::test
