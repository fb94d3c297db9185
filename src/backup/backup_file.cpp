#include "backup_file.h"

#include <QList>

namespace mendora {

namespace {

constexpr qsizetype ChunkSize = 256 * 1024;

QByteArray headerValue(const QList<QByteArray>& lines, const QByteArray& key)
{
    const QByteArray prefix = "-- " + key + ": ";
    for (const QByteArray& line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

} // namespace

QByteArray FormatBackupHeader(const TBackupHeader& header)
{
    QByteArray text = QByteArray(BackupMagicLine) + '\n';
    const auto line = [&text](const char* key, const QString& value) {
        QString single = value;
        single.replace(u'\n', u' ').replace(u'\r', u' ');
        text += "-- " + QByteArray(key) + ": " + single.toUtf8() + '\n';
    };
    line("program-version", header.ProgramVersion);
    line("database-version", header.DatabaseVersion);
    line("database", header.Database);
    line("character-set", header.CharacterSet);
    line("collation", header.Collation);
    line("created", header.Created.toUTC().toString(Qt::ISODate));
    text += "--\n";
    return text;
}

TBackupHeader ParseBackupHeader(const QByteArray& start, qsizetype* headerLength)
{
    const QByteArray magic = QByteArray(BackupMagicLine) + '\n';
    if (!start.startsWith(magic))
        throw BackupError(QStringLiteral("Файл не є резервною копією Mendora"));
    const qsizetype end = start.indexOf("\n--\n");
    if (end < 0)
        throw BackupError(QStringLiteral("Заголовок резервної копії пошкоджено"));
    const QList<QByteArray> lines = start.left(end).split('\n');
    TBackupHeader header;
    header.ProgramVersion = QString::fromUtf8(headerValue(lines, "program-version"));
    header.DatabaseVersion = QString::fromUtf8(headerValue(lines, "database-version"));
    header.Database = QString::fromUtf8(headerValue(lines, "database"));
    header.CharacterSet = QString::fromUtf8(headerValue(lines, "character-set"));
    header.Collation = QString::fromUtf8(headerValue(lines, "collation"));
    header.Created =
        QDateTime::fromString(QString::fromUtf8(headerValue(lines, "created")), Qt::ISODate);
    if (headerLength)
        *headerLength = end + 4;
    return header;
}

GzipWriter::GzipWriter(QIODevice& device, int level) : m_device(device), m_buffer(ChunkSize, 0)
{
    // 15 bits of window, +16 for the gzip wrapper; memory level 8 as gzip itself uses.
    if (deflateInit2(&m_stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw BackupError(QStringLiteral("Не вдалося почати стискання"));
}

GzipWriter::~GzipWriter()
{
    deflateEnd(&m_stream);
}

void GzipWriter::write(const char* data, qsizetype size)
{
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    m_stream.avail_in = static_cast<uInt>(size);
    deflateAll(Z_NO_FLUSH);
}

void GzipWriter::finish()
{
    if (m_finished)
        return;
    m_stream.next_in = nullptr;
    m_stream.avail_in = 0;
    deflateAll(Z_FINISH);
    m_finished = true;
}

void GzipWriter::deflateAll(int flush)
{
    for (;;) {
        m_stream.next_out = reinterpret_cast<Bytef*>(m_buffer.data());
        m_stream.avail_out = static_cast<uInt>(m_buffer.size());
        const int status = deflate(&m_stream, flush);
        if (status == Z_STREAM_ERROR)
            throw BackupError(QStringLiteral("Помилка стискання"));
        const qsizetype produced = m_buffer.size() - m_stream.avail_out;
        if (produced > 0 && m_device.write(m_buffer.constData(), produced) != produced)
            throw BackupError(
                QStringLiteral("Не вдалося записати файл: %1").arg(m_device.errorString()));
        if (flush == Z_FINISH ? status == Z_STREAM_END
                              : (m_stream.avail_in == 0 && m_stream.avail_out != 0))
            return;
    }
}

GzipReader::GzipReader(QIODevice& device) : m_device(device)
{
    if (inflateInit2(&m_stream, 15 + 16) != Z_OK)
        throw BackupError(QStringLiteral("Не вдалося почати розпакування"));
}

GzipReader::~GzipReader()
{
    inflateEnd(&m_stream);
}

QByteArray GzipReader::read(qsizetype maxSize)
{
    const QString damaged = QStringLiteral("Файл пошкоджено або він не є резервною копією Mendora");
    QByteArray output(maxSize, Qt::Uninitialized);
    qsizetype produced = 0;
    while (produced == 0 && !m_finished) {
        if (m_stream.avail_in == 0) {
            m_input = m_device.read(ChunkSize);
            m_packedRead += m_input.size();
            m_stream.next_in = reinterpret_cast<Bytef*>(m_input.data());
            m_stream.avail_in = static_cast<uInt>(m_input.size());
            if (m_input.isEmpty()) {
                if (m_memberEnded) {
                    m_finished = true;
                    break;
                }
                throw BackupError(QStringLiteral("Файл обрізано: його кінця немає"));
            }
        }
        if (m_memberEnded) {
            // Another gzip member follows (or trailing bytes that are not one).
            inflateReset(&m_stream);
            m_memberEnded = false;
        }
        m_stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
        m_stream.avail_out = static_cast<uInt>(maxSize - produced);
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        produced = maxSize - m_stream.avail_out;
        if (status == Z_STREAM_END)
            m_memberEnded = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            throw BackupError(damaged);
    }
    output.truncate(produced);
    return output;
}

} // namespace mendora
