/*
 * Lists the data layer's texts for the language catalogue and translates them when shown.
 * RegisterDataMessages hands the list from DataMessages to a TLocales, and DataText asks the
 * current Locales() for a text's translation.
 */
#include "data/data_messages.h"

#include "locale/locales.h"

namespace mendora {

QString DataText(QStringView text)
{
    // Placeholders such as "%1" survive translation, so callers fill them on the returned text, as
    // Connection::throwError does with ValueDoesNotFit.
    return Locales().TranslateMessage(text);
}

// Built once, on the first call, and shared after that; a text added to datamessages must also be
// added here, or RegisterDataMessages leaves it out.
const QList<QStringView>& DataMessages()
{
    using namespace datamessages;
    static const QList<QStringView> all{NoConnection,
                                        NoQuery,
                                        NoField,
                                        NotText,
                                        RecordGone,
                                        DatasetClosed,
                                        ReadOnly,
                                        NotATime,
                                        NotAWholeNumber,
                                        NotANumber,
                                        NotAnAmount,
                                        NotABoolean,
                                        BadFilter,
                                        MigrationBusy,
                                        ColumnAdded,
                                        ColumnRenamed,
                                        TableCreated,
                                        RightsToRoles,
                                        IndexAdded,
                                        PartNotDone,
                                        ValueDoesNotFit,
                                        AmountTooLarge,
                                        AmountOutOfRange,
                                        InternalError,
                                        PasswordHashFailed,
                                        NewerProgramRecorded,
                                        UpgradeInterrupted,
                                        DatabaseVersionWritten,
                                        ServerReady,
                                        ServerNotStarted};
    return all;
}

void RegisterDataMessages(TLocales& locales)
{
    // The views point at the constant literals of datamessages, so the registered texts live for
    // the whole program.
    for (const QStringView text : DataMessages())
        locales.RegisterMessage(text);
}

} // namespace mendora
