#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace mendora {

// Message keys are base texts in the Windows-1251 code page, as the old desks hold them.
QByteArray ToWindows1251(QStringView text);
QString FromWindows1251(QByteArrayView bytes);

} // namespace mendora
