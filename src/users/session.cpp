/*
 * Holds the desk's one session, made on first use. creditedWorker prefers a chosen technician to
 * the user, and TechnicianChoice restores the previous choice when destroyed, so nested choices
 * unwind in order.
 */
#include "users/session.h"

namespace mendora {

void Session::logOut()
{
    m_user.Clear();
    m_technician.reset();
}

Session::Worker Session::creditedWorker() const
{
    if (m_technician)
        return *m_technician;
    return {m_user.Id.toInt(), m_user.Name};
}

Session::TechnicianChoice::TechnicianChoice(Session& session, std::optional<Worker> technician)
    : m_session(session), m_previous(session.m_technician)
{
    m_session.m_technician = std::move(technician);
}

Session::TechnicianChoice::~TechnicianChoice()
{
    m_session.m_technician = m_previous;
}

Session& CurrentSession()
{
    static Session session;
    return session;
}

TCurrentUser& CurrentUser()
{
    return CurrentSession().user();
}

} // namespace mendora
