/*
 * Finds the earlier orders of an order's device and turns them into the card's history line.
 * FindDeviceHistory picks a key: the IMEI when ImeiNamesDevice accepts it, otherwise client group,
 * client and device name. It then runs one query for the other orders of that device, newest
 * first, and a second for the furthest guarantee end among their issued repairs. DeviceHistoryText
 * formats the result with translated messages and state names, and DeviceHistoryMessages lists the
 * same texts for the translation catalogue.
 */
#include "orders/device_history.h"

#include "data/connection.h"
#include "data/order_states.h"
#include "locale/locales.h"
#include "locale/message_format.h"

#include <algorithm>

namespace mendora {

namespace {

// The index order is fixed: OrderStateName picks entries 0-4 by state, and DeviceHistoryMessages
// lists all five for translation.
constexpr QStringView StateNames[] = {u"Прийнятий", u"В ремонті", u"Завершений", u"Виданий",
                                      u"Виданий в борг"};

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// Reads the leading yyyy-MM-dd of a date or date-time cell and drops any time after it; an empty
// cell gives an invalid QDate.
QDate dateOf(const QByteArray& cell)
{
    return QDate::fromString(QString::fromLatin1(cell.left(10)), Qt::ISODate);
}

QString shown(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Needs at least six characters after trimming and at least one ASCII digit: "abc123" names a
// device, while "12345" (five characters) and "невідомий" (no digit) do not.
bool ImeiNamesDevice(const QString& imei)
{
    const QString text = imei.trimmed();
    return text.size() >= 6 &&
           std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

DeviceHistory FindDeviceHistory(Connection& connection, const DeviceKey& key, int orderId)
{
    DeviceHistory history;
    QString condition;
    SqlParams params{{QStringLiteral("id"), orderId}};
    // The IMEI wins whenever it names a device; the client key is used only for a catalogue client
    // (group above 0) with both client and device name filled.
    if (ImeiNamesDevice(key.imei)) {
        condition = QStringLiteral("( d.imei = :imei )");
        params.append({QStringLiteral("imei"), key.imei.trimmed()});
    } else if (key.clientGroup > 0 && !key.client.trimmed().isEmpty() &&
               !key.deviceName.trimmed().isEmpty()) {
        condition = QStringLiteral("( d.clntstate = :clntstate ) and ( d.client = :client ) and ( "
                                   "d.devicename = :device )");
        params.append({QStringLiteral("clntstate"), key.clientGroup});
        params.append({QStringLiteral("client"), key.client});
        params.append({QStringLiteral("device"), key.deviceName.trimmed()});
    } else {
        // With no usable key nothing is queried and the history stays empty, with count 0.
        return history;
    }
    // The order being shown is always left out, so a device with only this order has count 0.
    condition += QStringLiteral(" and ( d.id <> :id )");

    const QList<QList<QByteArray>> orders = connection.queryRows(
        QStringLiteral("select d.id, d.docnum, d.daterec, d.statemain\nfrom maindatabase d\n"
                       "where ") +
            condition + QStringLiteral("\norder by d.daterec desc, d.id desc"),
        params);
    if (orders.isEmpty())
        return history;
    // Every matching order counts. The first row is the latest because rows come newest received
    // first, with a tie going to the larger id.
    history.count = int(orders.size());
    const QList<QByteArray>& last = orders.first();
    history.lastOrderId = last.value(0).toInt();
    history.lastNumber = QString::fromLatin1(last.value(1));
    history.lastReceived = dateOf(last.value(2));
    history.lastState = last.value(3).toInt();

    // The guarantee that runs longest over every issued repair of the device: a later repair
    // with a short guarantee does not end an earlier one's.
    const QList<QList<QByteArray>> issued = connection.queryRows(
        QStringLiteral("select max( date_add( date( coalesce( f.dateissue, d.datecomp ) ), "
                       "interval w.guarantytherm day ) )\n"
                       "from maindatabase d\n"
                       "join mobilefaults f on ( f.idmobilerepair = d.id )\n"
                       "join mobileworks w on ( w.idmobilefaults = f.id )\n"
                       "where ") +
            condition +
            QStringLiteral(" and ( ( f.dateissue is not null ) or ( f.statemain in ( :issued, "
                           ":oncredit ) ) )\n"
                           "and ( coalesce( f.dateissue, d.datecomp ) is not null )\n"
                           "and ( w.guarantytherm > 0 )"),
        params + SqlParams{{QStringLiteral("issued"), int(order::Issued)},
                           {QStringLiteral("oncredit"), int(order::OnCredit)}});
    // The maximum runs over the work rows of issued repairs, each giving its repair's issue date
    // (or completion date) plus its guarantee days. A repair issued on day D with 90 days and a
    // later one on D + 20 with 14 days give D + 90, not D + 34. An empty result, or a cell that
    // holds no date, leaves guaranteeUntil unset.
    if (!issued.isEmpty()) {
        const QDate until = dateOf(issued.first().value(0));
        if (until.isValid())
            history.guaranteeUntil = until;
    }
    return history;
}

// Unknown states come back as their number, so 9 shows as "9", untranslated.
QString OrderStateName(int state)
{
    switch (state) {
    case order::Accepted:
        return translated(StateNames[0]);
    case order::InRepair:
        return translated(StateNames[1]);
    case order::Completed:
        return translated(StateNames[2]);
    case order::Issued:
        return translated(StateNames[3]);
    case order::OnCredit:
        return translated(StateNames[4]);
    default:
        return QString::number(state);
    }
}

// The placeholders take, in order, the count, the last number, the received date as dd.MM.yyyy and
// the state name; the guarantee part follows after "; " only when an end date is known.
QString DeviceHistoryText(const DeviceHistory& history, const QDate& today)
{
    if (history.isEmpty())
        return {};
    QString text = FormatMessage(translated(messages::DeviceHistoryLine),
                                 {QString::number(history.count), history.lastNumber,
                                  shown(history.lastReceived), OrderStateName(history.lastState)});
    // isUnderGuarantee counts the end day itself, so an end equal to today still reads as under
    // guarantee.
    if (history.guaranteeUntil) {
        text +=
            QStringLiteral("; ") + FormatMessage(translated(history.isUnderGuarantee(today)
                                                                ? messages::DeviceUnderGuarantee
                                                                : messages::DeviceGuaranteeEnded),
                                                 {shown(*history.guaranteeUntil)});
    }
    return text;
}

// Three messages first, then the five state names in StateNames order.
QList<QStringView> DeviceHistoryMessages()
{
    QList<QStringView> all{messages::DeviceHistoryLine, messages::DeviceUnderGuarantee,
                           messages::DeviceGuaranteeEnded};
    for (const QStringView name : StateNames)
        all << name;
    return all;
}

} // namespace mendora
