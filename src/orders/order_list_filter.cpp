/*
 * Turns the filter panel's typed values into OrderConditions, converting numbers, dates and
 * amounts, and throws ConversionError at the first box that fails. It also builds the server
 * statement of OrderListQuery. OrderConditions renders the same terms in two forms: a local filter
 * text with the values written in, and an SQL condition with numbered bound parameters. The tab
 * functions map tab indexes to states, flags and parts statuses, falling back to "all" for any
 * index out of range. ClearFilterValues and ConfigureUserFilterRows set the user rows from role
 * masks, tested through the caller's hasRole.
 */
#include "orders/order_list_filter.h"

#include "data/conversion_error.h"
#include "data/field_info.h"
#include "data/money.h"
#include "data/order_states.h"
#include "data/table_filter.h"
#include "data/text_helpers.h"
#include "locale/date_locale.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "orders/order_list_messages.h"
#include "users/role_masks.h"

#include <QDate>

namespace mendora {

namespace {

// Who may drop the user rows of the filter: those who see all orders of the area.
constexpr qint64 SeesAllAcceptedOrders[] = {
    roles::SeesAllAccepted, roles::FrontDeskArea | roles::AdministratorScope, roles::Administrator};
// Holding any one of the three masks is enough, as holdsAny tests them.
constexpr qint64 SeesAllRepairs[] = {roles::SeesAllRepaired, roles::SeniorTechnician,
                                     roles::Administrator};

// Returns true at the first mask that hasRole accepts; the arrays passed here always hold three
// masks.
bool holdsAny(const std::function<bool(qint64)>& hasRole, const qint64 (&masks)[3])
{
    for (const qint64 mask : masks) {
        if (hasRole(mask))
            return true;
    }
    return false;
}

// Dates in yyyy-MM-dd form and strings go through FilterQuoted, while numbers are written bare,
// e.g. qint64 5 as 5.
QString valueText(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return FilterQuoted(value.toDate().toString(Qt::ISODate));
    case QMetaType::QString:
        return FilterQuoted(value.toString());
    default:
        return value.toString();
    }
}

QDate dateOf(const QString& typed)
{
    return parseDateText(typed, DatesLocale());
}

// Blanks around the number are dropped, so " 42 " gives 42, while "4 2" or "12a" throws with the
// typed text in the message.
qint64 documentOf(const QString& typed)
{
    bool ok = false;
    const qint64 number = typed.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(
            FormatMessage(Locales().TranslateMessage(messages::NotADocumentNumber), {typed}));
    return number;
}

QString amountOf(const QString& typed)
{
    // The amount goes on as SQL text, which is a string, so valueText quotes it in the local
    // filter.
    const std::optional<Money> amount = parseMoneyText(typed);
    if (!amount)
        throw ConversionError(
            FormatMessage(Locales().TranslateMessage(messages::NotAnAmount), {typed}));
    return moneyToSqlText(*amount);
}

// An unchecked row adds nothing. A blank bound is skipped, so a range may have only one side, and
// both bounds are inclusive. A failing conversion throws before its bound is added.
template <typename Convert>
void addRange(OrderConditions& conditions, const OrderFilterValues::Range& range,
              const QString& column, Convert convert)
{
    if (!range.on)
        return;
    // Both bounds stand on their own.
    if (!range.from.trimmed().isEmpty())
        conditions.add(column, QStringLiteral(">="), convert(range.from));
    if (!range.to.trimmed().isEmpty())
        conditions.add(column, QStringLiteral("<="), convert(range.to));
}

} // namespace

// Example: "ab*c_1" gives "ab%c\_1"; only the star becomes a wildcard, and the escape character is
// a backslash.
QString LikePatternOf(const QString& typed)
{
    QString pattern;
    // Room for a few escapes; the string grows beyond it as needed.
    pattern.reserve(typed.size() + 4);
    for (const QChar c : typed) {
        if (c == u'*') {
            pattern += u'%';
        } else {
            if (c == u'%' || c == u'_' || c == u'\\')
                pattern += u'\\';
            pattern += c;
        }
    }
    return pattern;
}

void OrderConditions::add(const QString& column, const QString& op, const QVariant& value)
{
    // Terms keep the order they were added in, and the same term may appear twice.
    m_terms.append({column, op, value});
}

void OrderConditions::append(const OrderConditions& other)
{
    // The other's terms follow this one's.
    m_terms.append(other.m_terms);
}

QString OrderConditions::localExpression() const
{
    QStringList parts;
    // Columns are written in brackets, followed by the operator and the quoted or bare value.
    for (const Term& term : m_terms)
        parts << u'[' + term.column + QStringLiteral("] ") + term.op + u' ' + valueText(term.value);
    return parts.join(QStringLiteral(" And "));
}

QString OrderConditions::sqlCondition(const QString& alias, SqlParams& params) const
{
    QStringList parts;
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    for (const Term& term : m_terms) {
        // Names continue after what params already holds: with acceptedby and flag in it, the
        // first term becomes :c3, so two calls into one params list give distinct names.
        const QString name = QStringLiteral("c%1").arg(params.size() + 1);
        params.append({name, term.value});
        // Values never enter the text, only their placeholders.
        parts << QStringLiteral("( ") + prefix + term.column + u' ' + term.op +
                     QStringLiteral(" :") + name + QStringLiteral(" )");
    }
    return parts.join(QStringLiteral(" and "));
}

bool OrderConditions::operator==(const OrderConditions& other) const
{
    // Order matters: the same terms in another order compare unequal.
    if (m_terms.size() != other.m_terms.size())
        return false;
    for (qsizetype i = 0; i < m_terms.size(); ++i) {
        const Term& a = m_terms[i];
        const Term& b = other.m_terms[i];
        if (a.column != b.column || a.op != b.op || a.value != b.value)
            return false;
    }
    return true;
}

int StateOfStateTab(int tab)
{
    // "Всі" and any index out of range, negative ones included, give 0.
    static constexpr int states[StateTabCount] = {
        0, order::Accepted, order::InRepair, order::Completed, order::OnCredit, order::Issued};
    return tab > 0 && tab < StateTabCount ? states[tab] : 0;
}

OrderConditions StateTabConditions(int tab)
{
    OrderConditions conditions;
    // State 0 adds no term, so "Всі" filters nothing.
    if (const int state = StateOfStateTab(tab))
        conditions.add(QStringLiteral("statemain"), QStringLiteral("="), qint64(state));
    return conditions;
}

int FlagOfFlagTab(int tab)
{
    // Flags are stored as qint64 and narrowed to int on return.
    static constexpr qint64 flags[FlagTabCount] = {0,
                                                   order::flag::NotDone,
                                                   order::flag::NewCost,
                                                   order::flag::Guarantee,
                                                   order::flag::Refused,
                                                   order::flag::Parts,
                                                   order::flag::Deadline};
    return tab > 0 && tab < FlagTabCount ? int(flags[tab]) : 0;
}

int PartsStatusOfPartsTab(int tab)
{
    // Tabs 1 to 3 give statuses 0 to 2; tab 0 and any other index give -1.
    return tab > 0 && tab < 4 ? tab - 1 : -1;
}

OrderConditions UserFilterConditions(const OrderFilterValues& v)
{
    // Terms come in a fixed order: document, dates, group, client, type, model, IMEI, contacts,
    // cost, battery. The first box that fails to convert throws, and the partly built conditions
    // are dropped.
    OrderConditions c;
    const auto text = [](const QString& typed) { return QVariant(typed); };
    // The text rows match values that begin with the typed text, e.g. "Sam" becomes the pattern
    // Sam%.
    const auto startsWith = [&c](const OrderFilterValues::Text& row, const QString& column) {
        // An empty box still adds the lone "*": every filled value matches.
        if (row.on)
            c.add(column, QStringLiteral("like"), LikePatternOf(row.text) + u'%');
    };
    addRange(c, v.document, QStringLiteral("docnum"),
             [](const QString& t) { return QVariant(documentOf(t)); });
    addRange(c, v.accepted, QStringLiteral("daterec"),
             [](const QString& t) { return QVariant(dateOf(t)); });
    addRange(c, v.repaired, QStringLiteral("daterep"),
             [](const QString& t) { return QVariant(dateOf(t)); });
    addRange(c, v.issued, QStringLiteral("datecomp"),
             [](const QString& t) { return QVariant(dateOf(t)); });
    // A checked group adds its id even when that id is 0.
    if (v.groupOn)
        c.add(QStringLiteral("clntstate"), QStringLiteral("="), qint64(v.groupId));
    startsWith(v.client, QStringLiteral("client"));
    if (v.typeOn && !v.type.isEmpty())
        c.add(QStringLiteral("devicetype"), QStringLiteral("="), text(v.type));
    startsWith(v.model, QStringLiteral("devicename"));
    startsWith(v.imei, QStringLiteral("imei"));
    startsWith(v.contacts, QStringLiteral("contacts"));
    addRange(c, v.cost, QStringLiteral("cost3"),
             [](const QString& t) { return QVariant(amountOf(t)); });
    // There is no trailing %, so the battery serial must match as a whole unless the user typed
    // stars.
    if (v.battery.on && !v.battery.text.isEmpty())
        c.add(QStringLiteral("bserial"), QStringLiteral("like"), LikePatternOf(v.battery.text));
    return c;
}

// Example: with acceptedBy set and a flag, the statement is select d.* from maindatabase d,
// mobilefaults d1 where ( d1.idmobilerepair = d.id ) and ( d1.idjobber = :acceptedby ) and ( (
// d.stateextended & :flag ) = :flag ) group by d.id, with parameters acceptedby and flag.
QString OrderListQuery::sql(SqlParams* params) const
{
    SqlParams own;
    SqlParams& p = params ? *params : own;
    // The cycles are joined only for a user row, and the order columns then need the d. prefix.
    const bool join = joinsCycles();
    const QString d = join ? QStringLiteral("d.") : QString();
    QStringList conditions;
    if (join) {
        conditions << QStringLiteral("( d1.idmobilerepair = d.id )");
        if (acceptedBy) {
            conditions << QStringLiteral("( d1.idjobber = :acceptedby )");
            p.append({QStringLiteral("acceptedby"), acceptedBy});
        }
        if (technician) {
            conditions << QStringLiteral(
                "( d2.idmobilefaults = d1.id ) and ( d2.idjobber = :technician )");
            p.append({QStringLiteral("technician"), technician});
        }
    }
    if (flag) {
        // Every bit of the flag must be set in stateextended.
        conditions << QStringLiteral("( ( %1stateextended & :flag ) = :flag )").arg(d);
        p.append({QStringLiteral("flag"), flag});
        // The parts status is tested only under a flag: the bits above PartsStatusShift must equal
        // it.
        if (partsStatus >= 0) {
            conditions << QStringLiteral("( ( %1stateextended >> %2 ) = :parts )")
                              .arg(d)
                              .arg(order::flag::PartsStatusShift);
            p.append({QStringLiteral("parts"), partsStatus});
        }
    }
    // The tab and panel conditions reach the server only for the ordering by time in state;
    // otherwise they stay a local filter.
    if (longestInStateFirst && !this->conditions.isEmpty())
        conditions << this->conditions.sqlCondition(join ? QStringLiteral("d") : QString(), p);

    QString sql = join ? QStringLiteral("select d.*") : QStringLiteral("select *");
    // The key of the ordering is the number of days from daterep to now, by the server's datediff.
    if (longestInStateFirst)
        sql += QStringLiteral(", datediff( now(), %1daterep ) as daysbetween").arg(d);
    sql += join ? QStringLiteral("\nfrom maindatabase d, mobilefaults d1") +
                      (technician ? QStringLiteral(", mobileworks d2") : QString())
                : QStringLiteral("\nfrom maindatabase");
    if (!conditions.isEmpty())
        sql += (join ? QStringLiteral("\nwhere ") : QStringLiteral("\nWhere ")) +
               conditions.join(QStringLiteral(" and "));
    // Gives one row per order, however many cycles or works the join pairs with it.
    if (join)
        sql += QStringLiteral("\ngroup by d.id");
    if (longestInStateFirst)
        sql += QStringLiteral("\norder by daysbetween desc");
    return sql;
}

void ClearFilterValues(OrderFilterValues& values, const std::function<bool(qint64)>& hasRole)
{
    // Only the check boxes are cleared; the typed texts stay in their boxes.
    for (OrderFilterValues::Range* range :
         {&values.document, &values.accepted, &values.repaired, &values.issued, &values.cost})
        range->on = false;
    for (OrderFilterValues::Text* text :
         {&values.client, &values.model, &values.imei, &values.contacts, &values.battery})
        text->on = false;
    values.groupOn = false;
    values.typeOn = false;
    // The user rows are unchecked only for a user who holds one of the masks.
    if (holdsAny(hasRole, SeesAllAcceptedOrders))
        values.acceptedBy.on = false;
    if (holdsAny(hasRole, SeesAllRepairs))
        values.technician.on = false;
}

UserFilterRights ConfigureUserFilterRows(OrderFilterValues& values,
                                         const std::function<bool(qint64)>& hasRole, int userId,
                                         const QString& userName)
{
    UserFilterRights rights;
    // An administrator sees both rows with pickers, and both start empty and unchecked.
    const bool administrator = hasRole(roles::Administrator);
    rights.acceptedByShown = administrator || hasRole(roles::FrontDesk);
    rights.acceptedByPicker = administrator;
    rights.technicianShown = administrator || hasRole(roles::Workshop);
    rights.technicianPicker = administrator;
    // Both rows start with no user (id 0) before the roles fill them in.
    values.acceptedBy = {};
    values.technician = {};
    if (administrator)
        return rights;
    // For the front desk, the row starts with the user and unchecked; PersonalFrontDesk checks and
    // locks it.
    if (hasRole(roles::FrontDesk)) {
        values.acceptedBy = {false, userId, userName};
        if (hasRole(roles::PersonalFrontDesk)) {
            values.acceptedBy.on = true;
            rights.acceptedByLocked = true;
        }
    }
    // The workshop row works the same way, and it is checked and locked when hasRole accepts the
    // combined WorkshopArea and PersonalScope mask.
    if (hasRole(roles::Workshop)) {
        values.technician = {false, userId, userName};
        if (hasRole(roles::WorkshopArea | roles::PersonalScope)) {
            values.technician.on = true;
            rights.technicianLocked = true;
        }
    }
    return rights;
}

} // namespace mendora
