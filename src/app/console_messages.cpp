/*
 * Keeps the list of console message texts in the base language, registers each one with a locale
 * catalogue, and translates one of them into the current language on demand.
 */
#include "app/console_messages.h"

#include "locale/locales.h"

namespace mendora {

QString ConsoleText(QStringView text)
{
    return Locales().TranslateMessage(text);
}

const QList<QStringView>& ConsoleMessages()
{
    using namespace console_messages;
    // Built once, on the first call. A text added to console_messages must also be listed here, or
    // RegisterConsoleMessages never registers it and it is printed untranslated.
    static const QList<QStringView> all{BackupWritten,        VersionNotRecorded, Restored,
                                        RestoredReplacing,    RestoreLogged,      BadStoredPort,
                                        NewerProgramUpgraded, VersionWritten,     NothingToChange,
                                        PrefixesImported,     RootNeedsNoSandbox};
    return all;
}

void RegisterConsoleMessages(TLocales& locales)
{
    for (const QStringView text : ConsoleMessages())
        locales.RegisterMessage(text);
}

} // namespace mendora
