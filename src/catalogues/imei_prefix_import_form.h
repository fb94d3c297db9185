#pragma once

#include "catalogues/imei_prefix_import.h"
#include "data/connection_params.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace mendora {

class BackgroundTask;
class QuestionService;

// The administrators' window that loads a list of IMEI prefixes into the device catalogue:
// the file chosen, what a prefix file looks like, a progress bar with a cancel, and what the
// import did (prefixes, manufacturers and models added, prefixes already known, lines
// refused by number). The import runs on a connection of its own, in one transaction: a
// cancel or a failure writes nothing.
class TImeiPrefixImportForm : public QWidget
{
    Q_OBJECT

public:
    // `server` gives the desk's connection when an import starts.
    TImeiPrefixImportForm(std::function<ConnectionParams()> server, QuestionService& questions,
                          QWidget* parent = nullptr);
    ~TImeiPrefixImportForm() override;

    // Asks for the file; by default the system's file dialog.
    std::function<QString()> chooseFile;

    QLineEdit* fileEdit() const { return m_file; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* resultLabel() const { return m_result; }
    bool isRunning() const;

    void browse();
    // Starts the import of the file in the box; false (after saying why) when it cannot.
    bool startImport();
    void cancelImport();

Q_SIGNALS:
    // The import has ended, written or not.
    void importEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setRunning(bool running);
    void showResult(const ImeiPrefixImportResult& result);
    QString translated(QStringView text) const;

    std::function<ConnectionParams()> m_server;
    QuestionService& m_questions;
    BackgroundTask* m_task;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QPushButton* m_import;
    QPushButton* m_cancel;
    QPushButton* m_close;
    QProgressBar* m_progress;
    QLabel* m_result;
    QTimer* m_poll;
    // Shared with the running import's thread.
    struct Shared
    {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
        std::atomic<bool> cancel{false};
    };
    std::shared_ptr<Shared> m_shared;
    ImeiPrefixImportResult m_lastResult;
};

} // namespace mendora
