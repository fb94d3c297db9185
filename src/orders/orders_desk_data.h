#pragma once

namespace mendora {

class CataloguesModule;
class ClientsModule;
class OrdersModule;
class Session;
class TDM;
class UsersModule;

// What the orders feature works on: the desk's data module and session, its own module and
// the modules of the features below it. The desk that makes the feature hands it over.
struct OrdersDeskData
{
    TDM& dm;
    Session& session;
    OrdersModule& orders;
    CataloguesModule& catalogues;
    ClientsModule& clients;
    UsersModule& users;
};

} // namespace mendora
