#pragma once

#include <optional>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mendora::test {

// What a run of a built program gave.
struct ProgramRun
{
    int exitCode = -1; // -1 when it crashed or did not end in time
    QString out;
    QString err;
};

// Runs a built program as an administrator's script would: with its own settings and data
// folders under `home` and the database password in MENDORA_DB_PASSWORD (or none).
inline ProgramRun RunProgram(const QString& program, const QString& home,
                             const QStringList& arguments, const std::optional<QString>& password)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.remove(QStringLiteral("MENDORA_DB_PASSWORD"));
    if (password)
        environment.insert(QStringLiteral("MENDORA_DB_PASSWORD"), *password);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(180000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace mendora::test
