#pragma once

#include "reports/report_data.h"

#include <functional>
#include <memory>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace mendora {

class BandLayout;
class QuestionService;
class ReportPageView;
class ReportTask;

// The print preview of a report: its pages as they are laid out (the first one shows while
// the rest is still read), with "Друк…", "Зберегти PDF…" and the page number. The report is
// read on a connection of its own; printing and the PDF run in the background.
class TReportPreviewForm : public QWidget
{
    Q_OBJECT

public:
    explicit TReportPreviewForm(QuestionService& questions, QWidget* parent = nullptr);
    ~TReportPreviewForm() override;

    // Shows a new report (the one shown before is dropped).
    void showReport(const ReportRequest& request);

    // The PDF file to write, offered `proposed`; empty when the user cancels. A file dialog
    // unless set (tests).
    std::function<QString(const QString& proposed)> choosePdfFile;

    BandLayout* layout() const { return m_layout.get(); }
    ReportPageView* pages() const { return m_view; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* pdfButton() const { return m_pdf; }
    QLabel* pageLabel() const { return m_page; }
    bool isReading() const;
    bool isBusy() const;

Q_SIGNALS:
    // The whole report is laid out.
    void completed();
    // A PDF was written or printing ended.
    void written(bool ok, const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void layOutMore();
    void updatePageLabel();
    void savePdf();
    void print();
    void setBusy(bool busy);
    void registerTexts();

    QuestionService& m_questions;
    ReportPageView* m_view;
    QPushButton* m_print;
    QPushButton* m_pdf;
    QPushButton* m_cancel;
    QPushButton* m_close;
    QLabel* m_page;
    QProgressBar* m_progress;
    QTimer* m_layOutTimer;
    ReportTask* m_reading;
    ReportTask* m_writing;
    ReportRequest m_request;
    ReportTotals m_totals;
    QList<ReportOrder> m_orders;
    std::unique_ptr<BandLayout> m_layout;
    bool m_readDone = false;
};

} // namespace mendora
