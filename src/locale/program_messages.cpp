/*
 * Gathers the program's built-in message texts into one list and registers each of them with a
 * catalogue. Each message then has an item keyed by the Windows-1251 form of its text, or an
 * existing item with the same text in the current language gains that key.
 */
#include "locale/program_messages.h"

#include "locale/locales.h"

namespace mendora {

const QList<QStringView>& ProgramMessages()
{
    using namespace messages;
    // Built once, on the first call. The list holds views of the message constants and copies none
    // of their text.
    static const QList<QStringView> all{ConnectionAttempt,
                                        MinutesCount,
                                        DaysCount,
                                        ImportLineBad,
                                        ImportBusy,
                                        ImportTooLarge,
                                        ConnectedTo,
                                        NotConnected,
                                        OpeningProfile,
                                        ProfileOpenFailed,
                                        ClientLibraryMissing,
                                        DeleteRecordQuestion,
                                        NoAccessRights,
                                        NotEnoughRights,
                                        DocumentNumber,
                                        LastNotificationDate,
                                        DialogInformation,
                                        DialogWarning,
                                        DialogError,
                                        DialogConfirmation,
                                        DialogYes,
                                        DialogNo,
                                        DialogCancel,
                                        DialogOk,
                                        SettingsNotSaved,
                                        SettingsFileNotWritable,
                                        SettingsFileDamaged,
                                        NotADate,
                                        NotAServerFolder,
                                        ForeignServerSocket,
                                        SharedConnectionUnreadable,

                                        ConnectionLostNotDone,
                                        ConnectionLostUnknown,
                                        Reconnected,
                                        CutCommandDone,
                                        CutCommandNotDone,
                                        EditsLost};
    return all;
}

void RegisterProgramMessages(TLocales& locales)
{
    // Each text is stored as a translation in whatever language is current when this runs, so it
    // matters whether SetLanguage or SetLanguageQuiet was called first. Running this twice in the
    // same language adds no second catalogue item, but it lists every text twice in
    // RegisteredTexts.
    for (const QStringView text : ProgramMessages())
        locales.RegisterMessage(text);
}

} // namespace mendora
