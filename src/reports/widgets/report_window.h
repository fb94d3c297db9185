#pragma once

#include "reports/report_commands.h"

#include <functional>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QProgressBar;
class QWidget;

namespace mendora {

class QuestionService;
class ReportTask;
class WindowOpener;

// The report commands' windows on the main window: the preview through the window opener,
// the save dialogs, and the background export with the order list's progress bar and its
// cancel button; a finished workbook opens in the desktop's spreadsheet program.
class MainReportWindow : public QObject, public ReportWindow
{
    Q_OBJECT

public:
    static constexpr QStringView PreviewName = u"ReportPreviewForm";

    MainReportWindow(QWidget* mainWindow, WindowOpener& windows, QuestionService& questions,
                     QProgressBar* progress, QAbstractButton* cancel);
    ~MainReportWindow() override;

    void showPreview(const ReportRequest& request) override;
    std::optional<QString> chooseFile(ReportFormat format, const QString& proposed) override;
    void exportReport(const ReportRequest& request, ReportFormat format, const QString& file,
                      bool open) override;

    // A save dialog and the desktop's program unless set (tests).
    std::function<QString(ReportFormat, const QString& proposed)> saveDialog;
    std::function<void(const QString& file)> openFile;

    ReportTask* task() const { return m_task; }

Q_SIGNALS:
    void exported(bool ok, const QString& file);

private:
    QWidget* m_mainWindow;
    WindowOpener& m_windows;
    QuestionService& m_questions;
    QPointer<QProgressBar> m_progress;
    QPointer<QAbstractButton> m_cancel;
    ReportTask* m_task;
    QString m_file;
    bool m_open = false;
};

} // namespace mendora
