#include "users/visual_rights.h"

#include "users/password_change.h"

#include <QStringList>

namespace mendora {

namespace {

constexpr std::uint64_t ReceptionArea = 0x1;
constexpr std::uint64_t RepairArea = 0x2;
constexpr std::uint64_t AdministrationArea = 0xF000;
constexpr std::uint64_t PersonalScope = 0x10000;
constexpr std::uint64_t AdministratorScope = 0x40000;

// The scope bits belong to the whole mask, not to one area, so both letters read them.
QString AreaLetters(std::uint64_t userRole, QChar personal, QChar wide)
{
    QString letters((userRole & PersonalScope) ? personal : wide);
    if (userRole & AdministratorScope)
        letters += u'а';
    return letters;
}

} // namespace

QString VisualRights(std::uint64_t userRole, const QString& hashPassword)
{
    QStringList parts;
    if (PasswordIsSet(hashPassword))
        parts << QStringLiteral("*");
    if (userRole & ReceptionArea)
        parts << AreaLetters(userRole, u'п', u'П');
    if (userRole & RepairArea)
        parts << AreaLetters(userRole, u'р', u'Р');
    if ((userRole & AdministrationArea) == AdministrationArea)
        parts << QStringLiteral("А");
    return parts.join(u' ');
}

} // namespace mendora
