#pragma once

#include "clients/client_directory.h"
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

    // Every client, for the search by fragment; read when the clients window asks for it.
    ClientDirectory& directory() { return m_directory; }

    // Reads the group cache again (after a colour changed) and tells the windows that draw
    // with it.
    void reloadGroupCache();
    // Asks the main window to show an order (the clients window's list of a client's orders).
    void requestOrder(int orderId) { Q_EMIT orderRequested(orderId); }

    void openAfterLogin() override;

Q_SIGNALS:
    void groupColoursChanged();
    void orderRequested(int orderId);

private:
    ClientDirectory m_directory;
    ClientGroupCache m_groupCache;
    Dataset* const m_groups;
    Dataset* const m_clients;
};

} // namespace mendora
