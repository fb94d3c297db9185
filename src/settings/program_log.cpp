/*
 * Routes Qt log messages into one size-rotated file and masks sensitive text before writing it.
 * install puts handleMessage in place, which hands the program's own categories from info up, and
 * any warning or worse, to the installed ProgramLog. All other messages go on to the handler that
 * was there before. Each write masks the text, folds it to one line and appends it under an flock,
 * so threads and processes sharing the file neither interleave lines nor rotate twice.
 */
#include "settings/program_log.h"

#include <atomic>
#include <fcntl.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mendora {

Q_LOGGING_CATEGORY(logCommands, "mendora.commands")
Q_LOGGING_CATEGORY(logConnection, "mendora.connection")
Q_LOGGING_CATEGORY(logServer, "mendora.server")
Q_LOGGING_CATEGORY(logBackup, "mendora.backup")
Q_LOGGING_CATEGORY(logMigration, "mendora.migration")

namespace {

// The log handleMessage writes to; atomic because messages may arrive on any thread while install
// or the destructor change it.
std::atomic<ProgramLog*> installedLog{nullptr};
QtMessageHandler previousHandler = nullptr;

bool isProgramCategory(const char* category)
{
    // Matches any category beginning "mendora.", the prefix of the five categories above.
    return category && qstrncmp(category, "mendora.", 8) == 0;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool ours = isProgramCategory(context.category);
    const bool serious = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (ProgramLog* log = installedLog.load(); log && ((ours && type != QtDebugMsg) || serious))
        log->write(type, QString::fromLatin1(context.category ? context.category : "default"),
                   message);
    // The program's own lines have their place in the file; Qt's go where they went before.
    if (!ours && previousHandler)
        previousHandler(type, context, message);
}

// Qt's critical level is written as "error"; a value outside the enum falls back to "info".
QString levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("debug");
    case QtInfoMsg:
        return QStringLiteral("info");
    case QtWarningMsg:
        return QStringLiteral("warning");
    case QtCriticalMsg:
        return QStringLiteral("error");
    case QtFatalMsg:
        return QStringLiteral("fatal");
    }
    return QStringLiteral("info");
}

} // namespace

ProgramLog::ProgramLog(QString path, qint64 maxBytes, int keptFiles)
    : m_path(std::move(path)), m_maxBytes(maxBytes), m_keptFiles(keptFiles)
{}

ProgramLog::~ProgramLog()
{
    ProgramLog* self = this;
    // Only the log still installed restores the earlier handler; a log replaced by another leaves
    // the newer one in place.
    if (installedLog.compare_exchange_strong(self, nullptr))
        qInstallMessageHandler(previousHandler);
}

QString ProgramLog::defaultPath()
{
    // The XDG state folder: what a program keeps between runs that is not worth a backup.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, and the path falls back to ~/.local/state.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/mendora/mendora.log");
}

void ProgramLog::install()
{
    installedLog = this;
    QtMessageHandler previous = qInstallMessageHandler(handleMessage);
    // Without this check, calling install twice would record handleMessage as its own predecessor
    // and forward Qt's messages to itself without end.
    if (previous != handleMessage)
        previousHandler = previous;
}

void ProgramLog::write(QtMsgType type, const QString& category, const QString& text)
{
    QString flat = scrubLogText(text);
    // Line breaks and the spaces around them become "; ", so "a\n  b" is written as "a; b" and
    // each message stays on one line.
    flat.replace(QRegularExpression(QStringLiteral("\\s*[\\r\\n]+\\s*")), QStringLiteral("; "));
    const QByteArray line =
        (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) +
         QStringLiteral(" [%1] ").arg(QCoreApplication::applicationPid()) + levelName(type) + u' ' +
         category + QStringLiteral(": ") + flat + u'\n')
            .toUtf8();
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return;
        // Only a folder made here is narrowed to owner access; an existing folder keeps its
        // permissions.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }
    const QByteArray name = QFile::encodeName(m_path);
    // Each line opens the file anew and holds an exclusive lock on it while it checks the size,
    // rotates and appends: other threads and other processes of the user write to it too.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &opened) != 0) {
            ::close(fd);
            return;
        }
        if (::stat(name.constData(), &named) != 0 || named.st_ino != opened.st_ino) {
            // Another writer rotated the file while this one waited for the lock.
            ::close(fd);
            continue;
        }
        // An empty file takes any line, so a line longer than maxBytes is still written. With the
        // 1 MiB default, a 1,048,500-byte file and a 100-byte line make 1,048,600 > 1,048,576, so
        // the file rotates and the next attempt writes to a fresh one.
        if (opened.st_size > 0 && opened.st_size + line.size() > m_maxBytes) {
            rotate();
            ::close(fd);
            continue;
        }
        const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
        Q_UNUSED(written);
        ::close(fd);
        return;
    }
}

void ProgramLog::rotate() const
{
    // With keptFiles 3, NAME.3 is removed, NAME.2 becomes NAME.3, NAME.1 becomes NAME.2 and NAME
    // becomes NAME.1; with 0 the file is simply removed. The caller's lock stays on the renamed
    // old file.
    const auto numbered = [this](int n) { return m_path + u'.' + QString::number(n); };
    QFile::remove(numbered(m_keptFiles));
    for (int n = m_keptFiles - 1; n >= 1; --n)
        QFile::rename(numbered(n), numbered(n + 1));
    if (m_keptFiles > 0)
        QFile::rename(m_path, numbered(1));
    else
        QFile::remove(m_path);
}

QString scrubLogText(const QString& text)
{
    static const QRegularExpression secret(
        QStringLiteral(R"(\b(password|passwd|pwd|secret|identified\s+by)(\s*[=:]\s*|\s+))"
                       R"(('[^']*'|"[^"]*"|\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quotedValue(
        QStringLiteral(R"(\b(entry|value:?)\s+'(?:[^'\\]|\\.)*'?)"),
        QRegularExpression::CaseInsensitiveOption);
    // The statement a syntax error quotes runs to "at line N" and may hold quotes itself.
    static const QRegularExpression quotedStatement(
        QStringLiteral(R"(\bnear\s+'.*'(?=\s+at line))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(QStringLiteral(R"([\w.+-]+@[\w-]+(\.[\w-]+)+)"));
    static const QRegularExpression longNumber(QStringLiteral(R"(\d{7,})"));
    // For example "password=abc" becomes "password=***", and "Duplicate entry '5551234567'"
    // becomes "Duplicate entry '…'"; any run of seven or more digits becomes "…".
    QString scrubbed = text;
    scrubbed.replace(secret, QStringLiteral("\\1\\2***"));
    scrubbed.replace(quotedStatement, QStringLiteral("near '…'"));
    scrubbed.replace(quotedValue, QStringLiteral("\\1 '…'"));
    scrubbed.replace(mail, QStringLiteral("…@…"));
    scrubbed.replace(longNumber, QStringLiteral("…"));
    return scrubbed;
}

} // namespace mendora
