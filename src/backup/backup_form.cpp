/*
 * Builds the backup window: a text box, with a button to choose the file or folder, for the backup
 * file, the file to restore from, the workbook and the CSV folder; a plain box for the new
 * database name; and a button for each action. Each Start method checks its target and asks before
 * replacing anything. It then locks the controls through setRunning and hands one job to
 * BackupTask, whose progressed and finished signals drive the bar and the status text. The
 * finished handler unlocks the controls and shows real failures. Closing or destroying the window
 * cancels a running job and waits for it, and showing the window proposes fresh targets.
 */
#include "backup_form.h"

#include "backup/automatic_backup.h"
#include "backup/backup_messages.h"
#include "backup/backup_task.h"
#include "backup/database_backup.h"
#include "backup/full_export.h"
#include "backup/restore_connection.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/text_registration.h"
#include "settings/settings_steps.h"
#include "ui/question_service.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace mendora {

namespace {

constexpr QStringView BackupDone = u"Резервну копію записано";
constexpr QStringView RestoreDone = u"Копію відновлено в нову базу даних";
constexpr QStringView ExportDone = u"Таблиці вивантажено";
constexpr QStringView CancelledText = u"Скасовано";
constexpr QStringView NoFile = u"Вкажіть файл";
constexpr QStringView NoDatabase = u"Вкажіть назву нової бази даних";
constexpr QStringView ReplaceQuestion =
    u"База даних «%1» вже існує. Замінити її вміст копією? Її теперішні дані буде втрачено.";
constexpr QStringView ReplaceFileQuestion = u"Файл «%s» вже існує. Замінити його?";
constexpr QStringView ReplaceFolderQuestion = u"Тека «%s» вже існує. Замінити в ній файли таблиць?";
constexpr QStringView Working = u"Виконується…";

// Every shown text goes through the locale. The constants above stay the keys that registerTexts
// registers.
QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents location.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// The newest backup in the backups folder (automatic or made here), to restore from.
QString newestBackup()
{
    const QDir folder(AutomaticBackups::defaultFolder());
    // QDir::Time puts the most recently modified file first. Any .mbk file counts, automatic or
    // made here, and an empty folder gives an empty box.
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.mbk")}, QDir::Files, QDir::Time);
    return files.isEmpty() ? QString() : files.first().filePath();
}

} // namespace

TBackupForm::TBackupForm(std::function<ConnectionParams()> server, QuestionService& questions,
                         QWidget* parent,
                         std::function<ConnectionParams(const ConnectionParams&)> restoreServer)
    : QWidget(parent, Qt::Window), m_server(std::move(server)),
      m_restoreServer(std::move(restoreServer)), m_questions(questions),
      m_task(new BackupTask(this))
{
    // Without a given restore server, the restore goes to the local private server. Its base
    // folder is read from the settings each time a restore starts.
    if (!m_restoreServer)
        m_restoreServer = [](const ConnectionParams& desk) {
            return RestoreConnection(desk, EmbeddedServer::configuredBaseDir(OpenSettingsStore()));
        };
    setObjectName(QStringLiteral("BackupForm"));
    setWindowTitle(QStringLiteral("Резервна копія"));
    m_backup = new QPushButton(QStringLiteral("Зробити копію"), this);
    m_restore = new QPushButton(QStringLiteral("Відновити з копії"), this);
    m_workbook = new QPushButton(QStringLiteral("Вивантажити в Excel"), this);
    m_csv = new QPushButton(QStringLiteral("Вивантажити в CSV"), this);
    m_backupFile = addTarget(QStringLiteral("Файл копії:"), 0, false, true);
    m_restoreFile = addTarget(QStringLiteral("Відновити з файлу:"), 1, false, false);
    m_database = addTarget(QStringLiteral("Нова база даних:"), 2, false, false);
    m_workbookFile = addTarget(QStringLiteral("Книга Excel:"), 3, false, true);
    m_csvFolder = addTarget(QStringLiteral("Тека CSV:"), 4, true, true);
    m_cancel = new QPushButton(QStringLiteral("Скасувати"), this);
    m_progress = new QProgressBar(this);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);

    auto* grid = new QGridLayout;
    // Row 2, the database name, has no choose button, so m_browseButtons holds four buttons for
    // five rows. Rows 0 and 1 use indexes 0 and 1, and rows 3 and 4 use indexes 2 and 3.
    for (int row = 0; row < m_labels.size(); ++row) {
        grid->addWidget(m_labels[row], row, 0);
        QWidget* box = m_labels[row]->buddy();
        if (row == 2) {
            grid->addWidget(box, row, 1, 1, 2);
            continue;
        }
        grid->addWidget(box, row, 1);
        grid->addWidget(m_browseButtons[row < 2 ? row : row - 1], row, 2);
    }
    grid->addWidget(m_backup, 0, 3);
    // Restore stands on row 2, beside the database name it needs along with the file on row 1.
    grid->addWidget(m_restore, 2, 3);
    grid->addWidget(m_workbook, 3, 3);
    grid->addWidget(m_csv, 4, 3);
    auto* running = new QHBoxLayout;
    running->addWidget(m_progress, 1);
    running->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(running);
    layout->addWidget(m_status);

    proposeTargets();

    connect(m_backup, &QPushButton::clicked, this, &TBackupForm::StartBackup);
    connect(m_restore, &QPushButton::clicked, this, &TBackupForm::StartRestore);
    connect(m_workbook, &QPushButton::clicked, this, &TBackupForm::StartWorkbookExport);
    connect(m_csv, &QPushButton::clicked, this, &TBackupForm::StartCsvExport);
    connect(m_cancel, &QPushButton::clicked, m_task, &BackupTask::cancel);
    connect(m_task, &BackupTask::progressed, this, [this](int percent, const QString& stage) {
        // A negative percent sets the range to 0..0, which turns the bar into a busy indicator.
        // The stage arrives untranslated and is translated here.
        m_progress->setRange(0, percent < 0 ? 0 : 100);
        if (percent >= 0)
            m_progress->setValue(percent);
        m_status->setText(translated(stage));
    });
    connect(m_task, &BackupTask::finished, this,
            [this](bool ok, bool cancelled, const QString& message) {
                setRunning(false);
                m_progress->setRange(0, 100);
                m_progress->setValue(ok ? 100 : 0);
                m_status->setText(cancelled ? translated(CancelledText) : message);
                if (!ok && !cancelled)
                    m_questions.ask(message, MessageKind::Error, OkButton);
            });
    setRunning(false);
    registerTexts();
}

void TBackupForm::proposeTargets()
{
    // Each action its own target with today's date: a backup never meets an export. Minutes,
    // not seconds: the name of an automatic backup is never taken.
    const ConnectionParams current = m_server ? m_server() : ConnectionParams();
    // When no database name is known, every target starts with "backup".
    const QString base = current.database.isEmpty() ? QStringLiteral("backup") : current.database;
    const QDateTime now = QDateTime::currentDateTime();
    // Gives the database name, then the date, then hour and minute, then .mbk, in the backups
    // folder.
    m_backupFile->setText(
        QDir(AutomaticBackups::defaultFolder())
            .filePath(base + now.toString(QStringLiteral("'-'yyyy-MM-dd-HHmm'.mbk'"))));
    m_restoreFile->setText(newestBackup());
    // The suggested database gets its own name, so by default a restore never lands on the current
    // database.
    m_database->setText(base + QStringLiteral("_restored"));
    const QString day = now.toString(QStringLiteral("yyyy-MM-dd"));
    m_workbookFile->setText(
        QDir(documentsFolder()).filePath(base + u'-' + day + QStringLiteral(".xlsx")));
    m_csvFolder->setText(
        QDir(documentsFolder()).filePath(base + u'-' + day + QStringLiteral("-csv")));
}

void TBackupForm::showEvent(QShowEvent* event)
{
    // Made at start-up, shown later: the database and the date are those of now.
    if (!m_task->isRunning())
        proposeTargets();
    QWidget::showEvent(event);
}

TBackupForm::~TBackupForm()
{
    // Cancels, then waits for the job to end, so the job does not outlive the window it reports
    // to.
    m_task->cancel();
    m_task->wait();
}

QLineEdit* TBackupForm::addTarget(const QString& caption, int row, bool folder, bool save)
{
    auto* label = new QLabel(caption, this);
    auto* box = new QLineEdit(this);
    label->setBuddy(box);
    // Rows are added in order 0 to 4, which keeps m_labels in row order for the grid loop.
    m_labels.insert(row, label);
    if (row == 2)
        return box; // the new database's name: no file to choose
    auto* browse = new QPushButton(QStringLiteral("Обрати…"), this);
    m_browseButtons << browse;
    connect(browse, &QPushButton::clicked, this, [this, box, folder, save] {
        // folder picks a directory, save picks a file that may not exist yet, and otherwise an
        // existing file is picked. A cancelled dialog returns empty text and leaves the box as it
        // was.
        QString chosen;
        if (folder)
            chosen = QFileDialog::getExistingDirectory(this, windowTitle(), box->text());
        else if (save)
            // Replacing is asked when the work starts.
            chosen = QFileDialog::getSaveFileName(this, windowTitle(), box->text(), {}, nullptr,
                                                  QFileDialog::DontConfirmOverwrite);
        else
            chosen = QFileDialog::getOpenFileName(this, windowTitle(), box->text());
        if (!chosen.isEmpty())
            box->setText(chosen);
    });
    return box;
}

void TBackupForm::registerTexts()
{
    // Also registers the stage names and the exit-backup texts, which this window never shows
    // directly.
    TextRegistration texts(Locales());
    for (QLabel* label : m_labels)
        texts.label(label);
    for (QPushButton* browse : m_browseButtons)
        texts.button(browse);
    texts.windowTitle(this)
        .buttons({m_backup, m_restore, m_workbook, m_csv, m_cancel})
        .messages({BackupDone, RestoreDone, ExportDone, CancelledText, NoFile, NoDatabase,
                   ReplaceQuestion, ReplaceFileQuestion, ReplaceFolderQuestion, Working,
                   ExitBackupFailed, ExitBackupInterrupted, backup_messages::CopyingStage,
                   backup_messages::CheckingStage, backup_messages::LoadingStage,
                   backup_messages::MovingStage, backup_messages::ExportingStage});
}

QString TBackupForm::target(QLineEdit* box)
{
    const QString text = box->text().trimmed();
    // Warns when the box is empty, yet still returns the empty text. Each caller stops when it
    // gets empty text.
    if (text.isEmpty())
        m_questions.ask(translated(NoFile), MessageKind::Warning, OkButton);
    return text;
}

bool TBackupForm::mayReplace(const QString& path, bool folder)
{
    const QFileInfo info(path);
    // Nothing is asked when the path does not exist, or when a folder target is an existing empty
    // folder. Any other existing path, file or folder with contents, needs a Yes.
    if (!info.exists() || (folder && info.isDir() && QDir(path).isEmpty()))
        return true;
    return m_questions.ask(
               FormatMessage(translated(folder ? ReplaceFolderQuestion : ReplaceFileQuestion),
                             {path}),
               MessageKind::Confirmation, YesNoButtons) == MessageResult::Yes;
}

void TBackupForm::setRunning(bool running)
{
    // Locks every input and action button while a job runs, so no target changes under it; only
    // Cancel stays usable.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_backupFile, m_restoreFile, m_database, m_workbookFile,
                                         m_csvFolder, m_backup, m_restore, m_workbook, m_csv})
        control->setEnabled(!running);
    for (QPushButton* browse : m_browseButtons)
        browse->setEnabled(!running);
    m_cancel->setEnabled(running);
    if (running) {
        // The bar stays busy until the first progress signal arrives.
        m_progress->setRange(0, 0);
        m_status->setText(translated(Working));
    }
}

void TBackupForm::StartBackup()
{
    // One job at a time: a click while a job runs is ignored, as in the other Start methods.
    if (m_task->isRunning())
        return;
    const QString file = target(m_backupFile);
    if (file.isEmpty() || !mayReplace(file, false))
        return;
    const QString folder = QFileInfo(file).absolutePath();
    // The folder is created when missing. Its permissions are narrowed only when the new folder is
    // the automatic backups folder itself; a folder that already existed, or any other folder,
    // keeps its permissions.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder) &&
        folder == QFileInfo(AutomaticBackups::defaultFolder()).absoluteFilePath())
        // The backups hold the shop's clients: the folder is the owner's only.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    const ConnectionParams server = m_server();
    // The success text is built here and only returned by the job, which reads nothing from the
    // window.
    const QString done = translated(BackupDone) + QStringLiteral(": ") + file;
    setRunning(true);
    m_task->start([server, file, done](const TBackupProgress& progress) {
        BackupDatabase(server, file, progress);
        return done;
    });
    // The fresh backup is the one to restore from.
    connect(
        m_task, &BackupTask::finished, this,
        [this, file](bool ok) {
            // Qt::SingleShotConnection drops this handler after the first finished signal, which
            // belongs to the backup just started.
            if (ok)
                m_restoreFile->setText(file);
        },
        Qt::SingleShotConnection);
}

void TBackupForm::StartRestore()
{
    if (m_task->isRunning())
        return;
    const QString file = target(m_restoreFile);
    if (file.isEmpty())
        return;
    const QString database = m_database->text().trimmed();
    if (database.isEmpty()) {
        m_questions.ask(translated(NoDatabase), MessageKind::Warning, OkButton);
        return;
    }
    TRestoreOptions options;
    options.Database = database;
    ConnectionParams server;
    try {
        // The restore server is derived from the current connection. A failure to reach it ends
        // here with an error box, like the checks that follow.
        server = m_restoreServer(m_server());
        // A file that is not a backup, or whose header is damaged, fails now in the window, before
        // any job starts.
        ReadBackupHeader(file);
        if (DatabaseExists(server, database)) {
            // The second confirmation: the first was the button.
            if (m_questions.ask(translated(ReplaceQuestion).arg(database),
                                MessageKind::Confirmation, YesNoButtons) != MessageResult::Yes)
                return;
            // Set only after the user answered Yes to the question.
            options.ReplaceExisting = true;
        }
    } catch (const BackupError& error) {
        m_questions.ask(error.message(), MessageKind::Error, OkButton);
        return;
    } catch (const DatabaseError& error) {
        m_questions.ask(error.message(), MessageKind::Error, OkButton);
        return;
    }
    const QString done = translated(RestoreDone) + QStringLiteral(": ") + options.Database;
    setRunning(true);
    m_task->start([server, file, options, done](const TBackupProgress& progress) {
        RestoreDatabase(server, file, options, progress);
        return done;
    });
}

void TBackupForm::StartWorkbookExport()
{
    startExport(ExportWorkbook, m_workbookFile, false);
}

void TBackupForm::StartCsvExport()
{
    startExport(ExportCsvFolder, m_csvFolder, true);
}

// Shared by both exports. The job opens its own Connection with the parameters taken now, and the
// exporter writes through it.
void TBackupForm::startExport(Exporter exporter, QLineEdit* box, bool folder)
{
    if (m_task->isRunning())
        return;
    const QString chosen = target(box);
    if (chosen.isEmpty() || !mayReplace(chosen, folder))
        return;
    const ConnectionParams server = m_server();
    const QString done = translated(ExportDone) + QStringLiteral(": ") + chosen;
    setRunning(true);
    m_task->start([server, chosen, done, exporter](const TBackupProgress& progress) {
        Connection connection;
        connection.open(server);
        exporter(connection, chosen, progress);
        return done;
    });
}

void TBackupForm::closeEvent(QCloseEvent* event)
{
    // Closing cancels the running work; its end leaves everything as it was.
    if (m_task->isRunning()) {
        m_task->cancel();
        m_task->wait();
        // Unlocks the controls at once rather than waiting for the finished handler.
        setRunning(false);
    }
    QWidget::closeEvent(event);
}

} // namespace mendora
