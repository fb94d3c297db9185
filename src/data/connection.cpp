#include "data/connection.h"

#include "data/data_messages.h"
#include "data/database_error.h"
#include "data/sql_text.h"

#include <mysql.h>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <utility>

namespace mendora {

namespace {

// The client side of the server's password authentications that never send the password
// itself (scrambles, signatures, or the key exchange of the SHA-2 ones).
const char kPasswordSafeAuthentication[] =
    "mysql_native_password,client_ed25519,caching_sha2_password,sha256_password";

} // namespace

void ResultDeleter::operator()(st_mysql_res* result) const
{
    mysql_free_result(result);
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectionParams& params)
{
    close();
    MYSQL* handle = mysql_init(nullptr);
    if (!handle)
        throw DatabaseError(QStringLiteral("Out of memory"));
    unsigned int timeout = 10;
    mysql_optionsv(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_optionsv(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Never an authentication that sends the password as it is typed.
    mysql_optionsv(handle, MARIADB_OPT_RESTRICTED_AUTH, kPasswordSafeAuthentication);
    const QByteArray caFile = QFile::encodeName(params.tlsCaFile);
    const QByteArray bindAddress = params.bindAddress.toUtf8();
    if (!bindAddress.isEmpty())
        mysql_optionsv(handle, MYSQL_OPT_BIND, bindAddress.constData());
    if (params.socket.isEmpty()) {
        // Encrypted whenever the server offers it; verified (certificate and name) when the
        // authority that signed the server's certificate is known.
        my_bool on = 1;
        mysql_optionsv(handle, MYSQL_OPT_SSL_ENFORCE, &on);
        if (!caFile.isEmpty()) {
            mysql_optionsv(handle, MYSQL_OPT_SSL_CA, caFile.constData());
            mysql_optionsv(handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
        }
    }
    const QByteArray host = params.host.toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const QByteArray database = params.database.toUtf8();
    const QByteArray socket = params.socket.toUtf8();
    // One statement per call: a value that slipped into a statement cannot add another.
    // Schema scripts ask for several at a time (executeScript).
    if (!mysql_real_connect(handle, params.socket.isEmpty() ? host.constData() : nullptr,
                            user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), params.port,
                            socket.isEmpty() ? nullptr : socket.constData(),
                            CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        const QString message = QString::fromUtf8(mysql_error(handle));
        const unsigned int code = mysql_errno(handle);
        mysql_close(handle);
        throw DatabaseError(message, code);
    }
    m_handle = handle;
    m_params = params;
    m_lost = false;
    m_codec = TextCodec(TextKind::Unicode);
    // A value a column cannot hold is refused, never cut or clamped, also on a server whose
    // own setting would let it through.
    execute("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''),"
            " 'STRICT_TRANS_TABLES')");
    if (!params.database.isEmpty())
        detectTextKind();
}

TextKind Connection::detectTextKind()
{
    // A database written by the old desks declares its text columns latin1 and fills them
    // with Windows-1251 bytes; a latin1 session hands those bytes over unchanged, so the
    // server's own upper(), like and ordering keep working on them as they always did.
    const QByteArray charset =
        queryValue("SELECT character_set_name FROM information_schema.columns"
                   " WHERE table_schema = DATABASE() AND table_name = 'maindatabase'"
                   " AND character_set_name IS NOT NULL ORDER BY ordinal_position LIMIT 1");
    const TextKind kind = charset.compare("latin1", Qt::CaseInsensitive) == 0
                              ? TextKind::Windows1251InLatin1
                              : TextKind::Unicode;
    setCharacterSet(kind == TextKind::Windows1251InLatin1 ? "latin1" : "utf8mb4");
    m_codec = TextCodec(kind);
    forgetColumnLimits();
    return kind;
}

ColumnLimit Connection::columnLimit(const QByteArray& table, const QByteArray& column)
{
    if (table.isEmpty() || column.isEmpty())
        return {};
    const QByteArray key = table.toLower();
    auto found = m_columnLimits.constFind(key);
    if (found == m_columnLimits.constEnd())
        found = m_columnLimits.insert(key, ReadColumnLimits(*this, table));
    return found->value(column.toLower());
}

void Connection::adopt(Connection& other)
{
    if (&other == this)
        return;
    close();
    m_handle = std::exchange(other.m_handle, nullptr);
    m_params = other.m_params;
    m_lost = std::exchange(other.m_lost, false);
    m_codec = std::exchange(other.m_codec, TextCodec(TextKind::Unicode));
    m_columnLimits = std::exchange(other.m_columnLimits, {});
}

void Connection::close()
{
    if (m_handle) {
        mysql_close(m_handle);
        m_handle = nullptr;
    }
    m_codec = TextCodec(TextKind::Unicode);
    m_columnLimits.clear();
    commandTokens.reset();
    m_lost = false;
}

void Connection::setCharacterSet(const QByteArray& name)
{
    requireOpen();
    if (mysql_set_character_set(m_handle, name.constData()) != 0)
        throwError();
}

quint64 Connection::execute(const QByteArray& sql)
{
    requireOpen();
    if (mysql_real_query(m_handle, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        throwError();
    quint64 affected = 0;
    // Drain every result so the session is ready for the next statement.
    do {
        if (MYSQL_RES* result = mysql_store_result(m_handle))
            mysql_free_result(result);
        else if (mysql_field_count(m_handle) != 0)
            throwError();
        else
            affected = mysql_affected_rows(m_handle);
    } while (mysql_next_result(m_handle) == 0);
    if (mysql_errno(m_handle) != 0)
        throwError();
    return affected;
}

void Connection::executeScript(const QByteArray& sql)
{
    requireOpen();
    if (mysql_set_server_option(m_handle, MYSQL_OPTION_MULTI_STATEMENTS_ON) != 0)
        throwError();
    struct SingleAgain
    {
        st_mysql* handle;
        ~SingleAgain() { mysql_set_server_option(handle, MYSQL_OPTION_MULTI_STATEMENTS_OFF); }
    } singleAgain{m_handle};
    execute(sql);
}

bool Connection::isEncrypted() const
{
    return m_handle && mysql_get_ssl_cipher(m_handle) != nullptr;
}

QList<QList<QByteArray>> Connection::queryRows(const QByteArray& sql)
{
    requireOpen();
    if (mysql_real_query(m_handle, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        throwError();
    MYSQL_RES* result = mysql_store_result(m_handle);
    if (!result) {
        if (mysql_field_count(m_handle) != 0 || mysql_errno(m_handle) != 0)
            throwError();
        return {};
    }
    QList<QList<QByteArray>> rows;
    rows.reserve(static_cast<qsizetype>(mysql_num_rows(result)));
    const unsigned int columns = mysql_num_fields(result);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        QList<QByteArray> cells;
        cells.reserve(columns);
        for (unsigned int i = 0; i < columns; ++i)
            cells.append(row[i] ? QByteArray(row[i], static_cast<qsizetype>(lengths[i]))
                                : QByteArray());
        rows.append(std::move(cells));
    }
    mysql_free_result(result);
    while (mysql_next_result(m_handle) == 0) {
        if (MYSQL_RES* extra = mysql_store_result(m_handle))
            mysql_free_result(extra);
    }
    return rows;
}

StoredResult Connection::query(const QByteArray& sql)
{
    requireOpen();
    if (mysql_real_query(m_handle, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        throwError();
    StoredResult result(mysql_store_result(m_handle));
    // A session lost while the rows came leaves no result and an error, whatever the
    // field count says.
    if (!result && (mysql_field_count(m_handle) != 0 || mysql_errno(m_handle) != 0))
        throwError();
    while (mysql_next_result(m_handle) == 0) {
        if (MYSQL_RES* extra = mysql_store_result(m_handle))
            mysql_free_result(extra);
    }
    if (!result)
        throw DatabaseError(QStringLiteral("The statement returned no rows to read"));
    return result;
}

QByteArray Connection::queryValue(const QByteArray& sql)
{
    const auto rows = queryRows(sql);
    if (rows.isEmpty() || rows.first().isEmpty())
        return {};
    return rows.first().first();
}

QByteArray Connection::bind(const QString& sql, const SqlParams& params) const
{
    return bindSqlParameters(*this, sql, [&params](const QString& name) {
        for (const auto& [key, value] : params) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        throw DatabaseError(QStringLiteral("The statement's parameter :%1 has no value").arg(name));
    });
}

quint64 Connection::execute(const QString& sql, const SqlParams& params)
{
    return execute(bind(sql, params));
}

QList<QList<QByteArray>> Connection::queryRows(const QString& sql, const SqlParams& params)
{
    return queryRows(bind(sql, params));
}

QByteArray Connection::queryValue(const QString& sql, const SqlParams& params)
{
    return queryValue(bind(sql, params));
}

QStringList Connection::databases()
{
    QStringList names;
    for (const auto& row : queryRows("SHOW DATABASES"))
        names << decode(row.value(0));
    return names;
}

quint64 Connection::lastInsertId() const
{
    requireOpen();
    return mysql_insert_id(m_handle);
}

QByteArray Connection::quote(const QByteArray& value) const
{
    requireOpen();
    QByteArray escaped(value.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long length = mysql_real_escape_string(
        m_handle, escaped.data(), value.constData(), static_cast<unsigned long>(value.size()));
    escaped.truncate(static_cast<qsizetype>(length));
    return '\'' + escaped + '\'';
}

void Connection::throwError()
{
    // The server quotes the statement in the session's character set.
    const unsigned int code = mysql_errno(m_handle);
    QString message = m_codec.decode(mysql_error(m_handle));
    // "Data too long for column 'name' at row 1", "Out of range value for column 'cost3'…":
    // said in the interface's language, naming the column.
    if (code == 1406 || code == 1264) {
        static const QRegularExpression column(QStringLiteral("column '([^']+)'"));
        const QRegularExpressionMatch found = column.match(message);
        if (found.hasMatch())
            message = DataText(datamessages::ValueDoesNotFit).arg(found.captured(1));
    }
    DatabaseError error(message, code);
    if (error.isConnectionLost())
        m_lost = true;
    throw error;
}

void Connection::requireOpen() const
{
    if (!m_handle)
        throw DatabaseError(QStringLiteral("No connection to the database server"), 2006);
}

} // namespace mendora
