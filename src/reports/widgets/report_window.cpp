/*
 * Serves the report commands on the main window. Previews open through the window opener, and file
 * names come from a save dialog or the saveDialog hook. Exports run on one ReportTask that this
 * object owns: exportReport records the file, shows the bar and button and starts the task, and
 * the task's signals later drive the bar, the final message or opening, and exported.
 */
#include "reports/widgets/report_window.h"

#include "locale/locales.h"
#include "locale/message_format.h"
#include "reports/report_messages.h"
#include "reports/report_preview_form.h"
#include "reports/report_task.h"
#include "ui/question_service.h"
#include "ui/window_opener.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileDialog>
#include <QProgressBar>
#include <QUrl>

namespace mendora {

namespace {

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// The save dialog's filter for the format, for example the translated workbook label followed by "
// (*.xlsx)"; a value outside the three cases gives an empty filter.
QString filterOf(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Xlsx:
        return translated(report_messages::WorkbookFilter) + QStringLiteral(" (*.xlsx)");
    case ReportFormat::Html:
        return translated(report_messages::HtmlFilter) + QStringLiteral(" (*.html)");
    case ReportFormat::Pdf:
        return translated(report_messages::PdfFilter) + QStringLiteral(" (*.pdf)");
    }
    return {};
}

} // namespace

MainReportWindow::MainReportWindow(QWidget* mainWindow, WindowOpener& windows,
                                   QuestionService& questions, QProgressBar* progress,
                                   QAbstractButton* cancel)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_windows(windows), m_questions(questions),
      m_progress(progress), m_cancel(cancel), m_task(new ReportTask(this))
{
    // Registers the preview form's factory under PreviewName so showPreview can open it by that
    // name; each form it creates gets the same question service.
    m_windows.add(PreviewName.toString(), 0,
                  [&questions] { return new TReportPreviewForm(questions); });
    // The cancel button stays hidden until an export starts, and a click cancels the running task.
    if (m_cancel) {
        m_cancel->hide();
        connect(m_cancel, &QAbstractButton::clicked, m_task, &ReportTask::cancel);
    }
    connect(m_task, &ReportTask::progressed, this, [this](int percent) {
        if (m_progress)
            m_progress->setValue(percent);
    });
    connect(m_task, &ReportTask::finished, this,
            [this](bool ok, bool cancelled, const QString& message) {
                if (m_progress)
                    m_progress->hide();
                if (m_cancel)
                    m_cancel->hide();
                // A successful export opens the file when asked, else reports where it was saved;
                // a cancelled one says nothing, and exported is emitted in every case.
                if (ok && m_open) {
                    if (openFile)
                        openFile(m_file);
                    else
                        QDesktopServices::openUrl(QUrl::fromLocalFile(m_file));
                } else if (ok) {
                    m_questions.ask(FormatMessage(translated(report_messages::Saved), {m_file}),
                                    MessageKind::Information, OkButton);
                } else if (!cancelled) {
                    m_questions.ask(message, MessageKind::Error, OkButton);
                }
                Q_EMIT exported(ok, m_file);
            });
}

MainReportWindow::~MainReportWindow()
{
    // The task is cancelled and waited for before the QObject base deletes it as a child, so its
    // background work has ended first.
    m_task->cancel();
    m_task->wait();
}

void MainReportWindow::showPreview(const ReportRequest& request)
{
    if (auto* preview = qobject_cast<TReportPreviewForm*>(m_windows.open(PreviewName.toString())))
        preview->showReport(request);
}

std::optional<QString> MainReportWindow::chooseFile(ReportFormat format, const QString& proposed)
{
    const QString file = saveDialog ? saveDialog(format, proposed)
                                    : QFileDialog::getSaveFileName(m_mainWindow, QString(),
                                                                   proposed, filterOf(format));
    // An empty name means the dialog was closed without choosing a file.
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void MainReportWindow::exportReport(const ReportRequest& request, ReportFormat format,
                                    const QString& file, bool open)
{
    // Only one export runs at a time, because m_file and m_open belong to it and the finished
    // handler reads them.
    if (m_task->isRunning()) {
        m_questions.ask(translated(report_messages::Busy), MessageKind::Information, OkButton);
        return;
    }
    m_file = file;
    m_open = open;
    if (m_progress) {
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        m_progress->show();
    }
    if (m_cancel)
        m_cancel->show();
    m_task->startWriting(request, format, file);
}

} // namespace mendora
