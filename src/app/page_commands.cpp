/*
 * Runs the two console print commands; each makes its own application object after setting up the
 * platform it needs. The document command finds its database the way the migrate command does:
 * stored settings, command line overrides and an optional password from the environment. It then
 * checks the order number and hands off to RunDocumentCommand. The report command turns the parsed
 * report line into report options and hands off to RunReportCommand.
 */
#include "app/page_commands.h"

#include "app/command_line.h"
#include "app/console_commands.h"
#include "app/console_messages.h"
#include "app/migrate_command.h"
#include "documents/widgets/document_command.h"
#include "reports/report_command.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <unistd.h>

namespace mendora {

// `--document N --order DOCNUM --pdf FILE`: the document as PDF, laid out off screen.
int PrintDocumentCommand(int argc, char* argv[], const CommandLine& options)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The web engine refuses to start as root unless told to run without its sandbox.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        err << ConsoleText(console_messages::RootNeedsNoSandbox) << Qt::endl;
        return 1;
    }
    // With no platform chosen and no X11 or Wayland display, the offscreen platform is used;
    // otherwise the chosen platform or the real display stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made after the platform variable is set, since the platform is picked when the application
    // object starts.
    QApplication application(argc, argv);
    // A set but empty variable still counts as a password and replaces the stored one.
    const std::optional<QString> password =
        qEnvironmentVariableIsSet("MENDORA_DB_PASSWORD")
            ? std::optional<QString>(qEnvironmentVariable("MENDORA_DB_PASSWORD"))
            : std::nullopt;
    QString error;
    const std::optional<ConnectionParams> target =
        MigrationTarget(ReadLoginSettings(OpenSettingsStore()), options.overrides, password, error);
    if (!target) {
        err << error << Qt::endl;
        return 1;
    }
    bool isNumber = false;
    const qint64 order = options.documentCommand->order.trimmed().toLongLong(&isNumber);
    if (!isNumber || order <= 0) {
        err << "--order: " << options.documentCommand->order << Qt::endl;
        // A bad order number exits with 2; the other failures here exit with 1.
        return 2;
    }
    return RunDocumentCommand(*target, options.documentCommand->document, order,
                              options.documentCommand->pdfFile,
                              QCoreApplication::applicationDirPath(), out, err);
}

int PrintReportCommand(int argc, char* argv[], const CommandLine& options)
{
    // Pages are laid out with fonts, which need the windowing layer: its offscreen platform,
    // so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const ReportCommandLine& line = *options.reportCommand;
    // The period's dates are passed on as ISO text (year-month-day).
    const ReportCommandOptions report{line.kind,
                                      line.format,
                                      line.from.toString(Qt::ISODate),
                                      line.to.toString(Qt::ISODate),
                                      line.outputFile,
                                      line.technician};
    const std::optional<ConnectionParams> target = StoredDatabaseTarget(options, err);
    return target ? RunReportCommand(*target, report, out, err) : 1;
}

} // namespace mendora
