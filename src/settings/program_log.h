#pragma once

#include <QLoggingCategory>
#include <QString>

namespace mendora {

// What the program writes to its log, by subject. Lines go out through Qt's logging
// (qCWarning(logCommands) << ...); ProgramLog decides where they end up.
Q_DECLARE_LOGGING_CATEGORY(logCommands)
Q_DECLARE_LOGGING_CATEGORY(logConnection)
Q_DECLARE_LOGGING_CATEGORY(logServer)
Q_DECLARE_LOGGING_CATEGORY(logBackup)
Q_DECLARE_LOGGING_CATEGORY(logMigration)

// The log a shop's administrator reads: warnings and errors of the program and the notable
// events of its categories above (connections, the private server, backups, migrations), one
// line each with time, process and category, in a file readable by its owner only. The file
// is rotated by size: past `maxBytes` it becomes NAME.1 (the older ones NAME.2 ...), and
// `keptFiles` old files are kept. Several processes of the same user may write to it at once.
// Passwords and the values a server quotes back never reach it (see scrubLogText).
class ProgramLog
{
public:
    static constexpr qint64 DefaultMaxBytes = 1024 * 1024;
    static constexpr int DefaultKeptFiles = 3;

    explicit ProgramLog(QString path, qint64 maxBytes = DefaultMaxBytes,
                        int keptFiles = DefaultKeptFiles);
    // Stops being the message handler when it is one.
    ~ProgramLog();
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

    // $XDG_STATE_HOME/mendora/mendora.log (~/.local/state/mendora/mendora.log).
    static QString defaultPath();

    // Makes this log the process's Qt message handler: lines of the program's categories from
    // information up, and warnings of any other, go into the file; what Qt printed on standard
    // error before (warnings, errors, debugging) it still prints there.
    void install();

    // Appends one line, scrubbed, rotating first when the file is full. A log that cannot be
    // written is left alone: the program goes on without it.
    void write(QtMsgType type, const QString& category, const QString& text);

    QString path() const { return m_path; }

private:
    void rotate() const;

    QString m_path;
    qint64 m_maxBytes;
    int m_keptFiles;
};

// The text with what a log must not keep masked: passwords and secrets written as
// "password=..." or "IDENTIFIED BY '...'", the values a server quotes back in its errors
// ("Duplicate entry '...'", "value: '...'", "near '...'"), e-mail addresses and runs of seven
// digits or more (phone, IMEI and card numbers).
QString scrubLogText(const QString& text);

} // namespace mendora
