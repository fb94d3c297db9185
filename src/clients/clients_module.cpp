/*
 * Builds the groups dataset and the clients dataset that follows it, and fills the group cache at
 * login and again on each reloadGroupCache call.
 */
#include "clients/clients_module.h"

#include "data/data_module.h"
#include "data/dataset.h"

namespace mendora {

// This depends on m_groups being declared, and so built, before m_clients.
ClientsModule::ClientsModule(TDM& dm)
    : FeatureModule(dm), m_groups(dm.make(QStringLiteral("Table250"),
                                          QStringLiteral("select *\nfrom clientscategorys"))),
      m_clients(dm.makeTable(QStringLiteral("Table251"), QStringLiteral("clientsnames"), m_groups,
                             {{QStringLiteral("parentid"), QStringLiteral("Id")}}))
{
    m_clients->setSort(QStringLiteral("Name"));
}

void ClientsModule::reloadGroupCache()
{
    LoadClientGroups(dm().connection(), m_groupCache);
    // Emitted only after the reload, so listeners redraw with the new colours.
    Q_EMIT groupColoursChanged();
}

void ClientsModule::openAfterLogin()
{
    LoadClientGroups(dm().connection(), m_groupCache);
    dm().OpenDatasets({m_groups, m_clients});
}

} // namespace mendora
