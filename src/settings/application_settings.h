#pragma once

#include <cstdint>
#include <QString>

namespace mendora {

// Settings that other parts of the program consult while it runs.
struct TApplicationSettings
{
    std::int32_t LCID = 1058;
    bool CheckUncompletedDocuments = true;
    bool TermTimeLeftViewMode = false;
};

// The one instance of the program.
TApplicationSettings& ApplicationSettings();

// The settings that the login window holds between loading and saving: its login name box,
// auto-logout tick box, idle-time choice and the five connection boxes.
struct TLoginSettings
{
    QString Login;
    bool Logout = false;
    int LogoutTimeIndex = 0;
    QString Host = QStringLiteral("localhost");
    QString Port = QStringLiteral("3306");
    QString Database = QStringLiteral("servicecenter");
    QString User = QStringLiteral("root");
    // No built-in password: the account's own is typed once on the "Підключення" tab or
    // written by the installation, and kept protected in the settings.
    QString Password;
    // The authority that signed the server's certificate (stored by the installation of a
    // desk of a shop's network); empty: no verification of the server.
    QString TlsCaFile;
};

} // namespace mendora
