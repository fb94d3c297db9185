#pragma once

#include <QtGlobal>

// The role masks of `workers.userrole`. A mask combines an area with a scope; a user holds
// a mask when every bit of it is set in the user's role.
namespace mendora::roles {

// Areas.
inline constexpr qint64 FrontDeskArea = 0x1;
inline constexpr qint64 WorkshopArea = 0x2;
inline constexpr qint64 AdministrationArea = 0xF000;
// Scopes.
inline constexpr qint64 PersonalScope = 0x10000;
inline constexpr qint64 AllOrdersScope = 0x20000;
inline constexpr qint64 AdministratorScope = 0x40000;

// The masks the commands check.
inline constexpr qint64 FrontDesk = FrontDeskArea;
inline constexpr qint64 Workshop = WorkshopArea;
inline constexpr qint64 SeesAllRepaired = WorkshopArea | AllOrdersScope;         // 0x20002
inline constexpr qint64 SeesAllAccepted = FrontDeskArea | AllOrdersScope;        // 0x20001
inline constexpr qint64 PersonalFrontDesk = FrontDeskArea | PersonalScope;       // 0x10001
inline constexpr qint64 SeniorTechnician = WorkshopArea | AdministratorScope;    // 0x40002
inline constexpr qint64 Administrator = AdministrationArea | AdministratorScope; // 0x4F000

} // namespace mendora::roles
