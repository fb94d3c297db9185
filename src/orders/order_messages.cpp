/*
 * Gathers the order command texts into one list and hands each to the catalogue. The list is built
 * once, on the first call of OrderCommandMessages, and kept for the program's life.
 * RegisterOrderCommandMessages walks the list in its own order and then registers the time-left
 * units, so one call covers both sets of texts.
 */
#include "orders/order_messages.h"

#include "catalogues/device_types.h"
#include "locale/locales.h"
#include "orders/time_left.h"

namespace mendora {

const QList<QStringView>& OrderCommandMessages()
{
    using namespace messages;
    // This is a function-local static: it is built on the first call and then shared by every
    // later call through the returned reference. Its order, not the header's, is the order of
    // registration. The default device type comes from the catalogue texts. A text added to the
    // header is registered only once it is listed here too.
    static const QList<QStringView> all{DefaultDeviceTypeName,
                                        AcceptQuestion,
                                        ContinueUnfinished,
                                        SkipUnfinishedCheck,
                                        StartQuestion,
                                        StartByTechnician,
                                        RepairAlreadyCompleted,
                                        CannotRepairIssued,
                                        AgreeNewCostQuestion,
                                        ContinueStartedRepair,
                                        CompleteQuestion,
                                        CannotComplete,
                                        EstimateExceeded,
                                        ContinueCompleting,
                                        IssueQuestion,
                                        CannotIssue,
                                        CreditQuestion,
                                        CannotIssueOnCredit,
                                        ReturnQuestion,
                                        CannotReturn,
                                        NewCostAgreedNote,
                                        NewCostCaption,
                                        NewCostPrompt,
                                        NotAWholeNumber,
                                        DefaultClientGroup,
                                        AcceptFromClient,
                                        NotificationCaption,
                                        ClientNotifiedQuestion,
                                        ClientNoAnswerQuestion,
                                        ClientNotNotifiedQuestion,
                                        ClientNotifiedNote,
                                        ClientNoAnswerNote,
                                        CommandRolledBack,
                                        ChangedElsewhere,
                                        DocumentNumberBusy,
                                        NotAnAmount,
                                        DeadlineInPast,
                                        DeleteOrderQuestion,
                                        CannotDeleteWithParts,
                                        DeleteCycleQuestion,
                                        CannotDeleteCycleWithParts,
                                        CannotDeleteLatestCycle};
    return all;
}

void RegisterOrderCommandMessages(TLocales& locales)
{
    for (const QStringView text : OrderCommandMessages())
        locales.RegisterMessage(text);
    // Runs after the loop, so the four time-left units follow the order messages in the catalogue.
    RegisterTimeLeftTexts(locales);
}

} // namespace mendora
