#include "app/command_line.h"
#include "app/start_window.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "mendora_version.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include <memory>

using namespace mendora;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mendora"));
    QApplication::setApplicationVersion(QStringLiteral(MENDORA_VERSION_TEXT));

    const CommandLine options = parseCommandLine(
        QApplication::arguments(), qEnvironmentVariable("MENDORA_DB_PASSWORD"));
    QTextStream err(stderr);
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    if (options.showVersion) {
        QTextStream(stdout) << "Mendora " MENDORA_VERSION_TEXT << Qt::endl;
        return 0;
    }

    std::unique_ptr<EmbeddedServer> embedded;
    Connection connection;
    try {
        ConnectionParams params;
        if (options.server) {
            params = *options.server;
        } else {
            embedded = std::make_unique<EmbeddedServer>(EmbeddedServer::defaultBaseDir());
            params = embedded->start(QStringLiteral(MENDORA_VERSION_TEXT),
                                     [&err](const QString& step) { err << step << Qt::endl; });
        }
        connection.open(params);
    } catch (const DatabaseError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Mendora"), error.message());
        return 1;
    }

    StartWindow window(connection);
    window.show();
    const int code = QApplication::exec();
    connection.close();
    return code;
}
