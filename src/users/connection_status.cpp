#include "users/connection_status.h"

#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/program_messages.h"

namespace mendora {

QString ConnectionStatusText(const TLocales& locales, int code, const QString& argument)
{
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

QString ConnectedStatusArgument(const ConnectionParams& params)
{
    return params.host + u'\\' + params.database;
}

} // namespace mendora
