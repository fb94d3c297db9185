#pragma once

#include "setup/ini_file.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mendora::setup {

// The text IDs of the wizard's window: labels and tick boxes (their built-in captions are the
// defaults), the buttons, and the message table (IDs 1100 onwards, entry = ID - 1100).
namespace text_id {
inline constexpr int Title = 1000;
inline constexpr int DestinationHeading = 1001;
inline constexpr int DestinationHint = 1002;
inline constexpr int InstallProgramTo = 1003;
inline constexpr int FeaturesHeading = 1005;
inline constexpr int FeaturesSubheading = 1006;
inline constexpr int FeaturesHint = 1007;
inline constexpr int ReadyHeading = 1008;
inline constexpr int ReadySubheading = 1009;
inline constexpr int CurrentSettings = 1010;
inline constexpr int WelcomeHeading = 1011;
inline constexpr int WelcomeText = 1012;
inline constexpr int CompletedHeading = 1013;
inline constexpr int CompletedText = 1014;
inline constexpr int InterruptedHeading = 1015;
inline constexpr int InterruptedText = 1016;
inline constexpr int InterruptedHint = 1017;
inline constexpr int InstallingHeading = 1018;
inline constexpr int InstallingSubheading = 1019;
inline constexpr int InstallingText = 1020;
inline constexpr int Status = 1021;
inline constexpr int LanguageHeading = 1022;
inline constexpr int LanguageText = 1023;
inline constexpr int CancelButton = 1024;
inline constexpr int BackButton = 1025;
inline constexpr int ClientBox = 1026;
inline constexpr int ServerBox = 1027;
inline constexpr int ReadyText = 1028;
inline constexpr int LaunchTemplaro = 1029;
inline constexpr int ChangeButtons = 1030;
inline constexpr int InstallServerTo = 1031;
// The caption above the reason on the interrupted page.
inline constexpr int InterruptedReason = 1032;
// The title of the folder browser of the "Change" buttons.
inline constexpr int SelectFolderTitle = 1033;
// The server feature's choice of a database for several desks, with the desks' network; the
// shop's server of a desk with "Client" only.
inline constexpr int SharedServerBox = 1034;
inline constexpr int DeskNetwork = 1035;
inline constexpr int ShopServer = 1036;
inline constexpr int FirstMessage = 1100;
} // namespace text_id

// Entries of the message table.
namespace message {
inline constexpr int CancelQuestion = 0;
inline constexpr int Next = 1;
inline constexpr int Finish = 2;
inline constexpr int NoFeatures = 3;
inline constexpr int SetupType = 8;
inline constexpr int Client = 9;
inline constexpr int Server = 10;
inline constexpr int DestinationFolder = 11;
inline constexpr int CreatingShortcuts = 13;
inline constexpr int ShortcutDescription = 14;
inline constexpr int TemplaroDescription = 15;
inline constexpr int Change = 16;
inline constexpr int InstallingServer = 17;
inline constexpr int CopyingDataTables = 19;
// Status texts and failure reasons of the installation (%1, %2: paths or the system's text).
inline constexpr int CopyingProgram = 20;
inline constexpr int MissingFromMedium = 21;
inline constexpr int CannotCopy = 22;
inline constexpr int CannotWrite = 23;
inline constexpr int CannotInstallServer = 24;
inline constexpr int CannotStartServer = 25;
inline constexpr int CannotCreateDatabase = 26;
inline constexpr int ServerNotReachable = 27;
// A server for several desks; the program's account on a system server.
inline constexpr int AccountPasswordUnknown = 28;
inline constexpr int UsingPrivateServer = 29;
inline constexpr int MakingCertificate = 30;
inline constexpr int SharedNeedsRoot = 31;
inline constexpr int DesksConnect = 32;
inline constexpr int BadDeskNetwork = 33;
inline constexpr int Count = 34;
} // namespace message

// The built-in (English) caption of a label, tick box or button ID; empty for an unknown ID.
QString BuiltInCaption(int id);
// The IDs of the window's labels and tick boxes (1000-1032 less the buttons).
QList<int> CaptionIds();
// The message table with its built-in English texts (unused entries empty).
QStringList BuiltInMessages();

// The text of `id` in `section` of the ini file, or `fallback` when the ini lacks it.
QString LookUpText(const IniFile& ini, const QString& section, int id, const QString& fallback);

} // namespace mendora::setup
