#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace mendora {

// Lets a document load its pictures from the templates folder and nothing else: no web
// address, no other file.
class TemplatesFolderOnly : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void setFolder(const QString& folder);
    bool allows(const QUrl& url) const;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QString m_folder;
};

// A page that shows a filled document as it is: it runs no script, follows no link, keeps no
// history to go back to, and loads only from the templates folder.
class DocumentPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit DocumentPage(QObject* parent = nullptr);

    // Shows a document whose pictures are in `templatesFolder`.
    void showDocument(const QString& html, const QString& templatesFolder);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    TemplatesFolderOnly* m_guard;
};

// The view of a document window or of the templates editor, on a DocumentPage.
class DocumentView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit DocumentView(QWidget* parent = nullptr);
    DocumentPage* documentPage() const { return m_page; }

private:
    DocumentPage* m_page;
};

} // namespace mendora
