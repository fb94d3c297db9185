/*
 * Reads the client groups from the clientscategorys table into a cache and answers lookups by id.
 * Each lookup scans the list in the order the server returned it and takes the first match. An
 * unknown id gives -1 for the position, white for the colour, or the caller's fallback for the
 * name.
 */
#include "clients/client_group_cache.h"

#include "data/connection.h"
#include "data/dataset.h"

namespace mendora {

void LoadClientGroups(Connection& connection, ClientGroupCache& cache)
{
    Dataset groups(connection);
    groups.setSql(QStringLiteral("select *\nfrom clientscategorys"));
    groups.open();
    // The rows are gathered in a separate list, and the cache's list is replaced only after the
    // loop ends.
    QList<TClientGroup> loaded;
    loaded.reserve(groups.recordCount());
    for (int row = 0; row < groups.recordCount(); ++row) {
        groups.moveTo(row);
        TClientGroup group;
        group.id = groups.value(QStringLiteral("id")).toInt();
        // A null colour column keeps the default white of TClientGroup.
        if (!groups.isNull(QStringLiteral("color")))
            group.color = groups.value(QStringLiteral("color")).toInt();
        group.name = groups.text(QStringLiteral("name"));
        loaded.append(group);
    }
    cache.groups = loaded;
}

int ClientGroupIndex(const ClientGroupCache& cache, qint32 id)
{
    for (int i = 0; i < cache.groups.size(); ++i) {
        if (cache.groups[i].id == id)
            return i;
    }
    return -1;
}

qint32 ClientGroupColor(const ClientGroupCache& cache, qint32 id)
{
    const int index = ClientGroupIndex(cache, id);
    return index >= 0 ? cache.groups[index].color : 0xFFFFFF;
}

QString ClientGroupName(const ClientGroupCache& cache, qint32 id, const QString& fallback)
{
    const int index = ClientGroupIndex(cache, id);
    return index >= 0 ? cache.groups[index].name : fallback;
}

} // namespace mendora
