#include "backup_form.h"

#include "backup/backup_task.h"
#include "backup/database_backup.h"
#include "backup/full_export.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "ui/question_service.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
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
constexpr QStringView Working = u"Виконується…";

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

} // namespace

TBackupForm::TBackupForm(std::function<ConnectionParams()> server, QuestionService& questions,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), m_server(std::move(server)), m_questions(questions),
      m_task(new BackupTask(this))
{
    setObjectName(QStringLiteral("BackupForm"));
    setWindowTitle(QStringLiteral("Резервна копія"));
    m_fileLabel = new QLabel(QStringLiteral("Файл:"), this);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("fileEdit"));
    m_fileLabel->setBuddy(m_file);
    m_browse = new QPushButton(QStringLiteral("Обрати…"), this);
    m_databaseLabel = new QLabel(QStringLiteral("Нова база даних:"), this);
    m_database = new QLineEdit(this);
    m_database->setObjectName(QStringLiteral("databaseEdit"));
    m_databaseLabel->setBuddy(m_database);
    m_backup = new QPushButton(QStringLiteral("Зробити копію"), this);
    m_restore = new QPushButton(QStringLiteral("Відновити з копії"), this);
    m_workbook = new QPushButton(QStringLiteral("Вивантажити в Excel"), this);
    m_csv = new QPushButton(QStringLiteral("Вивантажити в CSV"), this);
    m_cancel = new QPushButton(QStringLiteral("Скасувати"), this);
    m_progress = new QProgressBar(this);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);

    auto* fields = new QGridLayout;
    fields->addWidget(m_fileLabel, 0, 0);
    fields->addWidget(m_file, 0, 1);
    fields->addWidget(m_browse, 0, 2);
    fields->addWidget(m_databaseLabel, 1, 0);
    fields->addWidget(m_database, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_backup, m_restore, m_workbook, m_csv})
        buttons->addWidget(button);
    auto* running = new QHBoxLayout;
    running->addWidget(m_progress, 1);
    running->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addLayout(running);
    layout->addWidget(m_status);

    const ConnectionParams current = m_server ? m_server() : ConnectionParams();
    m_file->setText(QDir::home().filePath(
        QStringLiteral("mendora-%1-%2.mbk")
            .arg(current.database, QDate::currentDate().toString(Qt::ISODate))));
    m_database->setText(current.database + QStringLiteral("_restored"));

    connect(m_browse, &QPushButton::clicked, this, &TBackupForm::browse);
    connect(m_backup, &QPushButton::clicked, this, &TBackupForm::StartBackup);
    connect(m_restore, &QPushButton::clicked, this, &TBackupForm::StartRestore);
    connect(m_workbook, &QPushButton::clicked, this, &TBackupForm::StartWorkbookExport);
    connect(m_csv, &QPushButton::clicked, this, &TBackupForm::StartCsvExport);
    connect(m_cancel, &QPushButton::clicked, m_task, &BackupTask::cancel);
    connect(m_task, &BackupTask::progressed, this, [this](int percent, const QString& stage) {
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

TBackupForm::~TBackupForm()
{
    m_task->cancel();
    m_task->wait();
}

void TBackupForm::registerTexts()
{
    TextRegistration(Locales())
        .windowTitle(this)
        .labels({m_fileLabel, m_databaseLabel})
        .buttons({m_browse, m_backup, m_restore, m_workbook, m_csv, m_cancel})
        .messages({BackupDone, RestoreDone, ExportDone, CancelledText, NoFile, NoDatabase,
                   ReplaceQuestion, Working, u"Копіювання бази даних", u"Завантаження копії",
                   u"Перенесення таблиць", u"Вивантаження таблиць"});
}

void TBackupForm::browse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, windowTitle(), m_file->text(), {},
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

bool TBackupForm::haveFile()
{
    if (!m_file->text().trimmed().isEmpty())
        return true;
    m_questions.ask(translated(NoFile), MessageKind::Warning, OkButton);
    return false;
}

void TBackupForm::setRunning(bool running)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_file, m_browse, m_database, m_backup,
                                                            m_restore, m_workbook, m_csv})
        control->setEnabled(!running);
    m_cancel->setEnabled(running);
    if (running) {
        m_progress->setRange(0, 0);
        m_status->setText(translated(Working));
    }
}

void TBackupForm::StartBackup()
{
    if (!haveFile() || m_task->isRunning())
        return;
    const ConnectionParams server = m_server();
    const QString file = m_file->text().trimmed();
    const QString done = translated(BackupDone) + QStringLiteral(": ") + file;
    setRunning(true);
    m_task->start([server, file, done](const TBackupProgress& progress) {
        BackupDatabase(server, file, progress);
        return done;
    });
}

void TBackupForm::StartRestore()
{
    if (!haveFile() || m_task->isRunning())
        return;
    const QString database = m_database->text().trimmed();
    if (database.isEmpty()) {
        m_questions.ask(translated(NoDatabase), MessageKind::Warning, OkButton);
        return;
    }
    const ConnectionParams server = m_server();
    TRestoreOptions options;
    options.Database = database;
    try {
        ReadBackupHeader(m_file->text().trimmed());
        if (DatabaseExists(server, database)) {
            // The second confirmation: the first was the button.
            if (m_questions.ask(translated(ReplaceQuestion).arg(database),
                                MessageKind::Confirmation, YesNoButtons) != MessageResult::Yes)
                return;
            options.ReplaceExisting = true;
        }
    } catch (const BackupError& error) {
        m_questions.ask(error.message(), MessageKind::Error, OkButton);
        return;
    } catch (const DatabaseError& error) {
        m_questions.ask(error.message(), MessageKind::Error, OkButton);
        return;
    }
    const QString file = m_file->text().trimmed();
    const QString done = translated(RestoreDone) + QStringLiteral(": ") + options.Database;
    setRunning(true);
    m_task->start([server, file, options, done](const TBackupProgress& progress) {
        RestoreDatabase(server, file, options, progress);
        return done;
    });
}

void TBackupForm::StartWorkbookExport()
{
    startExport(ExportWorkbook);
}

void TBackupForm::StartCsvExport()
{
    startExport(ExportCsvFolder);
}

void TBackupForm::startExport(Exporter exporter)
{
    if (!haveFile() || m_task->isRunning())
        return;
    const ConnectionParams server = m_server();
    const QString target = m_file->text().trimmed();
    const QString done = translated(ExportDone) + QStringLiteral(": ") + target;
    setRunning(true);
    m_task->start([server, target, done, exporter](const TBackupProgress& progress) {
        Connection connection;
        connection.open(server);
        exporter(connection, target, progress);
        return done;
    });
}

void TBackupForm::closeEvent(QCloseEvent* event)
{
    // Closing cancels the running work; its end leaves everything as it was.
    if (m_task->isRunning()) {
        m_task->cancel();
        m_task->wait();
        setRunning(false);
    }
    QWidget::closeEvent(event);
}

} // namespace mendora
