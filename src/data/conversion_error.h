#pragma once

#include <QString>
#include <stdexcept>

namespace mendora {

// A text that should have been a number, a date or a time and is not. Like a database
// error, it ends the current command and reaches the one place that shows its text.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace mendora
