/*
 * Registers with a TLocales catalogue every report text that report_messages.h declares, one
 * RegisterMessage call per constant. The list names the constants rather than copying their texts,
 * so an edited wording stays in step with the header.
 */
#include "reports/report_messages.h"

#include "locale/locales.h"

namespace mendora {

// Calling it again repeats every RegisterMessage call with the same texts.
void RegisterReportMessages(TLocales& locales)
{
    using namespace report_messages;
    // Each constant of report_messages.h appears here once. A text added to the header and shown
    // through TranslateMessage needs a line here too, since nothing else in these files registers
    // it.
    for (const QStringView text : {GeneralTitle,
                                   ClientTitle,
                                   TechnicianTitle,
                                   SimplifiedTitle,
                                   NumberHeader,
                                   ModelHeader,
                                   ImeiHeader,
                                   OwnerHeader,
                                   PaidHeader,
                                   ToPayHeader,
                                   Total,
                                   WorksTotal,
                                   PartsTotal,
                                   Days,
                                   Received,
                                   Issued,
                                   WorksLabel,
                                   PartsLabel,
                                   Preparing,
                                   WithoutHistory,
                                   NoTechnician,
                                   CannotView,
                                   NoRightsToView,
                                   WorkbookName,
                                   WorkbookFilter,
                                   HtmlFilter,
                                   PdfFilter,
                                   Saved,
                                   Cancelled,
                                   WriteFailed,
                                   Busy,
                                   Written,
                                   PreviewTitle,
                                   PrintButton,
                                   SavePdfButton,
                                   CloseButton,
                                   PageOf,
                                   CancelButton})
        locales.RegisterMessage(text);
}

} // namespace mendora
