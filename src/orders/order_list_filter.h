#pragma once

#include "data/connection.h"

#include <functional>
#include <QList>
#include <QString>
#include <QVariant>

namespace mendora {

// What the filter panel of the order list holds: each row's check box and its boxes as typed.
// The user rows keep the chosen user's id; 0 is no user.
struct OrderFilterValues
{
    struct Range
    {
        bool on = false;
        QString from;
        QString to;
    };
    struct Text
    {
        bool on = false;
        QString text;
    };
    struct User
    {
        bool on = false;
        int id = 0;
        QString name;
    };

    Range document;
    Range accepted; // dates
    Range repaired; // dates
    Range issued;   // dates
    bool groupOn = false;
    int groupId = 0; // 0 while no group was picked: clients typed by hand
    QString groupName;
    Text client;
    bool typeOn = false;
    QString type;
    Text model;
    Text imei;
    Text contacts;
    User acceptedBy;
    User technician;
    Range cost;
    Text battery;
};

// A typed text as an SQL like pattern: "*" stands for any run of characters, and a typed %, _
// or \ stands only for itself.
QString LikePatternOf(const QString& typed);

// Conditions on the columns of `maindatabase`, all of them and-ed, in the two forms the order
// list needs: the local filter of the orders dataset, and an SQL condition whose values are
// all bound parameters.
class OrderConditions
{
public:
    struct Term
    {
        QString column;
        QString op; // "=", ">=", "<=", "like"
        QVariant value;
    };

    void add(const QString& column, const QString& op, const QVariant& value);
    void append(const OrderConditions& other);
    bool isEmpty() const { return m_terms.isEmpty(); }
    const QList<Term>& terms() const { return m_terms; }

    // "[client] like 'ab%' And [statemain] = 1": the orders dataset's local filter.
    QString localExpression() const;
    // "( d.client like :c1 ) and ( d.statemain = :c2 )" with the columns of table `alias`
    // (none when empty); each value is added to `params` under a name of its own.
    QString sqlCondition(const QString& alias, SqlParams& params) const;

    bool operator==(const OrderConditions& other) const;

private:
    QList<Term> m_terms;
};

// The state tabs: "Всі", "Прийняті", "В ремонті", "Завершені", "Борг", "Видані".
inline constexpr int StateTabCount = 6;
// The state a state tab shows; 0 for "Всі".
int StateOfStateTab(int tab);
OrderConditions StateTabConditions(int tab);

// The flag tabs: "Всі", "Невиконані", "Узгодження", "Гарантійні", "Відмова", "Запчастини",
// "Термінові"; and the parts tabs "Всі", "Необхідні", "Замовлені", "Доставлені".
inline constexpr int FlagTabCount = 7;
inline constexpr int PartsFlagTab = 5;
// The order flag a flag tab shows; 0 for "Всі".
int FlagOfFlagTab(int tab);
// The parts status a parts tab shows; -1 for "Всі".
int PartsStatusOfPartsTab(int tab);

// The conditions of the filter panel's rows (the user rows go into the join, not here).
// Throws ConversionError, naming the text, for a box that holds no number, date or amount;
// nothing else happens then, so the filter in force stays.
OrderConditions UserFilterConditions(const OrderFilterValues& values);

// Which orders the list reads from the server: the flag or parts tab, the orders accepted by
// a user or worked on by a technician (the filter panel's user rows), and whether they come
// longest in their state first (the title "Термін").
struct OrderListQuery
{
    int flag = 0;
    int partsStatus = -1;
    int acceptedBy = 0; // 0: no such condition
    int technician = 0;
    bool longestInStateFirst = false;
    // While longestInStateFirst: the conditions of the tabs and the panel, sent along.
    OrderConditions conditions;

    bool joinsCycles() const { return acceptedBy != 0 || technician != 0; }
    // The statement with `:name` parameters, and their values.
    QString sql(SqlParams* params = nullptr) const;
};

// What "Скасувати фільтр" unchecks: every row but the two user rows, which a user without
// the rights to see all orders keeps as the login set them.
void ClearFilterValues(OrderFilterValues& values, const std::function<bool(qint64)>& hasRole);

// The user rows of the filter panel for the logged-in user: who sees them, who may pick
// another user, and what they start with.
struct UserFilterRights
{
    bool acceptedByShown = false;
    bool acceptedByPicker = false;
    bool acceptedByLocked = false;
    bool technicianShown = false;
    bool technicianPicker = false;
    bool technicianLocked = false;
};
UserFilterRights ConfigureUserFilterRows(OrderFilterValues& values,
                                         const std::function<bool(qint64)>& hasRole, int userId,
                                         const QString& userName);

} // namespace mendora
