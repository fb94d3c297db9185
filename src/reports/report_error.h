#pragma once

#include <QString>
#include <stdexcept>

namespace mendora {

// A report that could not be written (a file that cannot be made, a full disk); the text
// is already translated.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The user cancelled the report; nothing of it was kept.
class ReportCancelled : public ReportError
{
public:
    ReportCancelled() : ReportError(QStringLiteral("cancelled")) {}
};

} // namespace mendora
