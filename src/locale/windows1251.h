#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace mendora {

// The Windows-1251 code page, in which the old desks hold their texts (database columns,
// message keys). Every byte round-trips (0x98 maps to U+0098); a character the code page
// lacks becomes '?'.
QByteArray ToWindows1251(QStringView text);
QString FromWindows1251(QByteArrayView bytes);

} // namespace mendora
