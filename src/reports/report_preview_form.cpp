/*
 * Drives a report preview window. showReport starts a background ReportTask that reads orders in
 * batches, and each batch is both kept in m_orders and appended to a BandLayout. A zero-interval
 * timer then lays out up to PagesPerTurn pages per event-loop turn into the ReportPageView. When
 * reading finishes, the read is marked done and the layout finished, and print and PDF become
 * available once no task runs. Printing and PDF hand the request, totals and orders already read
 * to a second ReportTask, so the database is not read again.
 */
#include "reports/report_preview_form.h"

#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/text_registration.h"
#include "reports/band_layout.h"
#include "reports/report_bands.h"
#include "reports/report_messages.h"
#include "reports/report_task.h"
#include "reports/widgets/report_page_view.h"
#include "ui/accessibility.h"
#include "ui/question_service.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace mendora {

namespace {

// Looks the text up in the current Locales at call time, so the page label and PDF filter follow a
// language change.
QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// Pages laid out per turn of the event loop while the window stays responsive.
constexpr int PagesPerTurn = 20;

} // namespace

// Builds the toolbar over the page view and wires every signal. The reading handlers dereference
// m_layout, which showReport creates before it starts reading, so started and ordersRead always
// find a layout.
TReportPreviewForm::TReportPreviewForm(QuestionService& questions, QWidget* parent)
    : QWidget(parent, Qt::Window), m_questions(questions), m_view(new ReportPageView(this)),
      m_layOutTimer(new QTimer(this)), m_reading(new ReportTask(this)),
      m_writing(new ReportTask(this))
{
    using namespace report_messages;
    setObjectName(QStringLiteral("ReportPreviewForm"));
    setWindowTitle(PreviewTitle.toString());
    resize(900, 760);
    m_print = new QPushButton(PrintButton.toString(), this);
    m_print->setObjectName(QStringLiteral("PrintButton"));
    m_print->setShortcut(QKeySequence::Print);
    m_pdf = new QPushButton(SavePdfButton.toString(), this);
    m_pdf->setObjectName(QStringLiteral("SavePdfButton"));
    m_pdf->setShortcut(QKeySequence::Save);
    m_cancel = new QPushButton(CancelButton.toString(), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_close = new QPushButton(CloseButton.toString(), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("PageLabel"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ReportProgress"));
    m_progress->setMaximumWidth(180);
    m_progress->hide();
    SetAccessibleCaption(m_view, PreviewTitle, false);
    SetAccessibleCaption(m_progress, PreviewTitle, false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_print);
    bar->addWidget(m_pdf);
    bar->addSpacing(12);
    bar->addWidget(m_page);
    bar->addStretch(1);
    bar->addWidget(m_progress);
    bar->addWidget(m_cancel);
    bar->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    // An interval of 0 fires on each event-loop turn after pending events, so layout runs in
    // slices between repaints and input.
    m_layOutTimer->setInterval(0);
    connect(m_layOutTimer, &QTimer::timeout, this, &TReportPreviewForm::layOutMore);
    connect(m_print, &QPushButton::clicked, this, &TReportPreviewForm::print);
    connect(m_pdf, &QPushButton::clicked, this, &TReportPreviewForm::savePdf);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Cancel only sets the tasks' flags; each task stops at its next progress check and still
    // emits finished with cancelled set, which clears the busy state.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_reading->cancel();
        m_writing->cancel();
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // ZoomIn multiplies by 1.25 and ZoomOut by 0.8, so one of each returns to the same zoom (1.0 →
    // 1.25 → 1.0); setZoom clamps the product.
    for (const auto& [key, zoom] :
         {std::pair{QKeySequence::ZoomIn, 1.25}, std::pair{QKeySequence::ZoomOut, 0.8}}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, zoom] { m_view->setZoom(m_view->zoom() * zoom); });
    }
    connect(m_view, &ReportPageView::currentPageChanged, this,
            &TReportPreviewForm::updatePageLabel);

    // Totals read from the database replace the provisional ones set by showReport, for the layout
    // and for later print and PDF.
    connect(m_reading, &ReportTask::started, this, [this](int, const ReportTotals& totals) {
        m_totals = totals;
        m_layout->setTotals(totals);
    });
    // Restarting the timer resumes layout if it had stopped for lack of rows.
    connect(m_reading, &ReportTask::ordersRead, this, [this](const QList<ReportOrder>& orders) {
        m_orders += orders;
        m_layout->append(orders);
        m_layOutTimer->start();
    });
    connect(m_reading, &ReportTask::progressed, m_progress, &QProgressBar::setValue);
    // Reading counts as done whether it succeeded, was cancelled or failed; the layout is
    // finished, and the timer lays out whatever rows arrived.
    connect(m_reading, &ReportTask::finished, this,
            [this](bool ok, bool cancelled, const QString& message) {
                m_readDone = true;
                m_layout->finish();
                m_layOutTimer->start();
                // Comes after m_readDone is set, so print and PDF are enabled here even if pages
                // are still being laid out.
                setBusy(false);
                if (!ok && !cancelled)
                    m_questions.ask(message, MessageKind::Error, OkButton);
            });
    connect(m_writing, &ReportTask::progressed, m_progress, &QProgressBar::setValue);
    // Errors other than a cancel are shown to the user; written is emitted in every case, with ok
    // false on cancel or failure.
    connect(m_writing, &ReportTask::finished, this,
            [this](bool ok, bool cancelled, const QString& message) {
                setBusy(false);
                if (!ok && !cancelled)
                    m_questions.ask(message, MessageKind::Error, OkButton);
                Q_EMIT written(ok, message);
            });
    registerTexts();
    // With no layout yet, print and PDF start disabled and the cancel button and progress bar
    // hidden.
    setBusy(false);
}

// Stops and joins both threads in the body, before the members are destroyed; the tasks, as child
// objects, would otherwise go only in the QWidget base destructor afterwards.
TReportPreviewForm::~TReportPreviewForm()
{
    m_reading->cancel();
    m_writing->cancel();
    m_reading->wait();
    m_writing->wait();
}

// The page label is formatted here rather than registered, so it is rebuilt on each language
// change.
void TReportPreviewForm::registerTexts()
{
    TextRegistration(Locales())
        .windowTitle(this)
        .buttons({m_print, m_pdf, m_cancel, m_close})
        .onLanguageChange(this, [this] { updatePageLabel(); });
    RegisterReportMessages(Locales());
}

bool TReportPreviewForm::isReading() const
{
    return m_reading->isRunning();
}

// ReportTask drops its thread just before emitting finished, so this is already false inside
// finished handlers.
bool TReportPreviewForm::isBusy() const
{
    return m_reading->isRunning() || m_writing->isRunning();
}

void TReportPreviewForm::showReport(const ReportRequest& request)
{
    // A report still being read is dropped.
    m_reading->cancel();
    m_reading->wait();
    m_layOutTimer->stop();
    m_request = request;
    // Provisional totals carry only the amount to pay from the request until the started signal
    // brings the rest.
    m_totals = ReportTotals{request.totalToPay, {}, {}};
    m_orders.clear();
    m_readDone = false;
    // Detaching the view before make_unique replaces m_layout keeps the view from holding a
    // pointer to the deleted layout.
    m_view->showLayout(nullptr);
    m_layout = std::make_unique<BandLayout>(DescribeReport(request.kind, request.history),
                                            request.printed, m_totals);
    m_view->showLayout(m_layout.get());
    setWindowTitle(ReportTitle(request.kind));
    // The previous reading thread was joined above, so this start is not refused as busy.
    m_reading->startReading(request);
    setBusy(true);
    updatePageLabel();
}

// Lays out up to PagesPerTurn more pages, and refreshes the view and label only when the page
// count grew.
void TReportPreviewForm::layOutMore()
{
    if (!m_layout)
        return;
    const int before = m_layout->pageCount();
    m_layout->layOut(PagesPerTurn);
    if (m_layout->pageCount() != before) {
        m_view->pagesChanged();
        updatePageLabel();
    }
    // The timer runs while pages can still be made from the rows at hand.
    const bool more = !m_layout->isComplete() && m_layout->pageCount() != before;
    if (!more)
        m_layOutTimer->stop();
    // Re-evaluates the buttons and emits completed on every call made once the layout is complete.
    if (m_layout->isComplete()) {
        setBusy(isBusy());
        Q_EMIT completed();
    }
}

void TReportPreviewForm::updatePageLabel()
{
    const int count = m_layout ? m_layout->pageCount() : 0;
    // Shows the page from 1, clamped to the count; e.g. 3 pages with the view at index 0 gives "1"
    // of "3", and no layout gives 0 of 0.
    const int page = count ? std::min(count, m_view->currentPage() + 1) : 0;
    m_page->setText(FormatMessage(translated(report_messages::PageOf),
                                  {QString::number(page), QString::number(count)}));
}

void TReportPreviewForm::setBusy(bool busy)
{
    // Print and PDF need a layout and a finished read as well as not busy; e.g. setBusy(false)
    // before any report keeps them disabled.
    const bool ready = !busy && m_layout && m_readDone;
    m_print->setEnabled(ready);
    m_pdf->setEnabled(ready);
    m_cancel->setVisible(busy);
    m_progress->setVisible(busy);
    if (busy)
        m_progress->setValue(0);
}

void TReportPreviewForm::savePdf()
{
    // Re-checks the enabled-button rule, since this slot is also reachable while the button is
    // disabled.
    if (isBusy() || !m_readDone)
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Proposes the window title plus ".pdf" in the documents folder, or in the home folder when no
    // documents location is known.
    const QString proposed =
        QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(windowTitle() + ".pdf");
    // choosePdfFile, when set, replaces the file dialog; an empty result means the user declined.
    const QString file = choosePdfFile
                             ? choosePdfFile(proposed)
                             : QFileDialog::getSaveFileName(this, m_pdf->text(), proposed,
                                                            translated(report_messages::PdfFilter) +
                                                                QStringLiteral(" (*.pdf)"));
    if (file.isEmpty())
        return;
    // The PDF is painted from the orders already read; the busy state is set only when the task
    // actually started.
    if (m_writing->startPdf(m_request, m_totals, m_orders, file))
        setBusy(true);
}

void TReportPreviewForm::print()
{
    if (isBusy() || !m_readDone)
        return;
    // Shared ownership lets the writing task keep the printer alive after this function and its
    // dialog are gone.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Set before the dialog, which shows them as its starting values and may still change them.
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setFullPage(true);
    printer->setDocName(windowTitle());
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (m_writing->startPrinting(m_request, m_totals, m_orders, printer))
        setBusy(true);
}

// Closing stops reading and layout only; a running print or PDF write carries on.
void TReportPreviewForm::closeEvent(QCloseEvent* event)
{
    m_reading->cancel();
    m_layOutTimer->stop();
    QWidget::closeEvent(event);
}

} // namespace mendora
