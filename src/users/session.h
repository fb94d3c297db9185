#pragma once

#include "users/db_user.h"

#include <optional>
#include <QString>

namespace mendora {

// Who works at this desk now: the logged-in user and, for the length of one command, the
// technician chosen for it ("Призначити майстра"). New works and fitted-part rows are credited
// from here, never from whatever row another window made current.
class Session
{
public:
    // A worker credited with a row: the id and name of a `workers` row.
    struct Worker
    {
        int id = 0;
        QString name;
    };

    // The logged-in user; empty while nobody is logged in.
    TCurrentUser& user() { return m_user; }
    const TCurrentUser& user() const { return m_user; }
    bool isLoggedIn() const { return !m_user.IsEmpty(); }
    // A log-out also forgets a chosen technician.
    void logOut();

    // The technician chosen for the running command, if any.
    const std::optional<Worker>& chosenTechnician() const { return m_technician; }
    // Who new works rows are credited to: the chosen technician, else the logged-in user.
    Worker creditedWorker() const;

    // Chooses a technician for the scope of one command; the choice ends with the scope.
    class TechnicianChoice
    {
    public:
        TechnicianChoice(Session& session, std::optional<Worker> technician);
        ~TechnicianChoice();
        TechnicianChoice(const TechnicianChoice&) = delete;
        TechnicianChoice& operator=(const TechnicianChoice&) = delete;

    private:
        Session& m_session;
        std::optional<Worker> m_previous;
    };

private:
    TCurrentUser m_user;
    std::optional<Worker> m_technician;
};

// The desk's session; used on the interface thread only. CurrentUser() is its user.
Session& CurrentSession();

} // namespace mendora
