/*
 * Shows a BandLayout's pages stacked vertically in a scroll area. The inner Pages widget is sized
 * to hold every page with Gap pixels around each. It paints only the pages that meet the exposed
 * rectangle, scaling layout units by zoom times screen DPI over BandLayout::Dpi. The view does not
 * own the layout, and callers must call pagesChanged when the page count changes so the canvas
 * size follows. The current page is derived from the vertical scroll position and reported on
 * every scroll.
 */
#include "reports/widgets/report_page_view.h"

#include "reports/band_layout.h"
#include "ui/accessibility.h"

#include <algorithm>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

namespace mendora {

namespace {
constexpr int Gap = 12;
} // namespace

// The canvas inside the scroll area.
class ReportPageView::Pages : public QWidget
{
public:
    explicit Pages(ReportPageView& view) : QWidget(&view), m_view(view) {}

    // A page's size on the screen.
    QSize pageSize() const
    {
        // For example, zoom 1 on a screen whose DPI equals BandLayout::Dpi draws one pixel per
        // layout unit.
        const double scale = m_view.m_zoom * logicalDpiX() / BandLayout::Dpi;
        const QSizeF size = m_view.m_layout ? m_view.m_layout->pageSize() : QSizeF();
        return (size * scale).toSize();
    }
    // For example, with 1000-pixel pages, page 2 starts at 12 + 2·1012 = 2036.
    int pageTop(int page) const { return Gap + page * (pageSize().height() + Gap); }

    void resizeToPages()
    {
        const int count = m_view.m_layout ? m_view.m_layout->pageCount() : 0;
        const QSize page = pageSize();
        // Adds a Gap on each side of the width, and keeps at least one page slot of height even
        // with no pages.
        resize(page.width() + 2 * Gap, std::max(1, count) * (page.height() + Gap) + Gap);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        if (!m_view.m_layout)
            return;
        const QSize page = pageSize();
        const double scale = m_view.m_zoom * logicalDpiX() / BandLayout::Dpi;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < m_view.m_layout->pageCount(); ++i) {
            const QRect place(Gap, pageTop(i), page.width(), page.height());
            if (!place.intersects(event->rect()))
                continue;
            p.fillRect(place, Qt::white);
            p.save();
            p.translate(place.topLeft());
            // Painting in layout units after the translate and scale lets paintPage ignore zoom
            // and position.
            p.scale(scale, scale);
            m_view.m_layout->paintPage(p, i);
            p.restore();
        }
    }

private:
    ReportPageView& m_view;
};

ReportPageView::ReportPageView(QWidget* parent) : QScrollArea(parent), m_pages(new Pages(*this))
{
    setObjectName(QStringLiteral("ReportPages"));
    setWidget(m_pages);
    setAlignment(Qt::AlignHCenter);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    SetAccessibleRole(this, QAccessible::Document);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { Q_EMIT currentPageChanged(currentPage()); });
}

void ReportPageView::showLayout(const BandLayout* layout)
{
    // The pointer is not owned; a new layout also scrolls back to the top.
    m_layout = layout;
    pagesChanged();
    verticalScrollBar()->setValue(0);
}

void ReportPageView::pagesChanged()
{
    m_pages->resizeToPages();
}

int ReportPageView::currentPage() const
{
    const int step = m_pages->pageSize().height() + Gap;
    if (step <= 0)
        return 0;
    // Rounds to the nearest page slot; e.g. with a step of 1012, scroll 505 gives page 0 and 506
    // gives page 1.
    return std::max(0, (verticalScrollBar()->value() + step / 2) / step);
}

void ReportPageView::showPage(int page)
{
    // Puts the page's top gap at the top of the view; page 0 scrolls to 0.
    verticalScrollBar()->setValue(m_pages->pageTop(page) - Gap);
}

void ReportPageView::setZoom(double zoom)
{
    // The page is taken before resizing, so the same page stays in view at the new zoom, which is
    // clamped to 0.25–4.
    const int page = currentPage();
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    pagesChanged();
    showPage(page);
}

void ReportPageView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Home) {
            showPage(0);
            return;
        }
        // Ctrl+End needs a layout; with no pages it goes to page 0.
        if (event->key() == Qt::Key_End && m_layout) {
            showPage(std::max(0, m_layout->pageCount() - 1));
            return;
        }
    }
    QScrollArea::keyPressEvent(event);
}

} // namespace mendora
