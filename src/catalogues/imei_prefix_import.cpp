/*
 * Reads a CSV list of six-digit IMEI prefixes with a manufacturer and a model on each line, checks
 * every line, and then writes them in one transaction under a named database lock.
 * importImeiPrefixes collects the valid lines with splitCsvLine and isPrefix, takes an ImportLock,
 * and runs RunTransaction with a fresh Importer. The Importer finds or adds manufacturer and model
 * ids through its caches, then links each prefix to its model unless that link already exists.
 * Cancelling through the progress callback throws ImportCancelled inside the transaction so that
 * it rolls back, and the caller gets a result with only cancelled set.
 */
#include "catalogues/imei_prefix_import.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/transaction.h"
#include "locale/locales.h"
#include "locale/program_messages.h"

#include <QHash>
#include <QIODevice>
#include <QStringList>

namespace mendora {

namespace {

// Splits one CSV line; fields may be quoted with "" standing for a quote inside.
QStringList splitCsvLine(const QString& line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

// True only for exactly six ASCII digits, so "35123a" and "3512345" both fail.
bool isPrefix(const QString& text)
{
    if (text.size() != 6)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Imports run one at a time on a database: two desks loading the same new manufacturer or
// model at once would otherwise each add it. Taken before the transaction starts and let go
// after it ended, so the next import sees what was committed.
class ImportLock
{
public:
    explicit ImportLock(Connection& connection) : m_connection(connection)
    {
        // GET_LOCK waits up to 20 seconds for a lock whose name ends with the current schema name,
        // or with nothing when no schema is selected. Any answer other than "1", whether a timeout
        // or an error, throws ImportBusy. The object then never exists and its destructor does not
        // run.
        if (m_connection.queryValue(
                QStringLiteral("SELECT GET_LOCK(CONCAT('mendora.imei_prefixes.', "
                               "IFNULL(DATABASE(), '')), :seconds)"),
                {{QStringLiteral("seconds"), 20}}) != "1")
            throw DatabaseError(Locales().TranslateMessage(messages::ImportBusy));
    }
    ~ImportLock()
    {
        // Errors are swallowed because a destructor must not throw, and this one may run while
        // another exception unwinds.
        try {
            m_connection.queryValue("SELECT RELEASE_LOCK(CONCAT('mendora.imei_prefixes.', "
                                    "IFNULL(DATABASE(), '')))");
        } catch (const DatabaseError&) {
            // The server lets the lock go with the session in any case.
        }
    }
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;

private:
    Connection& m_connection;
};

// Thrown through the transaction when the import is cancelled, so that it rolls back.
struct ImportCancelled
{
};

// Its caches live for one transaction attempt, because a new Importer is made on every attempt, so
// ids from a rolled-back attempt are never reused.
class Importer
{
public:
    explicit Importer(Connection& connection) : m_connection(connection) {}

    void add(const QString& prefix, const QString& manufacturer, const QString& model,
             ImeiPrefixImportResult& result)
    {
        // The model lookup needs the manufacturer id, so the two are resolved in this order. The
        // prefix–model pair is then inserted only when it is absent, and counted as known
        // otherwise.
        const QByteArray manufacturerId = manufacturerIdFor(manufacturer, result);
        const QByteArray modelId = modelIdFor(manufacturerId, model, result);
        const SqlParams row{{QStringLiteral("prefix"), prefix},
                            {QStringLiteral("model"), modelId.toLongLong()}};
        if (!m_connection
                 .queryRows(QStringLiteral("SELECT 1 FROM mobileimeiparts WHERE imeipart = :prefix "
                                           "AND pid = :model"),
                            row)
                 .isEmpty()) {
            ++result.prefixesKnown;
            return;
        }
        m_connection.execute(
            QStringLiteral("INSERT INTO mobileimeiparts (imeipart, pid) VALUES (:prefix, :model)"),
            row);
        ++result.prefixesAdded;
    }

private:
    QByteArray manufacturerIdFor(const QString& name, ImeiPrefixImportResult& result)
    {
        // The cache key is upper-cased, so names that differ only in letter case get whichever id
        // the first spelling seen resolved to.
        const QString key = name.toUpper();
        if (auto found = m_manufacturers.constFind(key); found != m_manufacturers.cend())
            return *found;
        const SqlParams row{{QStringLiteral("name"), name}};
        QByteArray id = m_connection.queryValue(
            QStringLiteral("SELECT Id FROM mobilecategorys WHERE Name = :name ORDER BY Id LIMIT 1"),
            row);
        // A null value means no row was found. The new id from lastInsertId is kept as text, like
        // the ids that are looked up.
        if (id.isNull()) {
            m_connection.execute(
                QStringLiteral("INSERT INTO mobilecategorys (Name) VALUES (:name)"), row);
            id = QByteArray::number(m_connection.lastInsertId());
            ++result.manufacturersAdded;
        }
        m_manufacturers.insert(key, id);
        return id;
    }

    QByteArray modelIdFor(const QByteArray& manufacturerId, const QString& name,
                          ImeiPrefixImportResult& result)
    {
        // The key joins the manufacturer id and the upper-cased name, for example "7/3310", so the
        // same model name under two manufacturers stays two models.
        const QString key = QString::fromLatin1(manufacturerId) + QLatin1Char('/') + name.toUpper();
        if (auto found = m_models.constFind(key); found != m_models.cend())
            return *found;
        const SqlParams row{{QStringLiteral("manufacturer"), manufacturerId.toLongLong()},
                            {QStringLiteral("name"), name}};
        QByteArray id = m_connection.queryValue(
            QStringLiteral("SELECT id FROM mobilenames WHERE pid = :manufacturer AND name = :name "
                           "ORDER BY id LIMIT 1"),
            row);
        if (id.isNull()) {
            m_connection.execute(
                QStringLiteral("INSERT INTO mobilenames (pid, name) VALUES (:manufacturer, :name)"),
                row);
            id = QByteArray::number(m_connection.lastInsertId());
            ++result.modelsAdded;
        }
        m_models.insert(key, id);
        return id;
    }

    Connection& m_connection;
    QHash<QString, QByteArray> m_manufacturers;
    QHash<QString, QByteArray> m_models;
};

} // namespace

ImeiPrefixImportResult importImeiPrefixes(Connection& connection, QIODevice& csv,
                                          const ImeiPrefixImportOptions& options)
{
    struct Line
    {
        int number;
        QString prefix, manufacturer, model;
    };
    ImeiPrefixImportResult result;
    // A list of every prefix there is stays far below this; a bigger file is not read on.
    const auto tooLarge = [] {
        return DatabaseError(Locales()
                                 .TranslateMessage(messages::ImportTooLarge)
                                 .arg(MaxImportFileBytes / (1024 * 1024)));
    };
    // A device whose size is known is refused at once. A sequential device is held to the running
    // byte count below instead.
    if (!csv.isSequential() && csv.size() > MaxImportFileBytes)
        throw tooLarge();
    // The file is checked whole before anything is written.
    QList<Line> lines;
    int number = 0;
    qint64 bytesRead = 0;
    while (!csv.atEnd()) {
        ++number;
        // readLine is capped at one byte over the limit, so even one huge line trips the check.
        // Blank lines still advance number, so the line numbers reported match the file.
        const QByteArray bytes = csv.readLine(MaxImportFileBytes + 1);
        bytesRead += bytes.size();
        if (bytesRead > MaxImportFileBytes)
            throw tooLarge();
        QString text = QString::fromUtf8(bytes).trimmed();
        if (number == 1 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (text.isEmpty())
            continue;
        // The separator is chosen for each line: more semicolons than commas picks ';'.
        // 351234;Nokia;3310 picks ';', while a tie or no separators at all picks ','.
        const QChar separator = text.count(QLatin1Char(';')) > text.count(QLatin1Char(','))
                                    ? QLatin1Char(';')
                                    : QLatin1Char(',');
        const QStringList fields = splitCsvLine(text, separator);
        // Only the first physical line can be a header, and only when its first field is not a
        // six-digit prefix.
        if (lines.isEmpty() && number == 1 && !fields.isEmpty() && !isPrefix(fields.first()))
            continue; // header line
        if (fields.size() != 3 || !isPrefix(fields[0]) || fields[1].isEmpty() ||
            fields[2].isEmpty() || fields[1].size() > MaxDeviceNameLength ||
            fields[2].size() > MaxDeviceNameLength) {
            // Without refuseBadLines, the first bad line throws before any lock or write. With it,
            // the line number is recorded and the line is skipped.
            if (!options.refuseBadLines)
                throw DatabaseError(
                    Locales().TranslateMessage(messages::ImportLineBad).arg(number));
            result.refusedLines << number;
            continue;
        }
        lines.append({number, fields[0], fields[1], fields[2]});
    }

    // Taken after reading, so a bad file never waits for the lock. The lock is released only when
    // this function leaves, after the transaction has ended.
    const ImportLock lock(connection);
    // Kept aside because the body resets result on every attempt. A retried attempt then counts
    // from zero but keeps the refused lines.
    const QList<int> refused = result.refusedLines;
    const int total = int(lines.size());
    try {
        // A deadlock runs it again from the start; a cut commit is settled by its token.
        RunTransaction(connection, [&] {
            result = {};
            result.refusedLines = refused;
            Importer importer(connection);
            for (int done = 0; done < total; ++done) {
                if (options.progress && done % 50 == 0 && !options.progress(done, total))
                    throw ImportCancelled();
                const Line& line = lines.at(done);
                importer.add(line.prefix, line.manufacturer, line.model, result);
            }
        });
    } catch (const ImportCancelled&) {
        // A fresh result is returned so that no counts or refused lines from the rolled-back
        // attempt are shown.
        ImeiPrefixImportResult cancelled;
        cancelled.cancelled = true;
        return cancelled; // the transaction rolled back
    }
    if (options.progress)
        options.progress(total, total);
    return result;
}

} // namespace mendora
