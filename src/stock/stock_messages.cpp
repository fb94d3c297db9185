/*
 * Collects every stock text into one list and registers each with the locale catalogue, so all of
 * them can be translated later.
 */
#include "stock/stock_messages.h"

#include "locale/locales.h"

namespace mendora {

const QList<QStringView>& StockMessages()
{
    using namespace stock_messages;
    // Built once, on the first call. The views point at the constexpr literals and own no text of
    // their own.
    static const QList<QStringView> texts = {
        Added,       Returned,         ReturnQuestion,     NotEnough,
        ChooseCount, WarrantyQuestion, DeleteLineQuestion, WriteOffQuestion,
        NoAccess,    BadPrice,         BadCount,           NegativePrice,
        EmptyName,   LineGone,         PartGone,           NoCycle,
        CycleClosed, StockBusy,        MoveReceive,        MoveFit,
        MoveReturn,  MoveWriteOff,     MoveLineDeleted};
    return texts;
}

void RegisterStockMessages(TLocales& locales)
{
    for (const QStringView text : StockMessages())
        locales.RegisterMessage(text);
}

} // namespace mendora
