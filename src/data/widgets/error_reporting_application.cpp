/*
 * Catches exceptions thrown while Qt delivers an event, so the command that failed ends but the
 * event loop keeps running. Database and conversion errors show their own message. Any other
 * exception, of a known type or not, is given the internal-error text and written to the critical
 * log. Every caught error is then logged as a warning under commands and shown in a modal box over
 * the active window.
 */
#include "data/widgets/error_reporting_application.h"

#include "data/conversion_error.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "settings/program_log.h"

#include <exception>
#include <QDebug>
#include <QMessageBox>

namespace mendora {

ErrorReportingApplication::ErrorReportingApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{}

bool ErrorReportingApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError& error) {
        showError(error.message());
    } catch (const ConversionError& error) {
        showError(error.message());
    } catch (const std::exception& error) {
        // A fault of the program itself: the command ends, what it posted stays, the user is
        // told and the log keeps it.
        const QString text =
            DataText(datamessages::InternalError).arg(QString::fromLocal8Bit(error.what()));
        qCritical().noquote() << text;
        showError(text);
    } catch (...) {
        // An exception of unknown type carries no text, so the message's placeholder gets an empty
        // argument.
        const QString text = DataText(datamessages::InternalError).arg(QString());
        qCritical().noquote() << text;
        showError(text);
    }
    // Reached only after a caught exception; the event then counts as not handled.
    return false;
}

void ErrorReportingApplication::showError(const QString& text)
{
    qCWarning(logCommands).noquote() << text;
    QMessageBox::critical(activeWindow(), applicationDisplayName(), text);
}

} // namespace mendora
