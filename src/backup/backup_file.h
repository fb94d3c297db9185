#pragma once

#include "settings/program_version.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <stdexcept>
#include <zlib.h>

namespace mendora {

// A failure of a backup, a restore or an export, told in the user's words.
class BackupError : public std::runtime_error
{
public:
    explicit BackupError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A Mendora backup is one gzip file (readable with zcat): a few header lines written as SQL
// comments, the database's dump, and an end line. The header's first line is the magic line;
// the end line tells a whole file from a truncated one.
inline constexpr char BackupMagicLine[] = "-- Mendora backup 1";
inline constexpr char BackupEndLine[] = "-- Mendora backup end";

struct TBackupHeader
{
    QString ProgramVersion;
    // The version recorded in `administration.majorversion`; empty when there was none.
    QString DatabaseVersion;
    QString Database;
    QString CharacterSet;
    QString Collation;
    QDateTime Created;
};

// The header lines, ending with an empty comment line.
QByteArray FormatBackupHeader(const TBackupHeader& header);
// Reads the header from the first bytes of the unpacked file; throws BackupError when they
// do not start with the magic line or the header is not complete within them.
TBackupHeader ParseBackupHeader(const QByteArray& start, qsizetype* headerLength = nullptr);

// Packs what is written into gzip (zlib's own gzip writer) on the file's descriptor; the
// file's own buffer is not used.
class GzipWriter
{
public:
    explicit GzipWriter(QFileDevice& file, int level = 1);
    ~GzipWriter();
    GzipWriter(const GzipWriter&) = delete;
    GzipWriter& operator=(const GzipWriter&) = delete;

    void write(const char* data, qsizetype size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // Writes the end of the stream; nothing may be written afterwards.
    void finish();

private:
    gzFile m_gzip = nullptr;
};

// Unpacks a gzip file (one or more members) from its start. A damaged or truncated stream
// throws BackupError.
class GzipReader
{
public:
    explicit GzipReader(QFileDevice& file);
    ~GzipReader();
    GzipReader(const GzipReader&) = delete;
    GzipReader& operator=(const GzipReader&) = delete;

    // Up to `maxSize` unpacked bytes; an empty array at the (checked) end of the file.
    QByteArray read(qsizetype maxSize = 1 << 20);
    bool atEnd() const { return m_finished; }
    // Packed bytes consumed so far (for progress).
    qint64 packedBytesRead() const;

private:
    gzFile m_gzip = nullptr;
    bool m_finished = false;
};

} // namespace mendora
