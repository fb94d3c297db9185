#pragma once

#include "documents/document_data.h"

#include <memory>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMenu;
class QPrinter;
class QToolButton;

namespace mendora {

class Connection;
class DocumentView;
class QuestionService;
class TSkinButton;
class TWindowChrome;

// The window of an order's documents: the document filled from its template in a view, a
// selector of the four documents, print preview, printing on the default printer without a
// dialog, saving as PDF, and Ctrl+C for the selected text. It stays over the main window's
// button row and closes when another window becomes active.
class TDocumentForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize DesignedSize{700, 780};

    TDocumentForm(DocumentDatasets lists, Connection& connection, QuestionService& questions,
                  const QString& programFolder, QWidget* parent = nullptr);
    ~TDocumentForm() override;

    // What a row of the "Документи" menu does: places the window over `anchor` (the button
    // row), runs the receipt's check, prepares the document and shows the window.
    void OpenDocument(int number, const QWidget* anchor);
    void setAnchor(const QWidget* anchor) { m_anchor = anchor; }

    // The receipt's required-field question; yes for the other documents.
    bool CheckDocumentFields(int number);
    // Fills the document into the view. A missing template changes nothing (false).
    bool PrepareDocument(int number);

    void PrintPreview();
    // On the default printer, without a dialog; without one the user is told so.
    void Print();
    // Writes the shown document as PDF (A4); asks for the file when none is given.
    void SavePdf(const QString& path = {});

    int documentNumber() const { return m_number; }
    const QString& documentHtml() const { return m_html; }
    DocumentView* view();
    QToolButton* selectorButton() const { return m_selector; }
    QMenu* selectorMenu() const { return m_selectorMenu; }
    TSkinButton* button(int index) const { return m_buttons.value(index); }
    // The buttons in order.
    enum Button
    {
        PreviewButton,
        PrintButton,
        PdfButton,
        CloseButton
    };

Q_SIGNALS:
    // The view finished showing a prepared document.
    void documentShown(bool ok);
    // A PDF was written (or failed).
    void pdfWritten(const QString& path, bool ok);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeOver(const QWidget* anchor);
    void layOut();
    void showCaption();
    bool ownsActiveWindow() const;

    DocumentDatasets m_lists;
    Connection& m_connection;
    QuestionService& m_questions;
    QString m_programFolder;
    TWindowChrome* m_chrome;
    QWidget* m_bar;
    QToolButton* m_selector;
    QMenu* m_selectorMenu;
    QList<TSkinButton*> m_buttons;
    DocumentView* m_view = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<const QWidget> m_anchor;
    int m_number = 0;
    QString m_html;
};

} // namespace mendora
