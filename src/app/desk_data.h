#pragma once

#include "catalogues/catalogues_module.h"
#include "clients/clients_module.h"
#include "data/data_module.h"
#include "orders/orders_desk_data.h"
#include "orders/orders_module.h"
#include "sms/sms_module.h"
#include "statistics/statistics_module.h"
#include "stock/stock_desk_data.h"
#include "stock/stock_module.h"
#include "users/users_module.h"

namespace mendora {

class Session;

// The data of one desk: the data module with the connection and the feature modules on it.
// A new feature adds its module here; nothing else in the data layer changes.
class DeskData
{
public:
    explicit DeskData(Session& session);
    // Pending edits are posted while every module still follows its datasets.
    ~DeskData();
    DeskData(const DeskData&) = delete;
    DeskData& operator=(const DeskData&) = delete;

    Session& session;
    TDM dm;
    // Made in this order, which is also the order in which their datasets are posted (and
    // the reverse of the order in which they are closed).
    OrdersModule orders;
    CataloguesModule catalogues;
    UsersModule users;
    ClientsModule clients;
    StockModule stock;
    StatisticsModule statistics;
    // The parts each feature is given; a feature never sees the whole desk.
    OrdersDeskData ordersData{dm, session, orders, catalogues, clients, users};
    StockDeskData stockData{dm, session, orders, catalogues, stock};
    // SMS to clients: the sender service and the orders' log of messages.
    SmsModule sms{dm.connection(), session};

    // Windows and commands of a feature are bound to the desk through its part.
    operator OrdersDeskData&() { return ordersData; }
    operator StockDeskData&() { return stockData; }
};

} // namespace mendora
