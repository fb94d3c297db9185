/*
 * Turns the login window's status codes into translated label text and back. ConnectionStatusText
 * looks up each code's base message in the catalogue and fills in its argument.
 * TranslateStatusText recognises a finished base text by the parts around its "%s", then rebuilds
 * it in the current language through ConnectionStatusText. ConnectedStatusArgument builds the
 * argument that the connected status expects.
 */
#include "users/connection_status.h"

#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/program_messages.h"

namespace mendora {

QString ConnectionStatusText(const TLocales& locales, int code, const QString& argument)
{
    // Any code outside the listed cases gives an empty text, not an error.
    switch (code) {
    case StatusAttempt:
        return FormatMessage(locales.TranslateMessage(messages::ConnectionAttempt), {argument});
    case StatusConnected:
        return FormatMessage(locales.TranslateMessage(messages::ConnectedTo), {argument});
    case StatusNotConnected:
        return locales.TranslateMessage(messages::NotConnected);
    case StatusOpeningProfile:
        return locales.TranslateMessage(messages::OpeningProfile);
    case StatusProfileFailed:
        return locales.TranslateMessage(messages::ProfileOpenFailed);
    case StatusClientLibraryMissing: {
        // The base text names the Windows library; this platform names its own.
        QString text = locales.TranslateMessage(messages::ClientLibraryMissing);
        if (!argument.isEmpty())
            text.replace(QLatin1String("libmySQL50.dll"), argument);
        return text;
    }
    default:
        return {};
    }
}

QString TranslateStatusText(const TLocales& locales, const QString& baseText)
{
    const struct
    {
        int code;
        QStringView base;
    } withArgument[] = {{StatusAttempt, messages::ConnectionAttempt},
                        {StatusConnected, messages::ConnectedTo}};
    for (const auto& status : withArgument) {
        // Each base text here is taken to hold one "%s"; before is the text ahead of it and after
        // is the text behind its two characters.
        const qsizetype place = status.base.indexOf(u"%s");
        const QStringView before = status.base.left(place);
        const QStringView after = status.base.mid(place + 2);
        // The length test keeps before and after from overlapping, so the argument is never taken
        // with a negative length; for a base "A %s B" and a text "A x B" the argument is "x".
        if (baseText.size() >= before.size() + after.size() && baseText.startsWith(before) &&
            baseText.endsWith(after))
            return ConnectionStatusText(
                locales, status.code,
                baseText.mid(before.size(), baseText.size() - before.size() - after.size()));
    }
    // Text that fits neither pattern, including one of the codes without an argument, is
    // translated as a whole.
    return locales.TranslateMessage(baseText);
}

QString ConnectedStatusArgument(const ConnectionParams& params)
{
    return params.host + u'\\' + params.database;
}

} // namespace mendora
