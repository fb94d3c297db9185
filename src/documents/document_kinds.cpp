/*
 * Lists the four document kinds and finds their templates. A Templates folder beside the program
 * wins. Otherwise the installed data is asked for folders for the interface language's id, then
 * for the fallback id, and the first folder found is used.
 */
#include "documents/document_kinds.h"

#include "documents/document_messages.h"
#include "locale/locales.h"
#include "settings/program_data.h"

#include <QDir>
#include <QFileInfo>

namespace mendora {

const QList<DocumentKind>& DocumentKinds()
{
    using namespace document_messages;
    // Only the receipt checks fields; the numbers 1 to 4 are what FindDocumentKind and the
    // selector menu go by.
    static const QList<DocumentKind> kinds = {
        {1, u"document_01.html", Receipt, true, DocumentLists::LastCycle},
        {2, u"document_02.html", WorkGuarantee, false, DocumentLists::LastCycleDetails},
        {3, u"document_03.html", WorksAct, false, DocumentLists::LastCycleDetails},
        {4, u"document_04.html", RegularClientReceipt, false, DocumentLists::AsTheyAre},
    };
    return kinds;
}

const DocumentKind* FindDocumentKind(int number)
{
    for (const DocumentKind& kind : DocumentKinds())
        if (kind.number == number)
            return &kind;
    return nullptr;
}

QString TemplatesFolder(const QString& programFolder)
{
    const QString beside = QDir(programFolder).filePath(QStringLiteral("Templates"));
    if (QFileInfo(beside).isDir())
        return beside;
    // An installed prefix holds every language's set: the interface's, else Ukrainian.
    const ProgramData data(programFolder);
    // Four lower-case hex digits after 0x: language 1033 gives "0x0409".
    const QString language =
        QStringLiteral("0x%1").arg(Locales().CurrentLanguage(), 4, 16, QLatin1Char('0'));
    for (const QString& localeId : {language, QStringLiteral("0x0422")}) {
        const QStringList folders = data.templateFolders(localeId);
        if (!folders.isEmpty())
            return folders.first();
    }
    // With no folder found, the unchecked path beside the program is returned, so reading the
    // template fails later.
    return beside;
}

QString TemplatePath(const QString& programFolder, const DocumentKind& kind)
{
    return QDir(TemplatesFolder(programFolder)).filePath(kind.file.toString());
}

} // namespace mendora
