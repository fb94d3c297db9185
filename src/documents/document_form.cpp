/*
 * Hosts an order's documents in a tool window: a bar with a menu of the document kinds and four
 * skinned buttons, and a web view made on first use. Choosing a kind reads its template, makes the
 * lists ready, collects their rows and fills the HTML, which the view then shows. m_html holds the
 * last filled text and gates preview, printing and PDF saving. Printing and PDF writing finish
 * asynchronously, and m_printer stays set while a print runs.
 */
#include "documents/document_form.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "documents/company_file.h"
#include "documents/document_fill.h"
#include "documents/document_kinds.h"
#include "documents/document_messages.h"
#include "documents/placeholders.h"
#include "documents/template_file.h"
#include "documents/widgets/document_view.h"
#include "locale/message_format.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/question_service.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"
#include "ui/window_mover.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPrintPreviewDialog>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace mendora {

namespace {

// The bar sits below the title strip, and buttons are centred in it: (32 − 23) / 2 = 4 pixels from
// its top.
constexpr int BarHeight = 32;
constexpr int ButtonHeight = 23;

// Indexed by the Button enum, so this order must stay PreviewButton, PrintButton, PdfButton,
// CloseButton; the widths below follow the same order.
const QStringView ButtonCaptions[] = {u"Перегляд", u"Друк", u"Зберегти PDF…", u"Закрити"};
constexpr int ButtonWidths[] = {90, 70, 120, 80};

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

} // namespace

TDocumentForm::TDocumentForm(DocumentDatasets lists, Connection& connection,
                             QuestionService& questions, const QString& programFolder,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool), m_lists(lists), m_connection(connection), m_questions(questions),
      m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("DocumentForm"));
    setWindowTitle(QStringLiteral("Документи"));
    resize(DesignedSize);
    m_chrome = new TWindowChrome(this, {WindowMove::Manual, WindowSnap::Windows, false});

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("DocumentBar"));
    m_selector = new QToolButton(m_bar);
    m_selector->setObjectName(QStringLiteral("DocumentSelector"));
    m_selector->setPopupMode(QToolButton::InstantPopup);
    m_selector->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_selector->setAutoRaise(true);
    m_selector->setFont(skin::CaptionFont());
    QPalette palette = m_selector->palette();
    palette.setColor(QPalette::ButtonText, skin::TitleText);
    m_selector->setPalette(palette);
    m_selectorMenu = new QMenu(m_selector);
    m_selectorMenu->setObjectName(QStringLiteral("DocumentSelectorMenu"));
    for (const DocumentKind& kind : DocumentKinds()) {
        QAction* item = m_selectorMenu->addAction(kind.caption.toString());
        // The kind's number is captured by value, so each menu row prepares its own document; read
        // failures are reported through the question service instead of leaving the slot.
        connect(item, &QAction::triggered, this, [this, number = kind.number] {
            RunReported(m_questions, failures::Read, [&] { PrepareDocument(number); });
        });
    }
    m_selector->setMenu(m_selectorMenu);
    SetAccessibleCaption(m_selector, u"Вибрати документ");
    // Until a document is prepared the selector shows the first kind's caption without the
    // drop-down mark that showCaption adds.
    m_selector->setText(translated(DocumentKinds().first().caption));

    QList<QWidget*> places;
    for (int i = 0; i < int(std::size(ButtonCaptions)); ++i) {
        QWidget* place = SkinButtonPlaceholder(m_bar, ButtonCaptions[i].toString());
        place->setObjectName(QStringLiteral("DocumentButton%1").arg(i));
        place->resize(ButtonWidths[i], ButtonHeight);
        places << place;
    }
    // m_buttons receives the buttons in the order of the placeholders, which the Button indices
    // rely on.
    CreateSkinButtons(places, 0, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), m_buttons);
    for (TSkinButton* button : m_buttons)
        button->setAccessKeyFromCaption(true);
    m_buttons[PrintButton]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_buttons[PdfButton]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_buttons[PreviewButton], &TSkinButton::clicked, this, &TDocumentForm::PrintPreview);
    connect(m_buttons[PrintButton], &TSkinButton::clicked, this, &TDocumentForm::Print);
    connect(m_buttons[PdfButton], &TSkinButton::clicked, this, [this] { SavePdf(); });
    connect(m_buttons[CloseButton], &TSkinButton::clicked, this, &QWidget::close);

    // Ctrl+C copies the view's selected text; Escape closes as the close image does.
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this,
            [this] { view()->triggerPageAction(QWebEnginePage::Copy); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Registers the window's texts for retranslation; the selector's text is rebuilt by
    // showCaption on a language change, since it joins the translated caption with the drop-down
    // mark.
    TextRegistration texts;
    texts.windowTitle(this);
    for (TSkinButton* button : m_buttons)
        texts.skinnedButton(button);
    for (QAction* item : m_selectorMenu->actions())
        texts.menuItem(item);
    for (const QStringView text : DocumentMessages())
        texts.message(text);
    texts.onLanguageChange(this, [this] { showCaption(); });
    RegisterProgramWindow(this);
    layOut();
}

TDocumentForm::~TDocumentForm() = default;

DocumentView* TDocumentForm::view()
{
    // Made when first needed: the web engine starts only once a document is shown.
    if (!m_view) {
        m_view = new DocumentView(this);
        m_view->setObjectName(QStringLiteral("DocumentView"));
        SetAccessibleCaption(m_view, u"Документ", false);
        connect(m_view, &QWebEngineView::loadFinished, this, &TDocumentForm::documentShown);
        // Dropping the printer marks the end of a print: Print and the deactivation check both
        // test m_printer.
        connect(m_view, &QWebEngineView::printFinished, this, [this] { m_printer.reset(); });
        connect(m_view->page(), &QWebEnginePage::pdfPrintingFinished, this,
                [this](const QString& path, bool ok) {
                    // printToPdf returns at once, so a failure is only known here; the signal is
                    // emitted whether or not writing succeeded.
                    if (!ok)
                        m_questions.ask(FormatMessage(translated(document_messages::PdfFailed),
                                                      {QDir::toNativeSeparators(path)}),
                                        MessageKind::Error, OkButton);
                    Q_EMIT pdfWritten(path, ok);
                });
        layOut();
        m_view->show();
    }
    return m_view;
}

void TDocumentForm::OpenDocument(int number, const QWidget* anchor)
{
    RunReported(m_questions, failures::Read, [&] {
        // An explicit anchor wins; otherwise the one from setAnchor is used, which becomes null
        // once that widget is destroyed, and the window then stays where it is.
        placeOver(anchor ? anchor : m_anchor.data());
        // An unknown number or a declined receipt warning stops before anything is filled or
        // shown.
        if (!CheckDocumentFields(number))
            return;
        PrepareDocument(number);
        show();
        raise();
        activateWindow();
    });
}

bool TDocumentForm::CheckDocumentFields(int number)
{
    const DocumentKind* kind = FindDocumentKind(number);
    return kind && mendora::CheckDocumentFields(*kind, m_lists, m_questions);
}

bool TDocumentForm::PrepareDocument(int number)
{
    const DocumentKind* kind = FindDocumentKind(number);
    if (!kind)
        return false;
    // The template is read before any state changes, so a missing one leaves the previous
    // document, number and caption in place.
    const std::optional<QString> text = ReadTemplateText(TemplatePath(m_programFolder, *kind));
    if (!text)
        return false;
    m_number = number;
    showCaption();
    // Must come before CollectDocumentData, which reads the current rows that this step opens and
    // positions.
    PrepareDocumentLists(*kind, m_lists);
    DocumentContext context;
    context.company = ReadCompanyInformation(CompanyFilePath(m_programFolder));
    context.templatesFolder = TemplatesFolder(m_programFolder);
    m_html = FillDocument(*text, CollectDocumentData(m_lists, m_connection), context);
    view()->documentPage()->showDocument(m_html, context.templatesFolder);
    return true;
}

void TDocumentForm::PrintPreview()
{
    if (m_html.isEmpty())
        return;
    QPrinter printer;
    printer.setPageLayout(a4());
    QPrintPreviewDialog preview(&printer, this);
    // The view prints asynchronously, but the preview expects its pages painted when this slot
    // returns, so a local event loop waits for printFinished.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QEventLoop done;
        connect(view(), &QWebEngineView::printFinished, &done, &QEventLoop::quit);
        view()->print(target);
        done.exec();
    });
    preview.exec();
}

void TDocumentForm::Print()
{
    // A set m_printer means a print is still running, so another press is ignored until
    // printFinished clears it; the printer is a member because it must outlive this call.
    if (m_html.isEmpty() || m_printer)
        return;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        m_questions.ask(translated(document_messages::NoPrinter), MessageKind::Warning, OkButton);
        return;
    }
    m_printer = std::make_unique<QPrinter>(printer);
    m_printer->setPageLayout(a4());
    view()->print(m_printer.get());
}

void TDocumentForm::SavePdf(const QString& path)
{
    if (m_html.isEmpty())
        return;
    QString file = path;
    if (file.isEmpty()) {
        const DocumentKind* kind = FindDocumentKind(m_number);
        // Proposed in the home folder as the translated caption, a space, the order's docnum and
        // ".pdf"; for order 57 this is "<caption> 57.pdf".
        const QString proposed = QDir::home().filePath(
            translated(kind ? kind->caption : QStringView(u"Документ")) + u' ' +
            m_lists.orders->text(QStringLiteral("docnum")) + QStringLiteral(".pdf"));
        file = QFileDialog::getSaveFileName(this, translated(ButtonCaptions[PdfButton]), proposed,
                                            translated(document_messages::PdfFilter));
        if (file.isEmpty())
            return;
    }
    view()->page()->printToPdf(file, a4());
}

void TDocumentForm::placeOver(const QWidget* anchor)
{
    if (!anchor)
        return;
    // Its left edge one pixel right of the row's, its bottom on the row's top.
    const QPoint rowTopLeft = anchor->mapToGlobal(QPoint(0, 0));
    // frameGeometry includes the window frame, so the whole window ends on the row's top: a row at
    // global (100, 600) with a 400-pixel frame puts the window at (101, 200).
    move(rowTopLeft.x() + 1, rowTopLeft.y() - frameGeometry().height());
}

void TDocumentForm::showCaption()
{
    // m_number is 0 until a document is prepared, so the first kind's caption is shown then.
    const DocumentKind* kind = FindDocumentKind(m_number ? m_number : 1);
    m_selector->setText(translated(kind->caption) + QStringLiteral("  ▾"));
    m_selector->adjustSize();
}

void TDocumentForm::layOut()
{
    m_chrome->layout();
    m_bar->setGeometry(2, TitleStripHeight, width() - 4, BarHeight);
    m_selector->move(4, (BarHeight - m_selector->height()) / 2);
    // Buttons go from the right edge leftwards with 4-pixel gaps: with a 696-pixel bar and widths
    // 90, 70, 120, 80, close lands at x 612, PDF at 488, print at 414 and preview at 320.
    int right = m_bar->width() - 4;
    for (int i = int(m_buttons.size()) - 1; i >= 0; --i) {
        QWidget* place = m_buttons[i]->placeholder();
        right -= place->width();
        place->move(right, (BarHeight - ButtonHeight) / 2);
        right -= 4;
    }
    if (m_view)
        m_view->setGeometry(2, TitleStripHeight + BarHeight, width() - 4,
                            height() - TitleStripHeight - BarHeight - 2);
}

void TDocumentForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Walks up the parent chain from the active window, the modal widget and the popup; the preview
// dialog and the selector menu have this form as an ancestor, so they count as its own.
bool TDocumentForm::ownsActiveWindow() const
{
    for (const QWidget* window : {QApplication::activeWindow(), QApplication::activeModalWidget(),
                                  QApplication::activePopupWidget()}) {
        for (const QWidget* w = window; w; w = w->parentWidget())
            if (w == this)
                return true;
    }
    return false;
}

bool TDocumentForm::event(QEvent* event)
{
    // Clicking elsewhere closes the window; its own preview, menu and questions do not.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        // Checked on a later pass of the event loop, after the activation change has been handled,
        // and skipped while a print is running.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !ownsActiveWindow() && !m_printer)
                close();
        });
    }
    return QWidget::event(event);
}

} // namespace mendora
