#pragma once

#include <QString>
#include <QStringList>

namespace mendora {

// Fills the "%s" and "%d" places of a message, left to right, after it has been translated
// (a translation may move them, but keeps their order). Places without a value stay as
// they are; "%%" gives "%".
QString FormatMessage(const QString& message, const QStringList& values);

} // namespace mendora
