/*
 * Writes and reads the backup file format: a text header of SQL comment lines, packed with zlib's
 * gzip functions. FormatBackupHeader and ParseBackupHeader turn a TBackupHeader into those lines
 * and back. GzipWriter and GzipReader wrap a gzFile opened on a duplicate descriptor of an already
 * open Qt file, so zlib can close its own descriptor and leave the Qt file open. Both report zlib
 * failures as BackupError.
 */
#include "backup_file.h"

#include "backup/backup_messages.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <QList>
#include <unistd.h>

namespace mendora {

namespace {

// Used both as zlib's buffer size and as the largest piece handed to gzwrite in one call.
constexpr qsizetype ChunkSize = 256 * 1024;

QByteArray headerValue(const QList<QByteArray>& lines, const QByteArray& key)
{
    // Keys are matched literally, and the first matching line wins. A missing key gives an empty
    // value, which parses as empty text or an invalid date.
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
        // Newlines inside a value become spaces, so each field stays on one line and the parser,
        // which splits on newlines, reads it back whole.
        single.replace(u'\n', u' ').replace(u'\r', u' ');
        text += "-- " + QByteArray(key) + ": " + single.toUtf8() + '\n';
    };
    line("program-version", header.ProgramVersion);
    line("database-version", header.DatabaseVersion);
    line("database", header.Database);
    line("character-set", header.CharacterSet);
    line("collation", header.Collation);
    // Stored as UTC in ISO form, so the parsed time does not depend on the local time zone.
    line("created", header.Created.toUTC().toString(Qt::ISODate));
    text += "--\n";
    return text;
}

TBackupHeader ParseBackupHeader(const QByteArray& start, qsizetype* headerLength)
{
    const QByteArray magic = QByteArray(BackupMagicLine) + '\n';
    if (!start.startsWith(magic))
        throw BackupError(BackupText(backup_messages::NotABackup));
    // The header ends at the first empty comment line that FormatBackupHeader writes last. When
    // that line is not inside `start`, the header counts as damaged.
    const qsizetype end = start.indexOf("\n--\n");
    if (end < 0)
        throw BackupError(BackupText(backup_messages::HeaderDamaged));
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

namespace {

// A descriptor of its own on the file, for zlib to read or write and close.
int ownDescriptor(QFileDevice& file)
{
    // A closed file has handle -1. dup is skipped then, and the error below reports the file.
    const int fd = file.handle() < 0 ? -1 : ::dup(file.handle());
    if (fd < 0)
        throw BackupError(
            BackupText(backup_messages::FileNotOpened).arg(file.fileName(), file.errorString()));
    return fd;
}

} // namespace

GzipWriter::GzipWriter(QFileDevice& file, int level)
{
    const int fd = ownDescriptor(file);
    // The mode string carries the level, clamped to 1..9: a level of 0 gives "wb1" and 12 gives
    // "wb9".
    m_gzip = gzdopen(fd, QByteArray("wb" + QByteArray::number(qBound(1, level, 9))).constData());
    if (!m_gzip) {
        ::close(fd);
        throw BackupError(BackupText(backup_messages::CompressionNotStarted));
    }
    gzbuffer(m_gzip, ChunkSize);
}

GzipWriter::~GzipWriter()
{
    if (m_gzip)
        gzclose(m_gzip);
}

void GzipWriter::write(const char* data, qsizetype size)
{
    while (size > 0) {
        // gzwrite takes an unsigned count, so large arrays are fed in ChunkSize pieces. A short
        // count from any piece is an error.
        const auto part = static_cast<unsigned>(qMin<qsizetype>(size, ChunkSize));
        if (gzwrite(m_gzip, data, part) != int(part)) {
            int code = Z_OK;
            const char* text = gzerror(m_gzip, &code);
            throw BackupError(BackupText(backup_messages::PackedFileNotWritten)
                                  .arg(code == Z_ERRNO ? QString::fromLocal8Bit(strerror(errno))
                                                       : QString::fromUtf8(text)));
        }
        data += part;
        size -= part;
    }
}

void GzipWriter::finish()
{
    if (!m_gzip)
        return;
    const int status = gzclose(m_gzip);
    // Cleared before the status check, so the destructor does not close the stream again after a
    // failed finish.
    m_gzip = nullptr;
    if (status != Z_OK)
        throw BackupError(BackupText(backup_messages::PackedFileNotWritten)
                              .arg(QString::fromLocal8Bit(strerror(errno))));
}

GzipReader::GzipReader(QFileDevice& file)
{
    const int fd = ownDescriptor(file);
    // From the file's start, whatever its own buffer has read ahead.
    ::lseek(fd, 0, SEEK_SET);
    m_gzip = gzdopen(fd, "rb");
    if (!m_gzip) {
        ::close(fd);
        throw BackupError(BackupText(backup_messages::DecompressionNotStarted));
    }
    gzbuffer(m_gzip, ChunkSize);
}

GzipReader::~GzipReader()
{
    if (m_gzip)
        gzclose(m_gzip);
}

qint64 GzipReader::packedBytesRead() const
{
    return gzoffset(m_gzip);
}

QByteArray GzipReader::read(qsizetype maxSize)
{
    if (m_finished)
        return {};
    // gzread returns an int, so one call asks for at most INT_MAX bytes.
    QByteArray output(qMin<qsizetype>(maxSize, INT_MAX), Qt::Uninitialized);
    const int produced = gzread(m_gzip, output.data(), static_cast<unsigned>(output.size()));
    int code = Z_OK;
    gzerror(m_gzip, &code);
    // Z_BUF_ERROR alone is not a failure here. zlib sets it when the input ends inside a stream,
    // and the zero-read branch below reports that as a cut file.
    if (produced < 0 || (code != Z_OK && code != Z_BUF_ERROR))
        throw BackupError(BackupText(backup_messages::DamagedOrNotABackup));
    if (produced == 0) {
        // The end of the input: inside a stream it was cut.
        if (code == Z_BUF_ERROR)
            throw BackupError(BackupText(backup_messages::FileCut));
        m_finished = true;
    }
    output.truncate(produced);
    return output;
}

} // namespace mendora
