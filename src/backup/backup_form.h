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
// CSV files. The work runs in the background with a progress bar and can be cancelled.
class TBackupForm : public QWidget
{
    Q_OBJECT

public:
    // `server` gives the desk's current connection (its database is the one backed up and
    // exported) when the work starts.
    TBackupForm(std::function<ConnectionParams()> server, QuestionService& questions,
                QWidget* parent = nullptr);
    ~TBackupForm() override;

    QLineEdit* fileEdit() const { return m_file; }
    QLineEdit* databaseEdit() const { return m_database; }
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

private:
    void browse();
    bool haveFile();
    void setRunning(bool running);
    // The workbook or the CSV folder of every table, into the chosen file or folder.
    using Exporter = void (*)(Connection&, const QString&, const TBackupProgress&);
    void startExport(Exporter exporter);
    void registerTexts();

    std::function<ConnectionParams()> m_server;
    QuestionService& m_questions;
    BackupTask* m_task;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QLineEdit* m_database;
    QPushButton* m_backup;
    QPushButton* m_restore;
    QPushButton* m_workbook;
    QPushButton* m_csv;
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    QLabel* m_status;
    QLabel* m_fileLabel;
    QLabel* m_databaseLabel;
};

} // namespace mendora
