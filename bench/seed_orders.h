#pragma once

#include <QString>

namespace mendora {
class Connection;
}

// Makes `database` anew on the benchmark server with the bare schema and `orderCount` orders,
// each with one repair cycle and one works row, as a busy shop's database holds them.
void SeedOrdersDatabase(mendora::Connection& admin, const QString& database, int orderCount);
