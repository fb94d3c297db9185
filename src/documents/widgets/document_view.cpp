/*
 * Shows program-written HTML in the web engine with nothing else reachable. DocumentPage switches
 * off scripts, plugins, remote access, page icons and drop navigation, installs a
 * TemplatesFolderOnly interceptor, and refuses link, history and form navigations. showDocument
 * sets the interceptor's folder before loading, so pictures relative to the templates folder load
 * and any other request is blocked.
 */
#include "documents/widgets/document_view.h"

#include <QDir>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

namespace mendora {

void TemplatesFolderOnly::setFolder(const QString& folder)
{
    // Absolute and cleaned, so the prefix test compares paths in the same form.
    m_folder = QDir::cleanPath(QDir(folder).absolutePath());
}

bool TemplatesFolderOnly::allows(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"data" || scheme == u"about")
        return true;
    // Until a folder is set, every file request is blocked.
    if (scheme != u"file" || m_folder.isEmpty())
        return false;
    const QString path = QDir::cleanPath(url.toLocalFile());
    return path.startsWith(m_folder + u'/');
}

void TemplatesFolderOnly::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!allows(info.requestUrl()))
        info.block(true);
}

DocumentPage::DocumentPage(QObject* parent)
    : QWebEnginePage(parent), m_guard(new TemplatesFolderOnly(this))
{
    setUrlRequestInterceptor(m_guard);
    QWebEngineSettings* page = settings();
    page->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    page->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    page->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    page->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    setHtml(QString(), QUrl(QStringLiteral("about:blank")));
}

void DocumentPage::showDocument(const QString& html, const QString& templatesFolder)
{
    m_guard->setFolder(templatesFolder);
    // The trailing slash makes the base a directory, so "logo.png" resolves inside the templates
    // folder.
    setHtml(html, QUrl::fromLocalFile(QDir(templatesFolder).absolutePath() + u'/'));
}

bool DocumentPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool)
{
    // Only the document the program writes into the page; links and going back do nothing.
    if (type == NavigationTypeLinkClicked || type == NavigationTypeBackForward ||
        type == NavigationTypeFormSubmitted)
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"data" || scheme == u"about";
}

DocumentView::DocumentView(QWidget* parent) : QWebEngineView(parent), m_page(new DocumentPage(this))
{
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
}

} // namespace mendora
