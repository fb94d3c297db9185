#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

namespace mendora {

// A text file of the installation (a template, the company file): UTF-8, with or without a
// byte-order mark, or else Windows-1251 as the older installations wrote them.
QString DecodeInstallationText(const QByteArray& bytes);

// A template's text; nullopt when the file does not exist or cannot be read.
std::optional<QString> ReadTemplateText(const QString& path);

// The text with every character-set declaration of its meta tags naming UTF-8, the encoding
// the program hands documents on in (a Windows-1251 template declares its own).
QString DeclareUtf8(const QString& html);

// Writes a template as UTF-8 in one step (a crash leaves the old file or the new one, never a
// half), the previous version kept beside it as NAME.bak. Returns the reason on failure.
std::optional<QString> SaveTemplateText(const QString& path, const QString& text);

} // namespace mendora
