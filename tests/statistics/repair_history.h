#pragma once

#include "data/connection.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace mendora::test {

// Writes orders with their cycles, works and fitted parts in a few lines, the way a shop's
// history holds them: each order's current cycle is its last one.
class RepairHistory
{
public:
    explicit RepairHistory(Connection& c) : m_c(c)
    {
        m_c.execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                    "(1, 'Адмін', 'admin', 1, 323584), (3, 'Петренко', 'tech', 1, 2), "
                    "(4, 'Коваль', 'tech2', 1, 2)");
    }

    // A new order in `state` of `device`; returns its id.
    int order(int state = 5, const QString& device = QStringLiteral("Nokia 3310"),
              const QString& type = QStringLiteral("Телефон"))
    {
        const int id = ++m_orders;
        m_c.execute(QStringLiteral("INSERT INTO maindatabase (id, docnum, statemain, devicename, "
                                   "devicetype) VALUES (:id, :id, :state, :device, :type)"),
                    {{"id", id}, {"state", state}, {"device", device}, {"type", type}});
        return id;
    }
    // A cycle of `order`, issued on `issued` (null: not issued); it becomes the order's current.
    int cycle(int order, QDate issued, int state = 5, int flags = 0)
    {
        const int id = ++m_cycles;
        m_c.execute(QStringLiteral("INSERT INTO mobilefaults (id, idmobilerepair, statemain, "
                                   "stateextended, dateissue) VALUES (:id, :order, :state, "
                                   ":flags, :issued)"),
                    {{"id", id},
                     {"order", order},
                     {"state", state},
                     {"flags", flags},
                     {"issued", issued.isValid() ? QVariant(issued) : QVariant()}});
        m_c.execute(QStringLiteral("UPDATE maindatabase SET idfaults = :cycle WHERE id = :order"),
                    {{"cycle", id}, {"order", order}});
        return id;
    }
    // An issued order with one cycle in one step; returns the cycle.
    int issued(QDate on, int orderState = 5, int flags = 0,
               const QString& device = QStringLiteral("Nokia 3310"))
    {
        return cycle(order(orderState, device), on, orderState, flags);
    }
    void work(int cycle, int technician, const char* cost, QDate done = {})
    {
        m_c.execute(QStringLiteral("INSERT INTO mobileworks (idmobilefaults, idjobber, "
                                   "daterepair, costworks) VALUES (:cycle, :technician, :done, "
                                   ":cost)"),
                    {{"cycle", cycle},
                     {"technician", technician},
                     {"done", done.isValid() ? QVariant(done) : QVariant()},
                     {"cost", QByteArray(cost)}});
    }
    void part(int cycle, int technician, const char* cost, QDateTime fitted = {})
    {
        m_c.execute(QStringLiteral("INSERT INTO mobilespareparts (idmobilefaults, idjobber, "
                                   "dateinstall, count, costtotal) VALUES (:cycle, :technician, "
                                   ":fitted, 1, :cost)"),
                    {{"cycle", cycle},
                     {"technician", technician},
                     {"fitted", fitted.isValid() ? QVariant(fitted) : QVariant()},
                     {"cost", QByteArray(cost)}});
    }
    void clear()
    {
        for (const char* table :
             {"mobilespareparts", "mobileworks", "mobilefaults", "maindatabase"})
            m_c.execute(QByteArray("DELETE FROM ") + table);
    }

private:
    Connection& m_c;
    int m_orders = 0;
    int m_cycles = 0;
};

} // namespace mendora::test
