/*
 * Converts texts to and from a session's bytes: Windows-1251 for the latin1 kind and UTF-8
 * otherwise, with the static helpers handing straight to the Windows-1251 functions.
 */
#include "data/text_codec.h"

#include "locale/windows1251.h"

namespace mendora {

QByteArray TextCodec::toWindows1251(QStringView text)
{
    return ToWindows1251(text);
}

QString TextCodec::fromWindows1251(QByteArrayView bytes)
{
    return FromWindows1251(bytes);
}

QByteArray TextCodec::encode(const QString& text) const
{
    if (m_kind == TextKind::Windows1251InLatin1)
        return toWindows1251(text);
    return text.toUtf8();
}

QString TextCodec::decode(QByteArrayView bytes) const
{
    if (m_kind == TextKind::Windows1251InLatin1)
        return fromWindows1251(bytes);
    return QString::fromUtf8(bytes);
}

} // namespace mendora
