#include "users/administrator_guard.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "users/db_user.h"
#include "users/role_masks.h"

namespace mendora {

namespace {

// Older desks wrote the flag as text, this schema keeps it as a number: both count.
bool isActive(const QString& text)
{
    return text == u"1" || text.compare(u"True", Qt::CaseInsensitive) == 0;
}

bool isFullAdministrator(const QString& role)
{
    return (BitSetFromText(role) & roles::Administrator) == roles::Administrator;
}

} // namespace

bool IsLastFullAdministrator(Connection& connection, qint64 id)
{
    const auto rows = connection.queryRows(
        "SELECT COALESCE(SUM(id = :id), 0), COALESCE(SUM(id <> :id), 0) FROM workers"
        " WHERE (userrole & :mask) = :mask AND CAST(active AS CHAR) IN ('1', 'True')",
        {{"id", id}, {"mask", roles::Administrator}});
    if (rows.isEmpty())
        return false;
    return rows.first().value(0).toLongLong() > 0 && rows.first().value(1).toLongLong() == 0;
}

bool TakesAwayLastAdministrator(Dataset& workers, bool removing)
{
    if (!workers.isOpen() || workers.state() == DatasetState::Insert || workers.isEmpty())
        return false;
    if (!removing && workers.state() != DatasetState::Edit)
        return false;
    if (!removing && isActive(workers.text(QStringLiteral("active"))) &&
        isFullAdministrator(workers.text(QStringLiteral("userrole"))))
        return false;
    bool isNumber = false;
    const qint64 id = workers.text(QStringLiteral("id")).toLongLong(&isNumber);
    return isNumber && IsLastFullAdministrator(workers.connection(), id);
}

TAdministratorGuard::TAdministratorGuard(Dataset& workers,
                                         std::function<void(const QString&)> refused,
                                         QObject* parent)
    : QObject(parent), m_workers(&workers), m_refused(std::move(refused))
{
    connect(&workers, &Dataset::beforePost, this, [this] {
        m_demoted.reset();
        if (!m_workers)
            return;
        Dataset& edited = *m_workers;
        // An administrator who loses the role or the flag: checked again once written,
        // since another desk may be demoting the other administrator at the same moment.
        if (edited.state() == DatasetState::Edit &&
            (!isActive(edited.text(QStringLiteral("active"))) ||
             !isFullAdministrator(edited.text(QStringLiteral("userrole"))))) {
            const qint64 id = edited.text(QStringLiteral("id")).toLongLong();
            const auto stored = edited.connection().queryRows(
                "SELECT userrole, active FROM workers WHERE id = :id", {{"id", id}});
            if (!stored.isEmpty() && isFullAdministrator(QString::fromLatin1(stored[0][0])) &&
                isActive(QString::fromLatin1(stored[0][1])))
                m_demoted = Demoted{id, stored[0][0], stored[0][1]};
        }
        if (!TakesAwayLastAdministrator(*m_workers, false))
            return;
        m_demoted.reset();
        // The role and the flag go back to what the server holds; the rest of the edit (a
        // name typed meanwhile) is posted as it is.
        Dataset& workers = *m_workers;
        Connection& connection = workers.connection();
        const auto stored =
            connection.queryRows("SELECT userrole, active FROM workers WHERE id = :id",
                                 {{"id", workers.text(QStringLiteral("id")).toLongLong()}});
        if (!stored.isEmpty()) {
            workers.setValue(QStringLiteral("userrole"),
                             connection.decode(stored.first().value(0)));
            workers.setValue(QStringLiteral("active"), connection.decode(stored.first().value(1)));
        }
        if (m_refused)
            m_refused(Reason());
    });
    connect(&workers, &Dataset::afterPost, this, [this] {
        if (!m_workers || !m_demoted)
            return;
        const Demoted demoted = *m_demoted;
        m_demoted.reset();
        Connection& connection = m_workers->connection();
        // Both desks' writes are in: when none is left, this one gives the role back. Of two
        // desks demoting each other, the one that checks last always sees both writes.
        const QByteArray left =
            connection.queryValue("SELECT COUNT(*) FROM workers WHERE (userrole & :mask) = :mask"
                                  " AND CAST(active AS CHAR) IN ('1', 'True')",
                                  {{"mask", roles::Administrator}});
        if (left.toLongLong() > 0)
            return;
        connection.execute("UPDATE workers SET userrole = :role, active = :active WHERE id = :id",
                           {{"role", QString::fromLatin1(demoted.role)},
                            {"active", QString::fromLatin1(demoted.active)},
                            {"id", demoted.id}});
        m_workers->refresh();
        if (m_refused)
            m_refused(Reason());
    });
    connect(&workers, &Dataset::beforeDelete, this, [this] {
        if (m_workers && TakesAwayLastAdministrator(*m_workers, true))
            throw DatabaseError(Reason());
    });
}

QString TAdministratorGuard::Reason()
{
    return Locales().TranslateMessage(administrator_guard_messages::LastAdministrator);
}

} // namespace mendora
