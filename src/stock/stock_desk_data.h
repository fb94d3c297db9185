#pragma once

namespace mendora {

class CataloguesModule;
class OrdersModule;
class Session;
class StockModule;
class TDM;

// What the stock feature works on: the desk's data module and session, its own module and
// the modules of the features below it (the order whose cycle a part is fitted to).
struct StockDeskData
{
    TDM& dm;
    Session& session;
    OrdersModule& orders;
    CataloguesModule& catalogues;
    StockModule& stock;
};

} // namespace mendora
