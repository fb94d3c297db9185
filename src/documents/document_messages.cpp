/*
 * Gathers every document text into one list. RegisterDocumentMessages uses it to register the
 * texts with a locales catalogue, and the document window uses it to register them for
 * retranslation. A constant left out of the list is registered by neither.
 */
#include "documents/document_messages.h"

#include "locale/locales.h"

namespace mendora {

const QList<QStringView>& DocumentMessages()
{
    using namespace document_messages;
    // Built once, on first call, as a function-local static holding views of the inline constants,
    // so it stays valid for the program's life; it has all 36 constants of document_messages, each
    // once.
    static const QList<QStringView> texts = {Receipt,
                                             WorkGuarantee,
                                             WorksAct,
                                             RegularClientReceipt,
                                             NoClient,
                                             NoModel,
                                             NoImei,
                                             NoFaults,
                                             ProblemsFound,
                                             ContinueQuestion,
                                             WarrantyService,
                                             DeadlineUntil,
                                             Days,
                                             Battery,
                                             BackCover,
                                             MemoryCard,
                                             Charger,
                                             NoPrinter,
                                             PdfFailed,
                                             PdfSaved,
                                             PdfFilter,
                                             NoSuchDocument,
                                             NoTemplate,
                                             NoSuchOrder,
                                             DocumentOfOrder,
                                             NotShownForPrinting,
                                             PdfNotWritten,
                                             ExampleClient,
                                             ExampleDeviceType,
                                             ExampleFaultCharging,
                                             ExampleFaultGlass,
                                             ExampleMemos,
                                             ExampleWorkConnector,
                                             ExampleWorkGlass,
                                             ExamplePartConnector,
                                             ExamplePartGlass};
    return texts;
}

// Registers each text with the given catalogue; a new constant in document_messages must also be
// added to the list above to be registered.
void RegisterDocumentMessages(TLocales& locales)
{
    for (const QStringView text : DocumentMessages())
        locales.RegisterMessage(text);
}

} // namespace mendora
