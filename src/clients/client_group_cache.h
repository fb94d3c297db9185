#pragma once

#include <QList>
#include <QString>

namespace mendora {

class Connection;

// One client group as the order list draws it.
struct TClientGroup
{
    qint32 id = 0;
    qint32 color = 0xFFFFFF; // RGB with red in the low byte; white when the column is empty
    QString name;
};

// The client groups in the order the server returned them; rebuilt each time the data
// module opens its datasets and after a group colour changes.
struct ClientGroupCache
{
    QList<TClientGroup> groups;
};

void LoadClientGroups(Connection& connection, ClientGroupCache& cache);
// The group's colour, or white (#FFFFFF) for an unknown id.
qint32 ClientGroupColor(const ClientGroupCache& cache, qint32 id);
// The group's position in the cache, or -1.
int ClientGroupIndex(const ClientGroupCache& cache, qint32 id);
// The group's name, or the fallback for an unknown id.
QString ClientGroupName(const ClientGroupCache& cache, qint32 id, const QString& fallback);

} // namespace mendora
