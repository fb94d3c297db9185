#include "data/widgets/error_reporting_application.h"

#include "data/conversion_error.h"
#include "data/database_error.h"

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
    }
    return false;
}

void ErrorReportingApplication::showError(const QString& text)
{
    QMessageBox::critical(activeWindow(), applicationDisplayName(), text);
}

} // namespace mendora
