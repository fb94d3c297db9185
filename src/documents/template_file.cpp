/*
 * Reads template text by guessing its encoding, and saves it as UTF-8 with its meta charset
 * rewritten to match, keeping the previous file as a .bak copy and writing through QSaveFile.
 */
#include "documents/template_file.h"

#include "locale/windows1251.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace mendora {

QString DecodeInstallationText(const QByteArray& bytes)
{
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.sliced(3));
    // Stateless, so hasError reports only on this one buffer.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    // Cyrillic in Windows-1251 is almost never valid UTF-8.
    if (!utf8.hasError())
        return text;
    return FromWindows1251(body);
}

std::optional<QString> ReadTemplateText(const QString& path)
{
    QFile file(path);
    // A directory or a missing path gives nullopt, not an empty text.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodeInstallationText(file.readAll());
}

QString DeclareUtf8(const QString& html)
{
    // <meta charset="windows-1251"> and <meta http-equiv=... content="text/html; charset=...">
    static const QRegularExpression declaration(
        QStringLiteral(R"((<meta\b[^>]*?\bcharset\s*=\s*["']?)([A-Za-z0-9_:.-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = html;
    // Keeps the captured tag up to the value and swaps only the name: <meta
    // charset="windows-1251"> becomes <meta charset="utf-8">.
    result.replace(declaration, QStringLiteral("\\1utf-8"));
    return result;
}

std::optional<QString> SaveTemplateText(const QString& path, const QString& text)
{
    const QByteArray bytes = DeclareUtf8(text).toUtf8();
    if (QFileInfo::exists(path)) {
        const QString backup = path + QStringLiteral(".bak");
        // QFile::copy does not overwrite an existing file, so the old backup must go first.
        QFile::remove(backup);
        if (!QFile::copy(path, backup))
            return QStringLiteral("%1: cannot keep the previous version").arg(backup);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace mendora
