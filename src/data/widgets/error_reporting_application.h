#pragma once

#include <QApplication>

namespace mendora {

// The one place where a database error or a failed text-to-number or text-to-date
// conversion ends up: the command that raised it ends, the program goes on, and the
// error's text is shown in the standard error box. Any other exception is shown and logged
// the same way as an internal error.
class ErrorReportingApplication : public QApplication
{
    Q_OBJECT

public:
    ErrorReportingApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    virtual void showError(const QString& text);
};

} // namespace mendora
