#pragma once

#include <QString>
#include <stdexcept>

namespace mendora {

// An error of the database layer. It ends the current command and reaches the one place
// that shows its text to the user; it carries the server's own message and error number.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString& message, unsigned int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
    {}

    const QString& message() const { return m_message; }
    unsigned int code() const { return m_code; }

private:
    QString m_message;
    unsigned int m_code;
};

} // namespace mendora
