#pragma once

#include <QString>

namespace mendora {

// The password hash shared with the old desks: a 64-bit rotate-and-xor over the
// Windows-1251 bytes of the text, written as signed decimal text. "" gives "255".
QString StringHash(const QString& text);

// What `workers.hashpassword` holds for a password: passwords compare without regard to case.
QString PasswordHash(const QString& password);

} // namespace mendora
