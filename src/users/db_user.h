#pragma once

#include <cstdint>
#include <initializer_list>
#include <QString>

namespace mendora {

// One row of `workers` as the program needs it to decide what the user may do.
class TDBUser
{
public:
    // The columns LoadFromRow reads, as display text.
    struct TRow
    {
        QString id;
        QString login;
        QString name;
        QString rights;
        QString userrole;
    };

    virtual ~TDBUser() = default;

    void Clear();
    // Copies every field; a missing user clears.
    void Assign(const TDBUser* other);
    bool IsEmpty() const { return Id.isEmpty(); }
    void LoadFromRow(const TRow& row);

    // True when every bit of mask is set in UserRole.
    bool HasRole(std::uint64_t mask) const { return (UserRole & mask) == mask; }
    bool HasAnyRole(std::initializer_list<std::uint64_t> masks) const;

    // The older rights of `workers.rights`.
    std::uint64_t Rights = 0;
    // The role mask of `workers.userrole`.
    std::uint64_t UserRole = 0;
    QString Id;
    QString Login;
    QString Name;
};

// The logged-in user; empty while nobody is logged in.
class TCurrentUser : public TDBUser
{
};

// The logged-in user of the desk's session (users/session.h). Used on the interface thread only.
TCurrentUser& CurrentUser();

// A bit set column as the program reads it: a signed 32-bit number widened to 64 bits; any
// text that is not such a number gives 0.
std::uint64_t BitSetFromText(const QString& text);

} // namespace mendora
