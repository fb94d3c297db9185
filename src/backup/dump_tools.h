#pragma once

#include "data/connection_params.h"

#include <memory>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryFile;

namespace mendora {

// The server's own client programs (mariadb-dump and mariadb), reached with the connection's
// values through an option file that only the user can read (the password never stands on a
// command line, where other users of the machine could see it) and that is the only option
// file they read.
class DumpTools
{
public:
    explicit DumpTools(const ConnectionParams& params);
    ~DumpTools();

    // The dump program and the loading client, or an empty string when not installed.
    static QString dumpProgram();
    static QString clientProgram();

    // The first arguments of either program: the option file with host, port, socket, user
    // and password, and binary texts (the bytes as they are stored, whatever their columns
    // declare).
    QStringList connectionArguments() const;
    // Clears the environment variables through which the programs would reach another server.
    static void prepare(QProcess& process);

private:
    std::unique_ptr<QTemporaryFile> m_optionFile;
};

// An identifier between backquotes, for statements that name a database or a table.
QByteArray QuoteIdentifier(const QString& name);

} // namespace mendora
