/*
 * Turns a template's placeholders into HTML. PlaceholderValue maps a lower-cased name to the
 * service centre's details, the moment of filling, or a column of the order or repair-cycle
 * record, formatted by cellText in the context's locale and escaped; a record that is not present
 * gives empty text. FillPlaceholders walks one line and splices in whatever its caller's lookup
 * returns. PlaceholderNameEnd is the rule for where a name ends, shared with the template check.
 */
#include "documents/placeholders.h"

#include "data/money.h"
#include "data/order_states.h"
#include "documents/document_data.h"
#include "documents/document_messages.h"
#include "locale/locales.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace mendora {

namespace {

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// An amount rounded to four decimals in its shortest form, with at least two decimals.
QString amountText(double amount, const QLocale& locale)
{
    // QString::number always writes '.' and four decimals, so the trimming works on that form
    // before the locale's separator goes in.
    QString text = QString::number(amount, 'f', 4);
    // Chops trailing zeros while more than two decimals remain: 12.5 gives "12.5000", "12.500",
    // then "12.50" and stops; 3.14159 keeps "3.1416".
    while (text.endsWith(u'0') && text.indexOf(u'.') < text.size() - 3)
        text.chop(1);
    // -0.00001 rounds to "-0.0000" and trims to "-0.00", which is shown without the sign.
    if (text == QStringLiteral("-0.00"))
        text = QStringLiteral("0.00");
    return text.replace(u'.', locale.decimalPoint());
}

QString longTime(const QTime& time, const QLocale& locale)
{
    // Without the zone that some long formats name: a time of day has none.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // E.g. "HH:mm:ss t" becomes "HH:mm:ss"; trimmed() then clears what is left at either end.
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    format.remove(zone);
    return locale.toString(time, format.trimmed());
}

// A column's value as a document shows it: amounts with at least two decimals, dates in the
// short date format; the text as it is stored otherwise. Not yet escaped.
QString cellText(const DocumentRecord::Cell& cell, const QLocale& locale)
{
    const QVariant& value = cell.value;
    if (cell.isNumber) {
        // Money holds whole kopecks: 1250 becomes 12.50.
        if (value.metaType() == QMetaType::fromType<Money>())
            return amountText(double(value.value<Money>().kopecks()) / 100.0, locale);
        // An empty number column shows a bare "0", not "0.00".
        if (value.isNull() || value.toString().trimmed().isEmpty())
            return QStringLiteral("0");
        return amountText(value.toDouble(), locale);
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        return value.toString();
    }
}

// The escaped value of a column; nullopt when its list is closed.
std::optional<QString> column(const DocumentRecord& record, const char* name, const QLocale& locale)
{
    if (!record.present)
        return std::nullopt;
    const DocumentRecord::Cell* cell = record.cell(QString::fromLatin1(name));
    // An open list without the column gives an empty string.
    return cell ? EscapeHtml(cellText(*cell, locale)) : QString();
}

// A stored text with its line breaks (Windows or not) as "<br>".
QString withLineBreaks(const QString& escaped)
{
    QString text = escaped;
    // Windows breaks go first, or each would become two "<br>"; the input is already escaped, so
    // these stay markup.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    text.replace(u'\r', QStringLiteral("<br>"));
    text.replace(u'\n', QStringLiteral("<br>"));
    return text;
}

qint64 bits(const DocumentRecord& record, const char* name)
{
    const DocumentRecord::Cell* cell = record.cell(QString::fromLatin1(name));
    // A missing or non-numeric flags column gives 0, so no flag is set.
    return cell ? cell->value.toString().trimmed().toLongLong() : 0;
}

QString rawText(const DocumentRecord& record, const char* name, const QLocale& locale)
{
    const DocumentRecord::Cell* cell = record.cell(QString::fromLatin1(name));
    // Unescaped, so callers can join several pieces and escape the whole once.
    return cell ? cellText(*cell, locale) : QString();
}

QString accessories(const DocumentRecord& order, const QLocale& locale)
{
    namespace bit = order::accessory;
    namespace words = document_messages;
    const DocumentRecord::Cell* kit = order.cell(QStringLiteral("mobilekit"));
    // No kit column, or an empty one, lists nothing.
    if (!kit || kit->value.toString().trimmed().isEmpty())
        return {};
    const qint64 set = kit->value.toString().trimmed().toLongLong();
    const std::pair<qint64, QString> entries[] = {
        {bit::Device, rawText(order, "devicetype", locale)},
        {bit::Battery, translated(words::Battery) + rawText(order, "bserial", locale)},
        {bit::BackCover, translated(words::BackCover)},
        {bit::MemoryCard,
         translated(words::MemoryCard) + rawText(order, "kimemorycardserial", locale)},
        {bit::Charger, translated(words::Charger) + rawText(order, "chserial", locale)},
    };
    QStringList taken;
    // An entry counts only with its bit set and non-empty text, in array order: with the device
    // and charger bits set the list is the device type, then the charger word with its serial,
    // joined by ", ".
    for (const auto& [bit, text] : entries)
        if ((set & bit) && !text.isEmpty())
            taken << text;
    return EscapeHtml(taken.join(QStringLiteral(", ")));
}

} // namespace

const QList<PlaceholderInfo>& Placeholders()
{
    static const QList<PlaceholderInfo> names = {
        {u"servicecenter.name", u"Статус і назва сервісного центру в лапках"},
        {u"servicecenter.shortname", u"Назва сервісного центру"},
        {u"servicecenter.address", u"Адреса сервісного центру"},
        {u"servicecenter.phones", u"Телефони сервісного центру"},
        {u"servicecenter.timetable", u"Години роботи сервісного центру"},
        {u"datetime", u"Сьогоднішня дата і час"},
        {u"datenow", u"Сьогоднішня дата"},
        {u"docnum", u"Номер замовлення"},
        {u"clientname", u"Клієнт"},
        {u"mobilefullname", u"Модель пристрою"},
        {u"mobileimei", u"IMEI"},
        {u"clientcontacts", u"Контакти клієнта"},
        {u"datereceive", u"Дата прийому в ремонт"},
        {u"dateissued", u"Дата видачі"},
        {u"mobilefaults", u"Заявлені несправності"},
        {u"mobilefaultsmemos", u"Примітки до ремонту"},
        {u"costaproxim", u"Орієнтовна вартість"},
        {u"costrepair", u"Вартість ремонту"},
        {u"costservice", u"Вартість обслуговування (0, якщо не нараховується)"},
        {u"mobilekit", u"Комплектація: пристрій, батарея, кришка, карта, зарядний"},
        {u"clientstate", u"Група клієнта"},
        {u"guarantyservice", u"\"гарантійне обслуговування\" для гарантійного ремонту"},
        {u"execterm", u"Термін виконання, якщо призначено"},
    };
    return names;
}

bool IsKnownPlaceholder(const QString& name)
{
    // Case-insensitive, matching PlaceholderValue's lower-casing, so "$DocNum" counts as known.
    for (const PlaceholderInfo& info : Placeholders())
        if (name.compare(info.name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qsizetype PlaceholderNameEnd(QStringView line, qsizetype dollar)
{
    qsizetype end = dollar + 1;
    // Punctuation does not stop the name: in "$docnum</td>" the end is the `<` at 7, giving
    // "docnum", but in "$docnum," the comma belongs to the name.
    while (end < line.size() && line[end] != u' ' && line[end] != u'<' && line[end] != u'&')
        ++end;
    return end;
}

QString EscapeHtml(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        case u'"':
            escaped += QStringLiteral("&quot;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString PlaceholderValue(const QString& name, const DocumentData& data,
                         const DocumentContext& context)
{
    const QString key = name.toLower();
    const QLocale& locale = context.locale;
    const CompanyInformation& company = context.company;
    // The status, then the name in quotes, escaped together so the quotes come out as &quot;.
    if (key == u"servicecenter.name")
        return EscapeHtml(company.status + u'"' + company.name + u'"');
    if (key == u"servicecenter.shortname")
        return EscapeHtml(company.name);
    if (key == u"servicecenter.address")
        return EscapeHtml(company.address);
    if (key == u"servicecenter.phones")
        return EscapeHtml(company.phones);
    if (key == u"servicecenter.timetable")
        return EscapeHtml(company.timetable);
    // Date and time are escaped apart and joined by "<br>", which stays markup and puts the time
    // on its own line.
    if (key == u"datetime")
        return EscapeHtml(locale.toString(context.now.date(), QLocale::ShortFormat)) +
               QStringLiteral("<br>") + EscapeHtml(longTime(context.now.time(), locale));
    if (key == u"datenow")
        return EscapeHtml(locale.toString(context.now.date(), QLocale::ShortFormat));

    const DocumentRecord& order = data.order;
    const DocumentRecord& cycle = data.cycle;
    // Some placeholders read a column of another name, e.g. clientname reads "client" and
    // dateissued reads "dateissue".
    static const std::pair<QStringView, const char*> orderColumns[] = {
        {u"docnum", "docnum"},
        {u"clientname", "client"},
        {u"mobilefullname", "devicename"},
        {u"mobileimei", "imei"},
        {u"clientcontacts", "contacts"}};
    for (const auto& [placeholder, name] : orderColumns)
        if (key == placeholder)
            return column(order, name, locale).value_or(QString());
    static const std::pair<QStringView, const char*> cycleColumns[] = {
        {u"datereceive", "datereceive"},
        {u"dateissued", "dateissue"},
        {u"costaproxim", "costaproxim"},
        {u"costrepair", "costrepair"}};
    for (const auto& [placeholder, name] : cycleColumns)
        if (key == placeholder)
            return column(cycle, name, locale).value_or(QString());
    // Escaped before the breaks are added, so a "<br>" typed into the text shows as text.
    if (key == u"mobilefaults")
        return withLineBreaks(column(cycle, "faults", locale).value_or(QString()));
    if (key == u"mobilefaultsmemos")
        return withLineBreaks(column(cycle, "memos", locale).value_or(QString()));
    if (key == u"costservice") {
        if (!cycle.present)
            return {};
        // Without the service-charge flag in the cycle's extended state the cost is "0" whatever
        // is stored.
        if (!(bits(cycle, "stateextended") & order::flag::ServiceCharge))
            return QStringLiteral("0");
        return column(cycle, "costservice", locale).value_or(QString());
    }
    if (key == u"mobilekit")
        return order.present ? accessories(order, locale) : QString();
    if (key == u"clientstate")
        return order.present ? EscapeHtml(data.clientGroup) : QString();
    // The guarantee flag comes from the order's extended state, not the cycle's.
    if (key == u"guarantyservice")
        return order.present && (bits(order, "stateextended") & order::flag::Guarantee)
                   ? EscapeHtml(translated(document_messages::WarrantyService))
                   : QString();
    if (key == u"execterm") {
        if (!order.present)
            return {};
        const QString date = rawText(order, "dateterm", locale);
        const QString time = rawText(order, "timeterm", locale);
        // The deadline needs both a date and a time; with either missing nothing is shown.
        if (date.isEmpty() || time.isEmpty())
            return {};
        return EscapeHtml(translated(document_messages::DeadlineUntil) + date + u' ' + time);
    }
    // An unknown name gives empty text, so filling removes it from the line.
    return {};
}

void FillPlaceholders(QString& line, const std::function<QString(const QString&)>& valueOf)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype dollar = line.indexOf(u'$', from);
        if (dollar < 0)
            return;
        const qsizetype end = PlaceholderNameEnd(line, dollar);
        if (end == dollar + 1)
            return; // a lone `$` ends the line's scan
        const QString value = valueOf(line.mid(dollar + 1, end - dollar - 1).toLower());
        line.replace(dollar, end - dollar, value);
        // Resumes after the value: "$docnum $x" with docnum 42 becomes "42 $x" and the scan goes
        // on from index 2.
        from = dollar + value.size();
    }
}

void RewriteImageReference(QString& line, const QString& templatesFolder)
{
    static const QString marker = QStringLiteral("img src=\"");
    // Only the first match of this exact, lower-case marker is handled.
    const qsizetype start = line.indexOf(marker);
    if (start < 0)
        return;
    const qsizetype valueStart = start + marker.size();
    const qsizetype valueEnd = line.indexOf(u'"', valueStart);
    if (valueEnd < 0 || valueEnd == valueStart)
        return;
    const QString value = line.mid(valueStart, valueEnd - valueStart);
    if (value.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive))
        return; // the picture itself, nothing to load
    const QString folder = QDir::cleanPath(templatesFolder);
    QString relative = value;
    relative.replace(u'\\', u'/');
    // Backslashes become slashes before cleanPath resolves "..": with folder "/t", "..\x.png"
    // gives "/x.png", which fails the folder test below.
    const QString path = QDir::cleanPath(folder + u'/' + relative);
    // A value is relative only if QUrl cannot parse it or finds no scheme; a web address has one
    // and is emptied.
    const bool inFolder = !QUrl(relative).isValid() || QUrl(relative).scheme().isEmpty();
    // The trailing "/" keeps "/t2/a.png" from passing for folder "/t".
    if (!inFolder || relative.startsWith(u'/') || !path.startsWith(folder + u'/')) {
        // Leaves src="" so the picture loads nothing.
        line.remove(valueStart, valueEnd - valueStart);
        return;
    }
    // Every occurrence of the raw value becomes the fully encoded file address, with a space
    // written as %20.
    line.replace(value, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

} // namespace mendora
