#pragma once

#include <QScrollArea>

namespace mendora {

class BandLayout;

// The pages of a report's layout one under another on a grey ground, at a zoom; only the
// pages in sight are painted. PgUp/PgDn and the arrows scroll.
class ReportPageView : public QScrollArea
{
    Q_OBJECT

public:
    explicit ReportPageView(QWidget* parent = nullptr);

    void showLayout(const BandLayout* layout);
    // The layout has more pages (or none, after a new report).
    void pagesChanged();
    // The page whose top is nearest the top of the view, from 0.
    int currentPage() const;
    void showPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

Q_SIGNALS:
    void currentPageChanged(int page);

protected:
    // Ctrl+Home and Ctrl+End go to the first and the last page.
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Pages;
    Pages* m_pages;
    const BandLayout* m_layout = nullptr;
    double m_zoom = 1.0;
};

} // namespace mendora
