#pragma once

#include "backup/database_backup.h"
#include "data/connection_params.h"

#include <functional>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace mendora {

class BackupTask;
class Connection;
class QuestionService;

// The administrators' window for the shop's own copies of its data: a backup of the desk's
// database, a restore into a new database, and the full export to a workbook or a folder of
// CSV files. Each action has its own target, proposed with a dated name (backups in the
// backups folder, exports in the documents folder); none replaces an existing file without
// asking. The work runs in the background with a progress bar and can be cancelled.
class TBackupForm : public QWidget
{
    Q_OBJECT

public:
    // `server` gives the desk's current connection (its database is the one backed up and
    // exported) when the work starts; `restoreServer` turns it into the connection a restore
    // runs through (by default RestoreConnection with the configured private server).
    TBackupForm(std::function<ConnectionParams()> server, QuestionService& questions,
                QWidget* parent = nullptr,
                std::function<ConnectionParams(const ConnectionParams&)> restoreServer = {});
    ~TBackupForm() override;

    QLineEdit* backupFileEdit() const { return m_backupFile; }
    QLineEdit* restoreFileEdit() const { return m_restoreFile; }
    QLineEdit* databaseEdit() const { return m_database; }
    QLineEdit* workbookEdit() const { return m_workbookFile; }
    QLineEdit* csvFolderEdit() const { return m_csvFolder; }
    QPushButton* backupButton() const { return m_backup; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* workbookButton() const { return m_workbook; }
    QPushButton* csvButton() const { return m_csv; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* statusLabel() const { return m_status; }
    BackupTask* task() const { return m_task; }

    void StartBackup();
    void StartRestore();
    void StartWorkbookExport();
    void StartCsvExport();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Today's targets of every action, for the desk's database.
    void proposeTargets();
    // A row of the window: its caption, box and "Обрати…" button.
    QLineEdit* addTarget(const QString& caption, int row, bool folder, bool save);
    // The box's text, or nothing after telling that it is empty.
    QString target(QLineEdit* box);
    // False when the target exists and the user does not want it replaced.
    bool mayReplace(const QString& path, bool folder);
    void setRunning(bool running);
    // The workbook or the CSV folder of every table, into the chosen file or folder.
    using Exporter = void (*)(Connection&, const QString&, const TBackupProgress&);
    void startExport(Exporter exporter, QLineEdit* box, bool folder);
    void registerTexts();

    std::function<ConnectionParams()> m_server;
    std::function<ConnectionParams(const ConnectionParams&)> m_restoreServer;
    QuestionService& m_questions;
    BackupTask* m_task;
    QList<QLabel*> m_labels;
    QList<QPushButton*> m_browseButtons;
    QLineEdit* m_backupFile;
    QLineEdit* m_restoreFile;
    QLineEdit* m_database;
    QLineEdit* m_workbookFile;
    QLineEdit* m_csvFolder;
    QPushButton* m_backup;
    QPushButton* m_restore;
    QPushButton* m_workbook;
    QPushButton* m_csv;
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    QLabel* m_status;
};

} // namespace mendora
