/*
 * Builds the three `workers` datasets of the users feature and keeps the users table from being
 * empty. The constructor sets the technicians query's parameter, the sort of all users and the
 * filter of the active ones. It then wires the all-users dataset: opening it runs
 * ensureAdministrator, a whole-row change while browsing becomes usersRowChanged, and a post
 * becomes usersPosted. afterConnect opens the two table datasets once a connection exists.
 */
#include "users/users_module.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "users/password_change.h"
#include "users/role_masks.h"

namespace mendora {

UsersModule::UsersModule(TDM& dm)
    : FeatureModule(dm),
      m_workers(dm.makeTable(QStringLiteral("Table240"), QStringLiteral("workers"))),
      m_activeWorkers(dm.makeTable(QStringLiteral("Table241"), QStringLiteral("workers"))),
      m_activeTechnicians(
          dm.make(QStringLiteral("ActiveTechnicians"),
                  QStringLiteral("select *\nfrom workers\n"
                                 "where ifnull( active, 0 ) <> 0 and "
                                 "( ifnull( userrole, 0 ) & :workshop ) = :workshop\n"
                                 "order by id"),
                  nullptr, true))
{
    // The query keeps only rows whose userrole holds every bit of :workshop, so this parameter
    // decides who counts as a technician.
    m_activeTechnicians->setParameter(QStringLiteral("workshop"), roles::Workshop);
    m_workers->setSort(QStringLiteral("Id"));
    m_activeWorkers->setFilter(QStringLiteral("Active = 'True'"));

    connect(m_workers, &Dataset::afterOpen, this, &UsersModule::ensureAdministrator);
    connect(m_workers, &Dataset::dataChanged, this, [this](int field) {
        // A negative field is taken as a change of the whole row rather than of one field; while a
        // row is inserted or edited the signal is held back.
        if (field < 0 && m_workers->state() == DatasetState::Browse)
            Q_EMIT usersRowChanged();
    });
    connect(m_workers, &Dataset::afterPost, this, &UsersModule::usersPosted);
}

void UsersModule::afterConnect()
{
    m_workers->open();
    m_activeWorkers->open();
}

void UsersModule::ensureAdministrator()
{
    Dataset& users = *m_workers;
    // Only a table with no user at all gets the built-in administrator, so reopening a database
    // that has users adds nothing.
    if (!users.isEmpty())
        return;
    const QString password =
        initialAdministratorPassword ? initialAdministratorPassword() : QString();
    users.append();
    users.setValue(QStringLiteral("name"), QStringLiteral("Built-in admin"));
    users.setValue(QStringLiteral("login"), QStringLiteral("admin"));
    users.setValue(QStringLiteral("rights"), 7);
    users.setValue(QStringLiteral("active"), QStringLiteral("True"));
    users.setValue(QStringLiteral("userrole"), roles::Administrator);
    WritePassword(users, password);
    users.post();
}

} // namespace mendora
