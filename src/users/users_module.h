#pragma once

#include "data/feature_module.h"

#include <functional>
#include <QString>

namespace mendora {

class Dataset;

// The users (`workers`): all of them for the users window, the active ones for the pick
// lists, and the built-in administrator of a database without users.
class UsersModule : public FeatureModule
{
    Q_OBJECT

public:
    explicit UsersModule(TDM& dm);

    Dataset* workers() const { return m_workers; }             // all users (Table240)
    Dataset* activeWorkers() const { return m_activeWorkers; } // active users (Table241)
    // The active users who hold the technician right (roles::Workshop), by id: the list a
    // technician is picked from (assigning a repair, the order filter's technician row).
    Dataset* activeTechnicians() const { return m_activeTechnicians; }

    // The initial administrator password, a setting of the installation (empty by default).
    std::function<QString()> initialAdministratorPassword;

    void afterConnect() override;

Q_SIGNALS:
    // The current row of workers() moved while browsing; a row of it was posted.
    void usersRowChanged();
    void usersPosted();

private:
    void ensureAdministrator();

    Dataset* const m_workers;
    Dataset* const m_activeWorkers;
    Dataset* const m_activeTechnicians;
};

} // namespace mendora
