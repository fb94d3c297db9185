/*
 * Keeps the backup, restore and export texts together: BackupText looks one text up in the shared
 * catalogue, BackupMessages lists every text declared for these jobs, and RegisterBackupMessages
 * hands that list to a catalogue so that each text is known there.
 */
#include "backup/backup_messages.h"

#include "locale/locales.h"

namespace mendora {

// Returns the translation with nothing filled in, so the caller still applies arg or FormatMessage
// to the result.
QString BackupText(QStringView text)
{
    return Locales().TranslateMessage(text);
}

const QList<QStringView>& BackupMessages()
{
    using namespace backup_messages;
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid; a text left out of this list is never registered by
    // RegisterBackupMessages, whatever the namespace declares.
    static const QList<QStringView> all{CopyingStage,
                                        CheckingStage,
                                        LoadingStage,
                                        MovingStage,
                                        ExportingStage,
                                        NotABackup,
                                        HeaderDamaged,
                                        DamagedOrNotABackup,
                                        FileCut,
                                        NotOneDatabase,
                                        CompressionNotStarted,
                                        DecompressionNotStarted,
                                        FileNotOpened,
                                        FileNotCreated,
                                        FileNotCreatedNoReason,
                                        FileNotWritten,
                                        PackedFileNotWritten,
                                        FolderNotCreated,
                                        OptionFileNotCreated,
                                        OptionFileNotWritten,
                                        DumpProgramMissing,
                                        ClientProgramMissing,
                                        ProgramNotStarted,
                                        ProgramCrashed,
                                        ExitCode,
                                        DumpUnfinished,
                                        BadDatabaseName,
                                        NewerDatabaseVersions,
                                        NewerDatabase,
                                        DatabaseExists,
                                        HasViews,
                                        SheetNotAdded,
                                        TooManyRows,
                                        BackupWritten,
                                        AutomaticBackupWritten,
                                        AutomaticBackupFailed,
                                        AbandonedRestoreDropped,
                                        AbandonedRestoresUnchecked,
                                        LastExitBackupFailed};
    return all;
}

void RegisterBackupMessages(TLocales& locales)
{
    // Registers each text in the list's order, in its base language, once per call.
    for (const QStringView text : BackupMessages())
        locales.RegisterMessage(text);
}

} // namespace mendora
