#include "users/visual_rights.h"

#include "users/password_change.h"
#include "users/role_masks.h"

#include <QStringList>

namespace mendora {

namespace {

using roles::AdministrationArea;
using roles::AdministratorScope;
using roles::PersonalScope;
constexpr qint64 ReceptionArea = roles::FrontDeskArea;
constexpr qint64 RepairArea = roles::WorkshopArea;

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
        parts << QStringLiteral("А"); // untranslated: the rights column's letter code
    return parts.join(u' ');
}

} // namespace mendora
