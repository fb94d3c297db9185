/*
 * Reads and writes the five notification texts of an INI-style file line by line, and turns an
 * order into the text of its message. readLines decodes the file and isSection sorts its lines
 * into sections. Reading takes the matching keys from the section; writing removes them and
 * inserts new ones. TemplateNumber picks the text from the order's state and flags, and
 * PrepareSmsText fills in its placeholders, querying the database only for the new-cost text.
 */
#include "sms/notification_templates.h"

#include "catalogues/device_types.h"
#include "data/connection.h"
#include "data/order_states.h"
#include "settings/program_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace mendora {

namespace {

const QString Section = QStringLiteral("Notification Messages");

QString key(int number)
{
    return QStringLiteral("Message%1").arg(number);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives no lines, so reading yields empty texts and writing
    // starts the section in an otherwise empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(content);
    // Any invalid UTF-8 in the file makes the whole content be decoded again as Windows-1251.
    if (utf8.hasError())
        text = QStringDecoder("windows-1251")(content);
    // Carriage returns are removed, so files with CR LF line ends split the same way as LF ones.
    text.remove(u'\r');
    return text.split(u'\n');
}

bool isSection(const QString& line, QString* name = nullptr)
{
    const QString trimmed = line.trimmed();
    // A section is a whole trimmed line in brackets; for example, "  [ Notification Messages ]  "
    // gives the name "Notification Messages".
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return false;
    if (name)
        *name = trimmed.mid(1, trimmed.size() - 2).trimmed();
    return true;
}

} // namespace

QString CompanyFilePath()
{
    return ProgramData(QCoreApplication::applicationDirPath()).companyFile();
}

TNotificationTemplates ReadNotificationTemplates(const QString& companyFile)
{
    TNotificationTemplates templates;
    bool inSection = false;
    for (const QString& line : readLines(companyFile)) {
        QString name;
        if (isSection(line, &name)) {
            // Section names match without regard to case; a later section with another name ends
            // the matching one.
            inSection = name.compare(Section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // A line with no '=', or one that starts with '=', is skipped.
        if (!inSection || equals <= 0)
            continue;
        const QString lineKey = line.left(equals).trimmed();
        for (int number = 1; number <= TNotificationTemplates::Count; ++number) {
            // Keys match without regard to case. The value is everything after the first '=',
            // untrimmed, and a later line with the same key overrides an earlier one.
            if (lineKey.compare(key(number), Qt::CaseInsensitive) == 0)
                templates.messages[number - 1] = line.mid(equals + 1);
        }
    }
    return templates;
}

bool WriteNotificationTemplates(const TNotificationTemplates& templates, const QString& companyFile)
{
    QStringList lines = readLines(companyFile);
    // A file ending in a line break splits into a last empty line; it is dropped here because one
    // break is added back on writing.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The section's old keys go; the five new ones take the place of the first.
    qsizetype insertAt = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size();) {
        QString name;
        if (isSection(lines[i], &name)) {
            inSection = name.compare(Section, Qt::CaseInsensitive) == 0;
            if (inSection)
                insertAt = i + 1;
            ++i;
            continue;
        }
        const qsizetype equals = lines[i].indexOf(u'=');
        const QString lineKey = equals > 0 ? lines[i].left(equals).trimmed() : QString();
        bool ours = false;
        // Only keys inside a matching section are removed; a key of the same name elsewhere stays.
        for (int number = 1; inSection && number <= TNotificationTemplates::Count; ++number)
            ours = ours || lineKey.compare(key(number), Qt::CaseInsensitive) == 0;
        if (ours)
            lines.removeAt(i);
        else
            ++i;
    }
    QStringList entries;
    for (int number = 1; number <= TNotificationTemplates::Count; ++number) {
        QString text = templates.message(number);
        // CR LF is replaced first, so it becomes one blank, not two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
        entries << key(number) + u'=' + text;
    }
    // With no matching section, one is appended at the end and the keys follow it.
    if (insertAt < 0) {
        lines << u'[' + Section + u']';
        insertAt = lines.size();
    }
    for (qsizetype i = 0; i < entries.size(); ++i)
        lines.insert(insertAt + i, entries.at(i));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile file(companyFile);
    const QByteArray content = (lines.join(u'\n') + u'\n').toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

std::optional<int> TemplateNumber(const QVariant& state, const QVariant& flags)
{
    // An empty state gives nothing; an empty flags value on a completed order gives 0.
    if (state.isNull() || state.toString().isEmpty())
        return std::nullopt;
    switch (state.toInt()) {
    case order::Completed: {
        if (flags.isNull() || flags.toString().isEmpty())
            return 0;
        // Flags are tested in order of priority; for example, flags holding both NewCost and
        // Guarantee give 3, and Refused with any other flag gives 2.
        const qint64 bits = flags.toLongLong();
        if (bits & (order::flag::Refused | order::flag::NotDone))
            return 2;
        if (bits & order::flag::NewCost)
            return 3;
        if (bits & order::flag::Guarantee)
            return 4;
        return 1;
    }
    case order::OnCredit:
        return 5;
    default:
        return 0;
    }
}

QString Transliterate(QStringView text)
{
    struct Letter
    {
        char16_t cyrillic;
        const char* latin;
    };
    static constexpr Letter table[] = {
        {u'а', "a"},  {u'б', "b"},    {u'в', "v"}, {u'г', "g"},  {u'д', "d"},  {u'е', "e"},
        {u'ж', "zh"}, {u'з', "z"},    {u'и', "i"}, {u'й', "y"},  {u'к', "k"},  {u'л', "l"},
        {u'м', "m"},  {u'н', "n"},    {u'о', "o"}, {u'п', "p"},  {u'р', "r"},  {u'с', "s"},
        {u'т', "t"},  {u'у', "u"},    {u'ф', "f"}, {u'х', "h"},  {u'ц', "ts"}, {u'ч', "ch"},
        {u'ш', "sh"}, {u'щ', "shch"}, {u'ъ', ""},  {u'ы', "y"},  {u'ь', ""},   {u'э', "e"},
        {u'ю', "yu"}, {u'я', "ya"},   {u'і', "i"}, {u'ї', "yi"}, {u'ё', "yo"},
    };
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Letters are looked up in lower case, so both cases share the table, and the case of the
        // original letter is put back on the replacement; for example, "Щи" gives "SHCHi".
        const QChar lower = c.toLower();
        const Letter* found = nullptr;
        for (const Letter& letter : table) {
            if (lower == QChar(letter.cyrillic)) {
                found = &letter;
                break;
            }
        }
        // Characters outside the table, Latin letters among them, are copied unchanged.
        if (!found) {
            out += c;
            continue;
        }
        const QString latin = QString::fromLatin1(found->latin);
        out += c.isUpper() ? latin.toUpper() : latin;
    }
    return out;
}

std::optional<QString> PrepareSmsText(Connection& connection, const TSmsOrder& order,
                                      const TNotificationTemplates& templates)
{
    const std::optional<int> number = TemplateNumber(order.state, order.flags);
    if (!number)
        return std::nullopt;
    // Template 0 gives an empty text, which differs from nothing: the text is set to empty rather
    // than left as it was.
    if (*number == 0)
        return QString();
    QString text = templates.message(*number);
    const QString deviceType =
        order.deviceType.isEmpty() ? DefaultDeviceType(connection) : order.deviceType;
    text.replace(QStringLiteral("$devicetype"), Transliterate(deviceType));
    text.replace(QStringLiteral("$devicename"), order.deviceName);
    text.replace(QStringLiteral("$costrepair"), order.costRepair);
    if (*number == 3) {
        // The agreed cost comes from the order's mobilefaults row with the highest id. For
        // templates other than 3, any $costconfirm in the text stays as written.
        const QByteArray agreed = connection.queryValue(
            QStringLiteral("SELECT costconfirm FROM mobilefaults WHERE idmobilerepair = :id"
                           " ORDER BY id DESC LIMIT 1"),
            {{QStringLiteral("id"), order.id}});
        text.replace(QStringLiteral("$costconfirm"), connection.decode(agreed));
    }
    return text;
}

} // namespace mendora
