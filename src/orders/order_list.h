#pragma once

#include "orders/order_list_filter.h"

#include <functional>
#include <optional>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTime>

namespace mendora {

class Dataset;

// The order list as the list page narrows it: the state tabs (a local filter), the flag and
// parts tabs and the filter panel's user rows (what is read from the server), the other rows
// of the filter panel (a local filter), the search box (a matcher over several columns), the
// type-ahead of the filter boxes and the order by time in the state. Values typed by the
// user reach the server only as bound parameters.
//
// Each change keeps the current order when it is still listed, otherwise the first order
// becomes current; the rows' signals wait until the change is done.
class OrderList : public QObject
{
    Q_OBJECT

public:
    explicit OrderList(Dataset& orders, QObject* parent = nullptr);

    Dataset& orders() const { return m_orders; }

    void selectStateTab(int tab);
    void selectFlagTab(int tab);
    void selectPartsTab(int tab);
    int stateTab() const { return m_stateTab; }
    int flagTab() const { return m_flagTab; }

    // Puts the filter panel's rows in force. A box that holds no date, number or amount
    // throws ConversionError before anything changes, so the filter in force stays.
    void applyFilter(const OrderFilterValues& values);
    // "Скасувати фільтр": unchecks the rows of `values` (see ClearFilterValues) and puts what
    // remains in force, keeping the current order.
    void clearFilter(OrderFilterValues& values, const std::function<bool(qint64)>& hasRole);
    // The title "Термін": the orders longest in their state first, read so from the server.
    void sortLongestInStateFirst();

    const OrderConditions& stateFilter() const { return m_stateFilter; }
    const OrderConditions& userFilter() const { return m_userFilter; }
    const OrderListQuery& query() const { return m_query; }
    // The local filter the tabs and the panel give the orders.
    QString localFilter() const;

    // Type-ahead in a filter box bound to `column`: the first listed order whose column
    // begins with `typed` (without regard to case) becomes current, and its whole value is
    // returned; nothing when none does or the text is empty.
    std::optional<QString> typeAhead(const QString& column, const QString& typed);

    // The search box: a document number, or a fragment of the IMEI, of the phone number in
    // the contacts (digits only, whatever stands between them) or of the client's name.
    // Makes the first listed match current; false when there is none.
    bool findFirst(const QString& text);
    // Lists only the orders that match `text`; an empty text lists them all again.
    void showMatches(const QString& text);
    bool showsMatches() const;

    // The whole seconds the last query of the list took, and the status line telling it
    // ("[12:30:05] Запит виконано за: 0 сек.", translated).
    qint64 lastQuerySeconds() const { return m_lastSeconds; }
    QString statusText() const;
    // Reads the listed orders again by `reread` (the refresh button, F5); the status line
    // then tells this read.
    void refresh(const std::function<void()>& reread);
    // The time of day a query ends at (the clock; a test sets its own).
    std::function<QTime()> clock = [] { return QTime::currentTime(); };

Q_SIGNALS:
    // After a filter was applied or cleared, for the status line.
    void queried();

private:
    // Runs `change` with the rows' signals held back and the current order kept.
    template <typename Change> void keepingCurrentOrder(Change change);
    void setQuery(const OrderListQuery& query);
    void setLocalFilter();
    void finishQuery(const QElapsedTimer& timer);

    Dataset& m_orders;
    int m_stateTab = 0;
    int m_flagTab = 0;
    int m_partsTab = 0;
    OrderConditions m_stateFilter;
    OrderConditions m_userFilter;
    OrderListQuery m_query;
    qint64 m_lastSeconds = 0;
    QString m_lastTime;
};

} // namespace mendora
