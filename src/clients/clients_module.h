#pragma once

#include "clients/client_group_cache.h"
#include "data/feature_module.h"

namespace mendora {

class Dataset;

// The client groups with their colours and the clients of a group.
class ClientsModule : public FeatureModule
{
    Q_OBJECT

public:
    explicit ClientsModule(TDM& dm);

    Dataset* groups() const { return m_groups; }   // client groups (Table250)
    Dataset* clients() const { return m_clients; } // clients of the current group (Table251)
    // The groups as the order list draws them, read again at every login.
    ClientGroupCache& groupCache() { return m_groupCache; }
    const ClientGroupCache& groupCache() const { return m_groupCache; }

    void openAfterLogin() override;

private:
    ClientGroupCache m_groupCache;
    Dataset* const m_groups;
    Dataset* const m_clients;
};

} // namespace mendora
