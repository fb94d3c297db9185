/*
 * Lists the client catalogue's texts and hands each one to the translation catalogue.
 */
#include "clients/client_messages.h"

#include "locale/locales.h"

namespace mendora {

const QList<QStringView>& ClientMessages()
{
    using namespace clientmessages;
    // The list is built on the first call and kept. Its views refer to constexpr texts that live
    // for the whole program.
    static const QList<QStringView> all{
        EmptyClientName, DuplicateClientName,  AddGroupQuestion,    NewGroupCaption,
        NewGroupPrompt,  ChangeColourQuestion, AddClientQuestion,   DeleteClientQuestion,
        OrderGone,       OrderHasCard,         ClientSavedWithCard, CardNumberBusy,
        StateAccepted,   StateInRepair,        StateCompleted,      StateIssued,
        StateOnCredit};
    return all;
}

void RegisterClientMessages()
{
    for (const QStringView text : ClientMessages())
        Locales().RegisterMessage(text);
}

} // namespace mendora
