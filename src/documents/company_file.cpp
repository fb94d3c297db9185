/*
 * Reads the "Company Information" section of an ini-style file by hand, after decoding it as
 * installation text, and fills the five details from keys compared without case. Each header line
 * turns the section on or off, so a repeated header with that name is read as well. Lines outside
 * the section, lines starting with ";" and lines with no "=" or starting with it are skipped. Only
 * the first occurrence of a key counts.
 */
#include "documents/company_file.h"

#include "documents/template_file.h"
#include "settings/program_data.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace mendora {

CompanyInformation ReadCompanyInformation(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Keys of the section by lower-case name, as ini files compare them.
    QHash<QString, QString> keys;
    bool inSection = false;
    for (const QString& raw : DecodeInstallationText(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection =
                line.mid(1, line.size() - 2)
                    .trimmed()
                    .compare(QStringLiteral("Company Information"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals <= 0 || line.startsWith(u';'))
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        QString value = line.mid(equals + 1).trimmed();
        // Enclosing double quotes are not part of the value, as in every ini file.
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        if (!keys.contains(key))
            keys.insert(key, value);
    }
    return {keys.value(QStringLiteral("status")), keys.value(QStringLiteral("name")),
            keys.value(QStringLiteral("address")), keys.value(QStringLiteral("phones")),
            keys.value(QStringLiteral("timetable"))};
}

QString CompanyFilePath(const QString& programFolder)
{
    return ProgramData(programFolder).companyFile();
}

} // namespace mendora
