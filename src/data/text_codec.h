#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mendora {

// How the texts of a database are stored, found from the declared character set of its
// text columns.
enum class TextKind
{
    // utf8mb4 columns, a utf8mb4 session: texts travel as UTF-8.
    Unicode,
    // latin1-declared columns holding the Windows-1251 bytes that the old Windows desks
    // wrote: the session is latin1 so the server passes the bytes through untouched, and
    // the program converts them to and from Windows-1251 itself.
    Windows1251InLatin1,
};

// Converts between the program's Unicode texts and the bytes of a session.
class TextCodec
{
public:
    explicit TextCodec(TextKind kind = TextKind::Unicode) : m_kind(kind) {}

    TextKind kind() const { return m_kind; }
    QByteArray encode(const QString& text) const;
    QString decode(QByteArrayView bytes) const;

    // Windows-1251 on its own; characters it lacks become '?'.
    static QByteArray toWindows1251(QStringView text);
    static QString fromWindows1251(QByteArrayView bytes);

private:
    TextKind m_kind;
};

} // namespace mendora
