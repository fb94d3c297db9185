/*
 * Converts through Qt's windows-1251 codec, with a fresh encoder or decoder per call.
 */
#include "locale/windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace mendora {

QByteArray ToWindows1251(QStringView text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString FromWindows1251(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

} // namespace mendora
