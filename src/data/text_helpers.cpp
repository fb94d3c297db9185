#include "data/text_helpers.h"

#include "data/field_info.h"

#include <QDate>

namespace mendora {

QString DateTextToSql(const QString& text)
{
    QString local = text;
    local.replace(u'\\', u'.').replace(u'/', u'.').replace(u',', u'.');
    return parseDateText(local).toString(QStringLiteral("yyyy-MM-dd"));
}

bool IsDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace mendora
