#pragma once

#include <QString>

namespace mendora {

// The 64-bit rotate-and-xor hash of the text's Windows-1251 bytes, as signed decimal text.
// The empty text gives "255". Password hashes in `workers.hashpassword` are made with it, so
// every desk sharing the database has to compute it alike.
QString StringHash(const QString& text);

// What `workers.hashpassword` holds for a password: passwords compare without regard to case.
QString PasswordHash(const QString& password);

} // namespace mendora
