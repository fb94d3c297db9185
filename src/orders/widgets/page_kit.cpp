/*
 * Helper functions for the pages: palette colouring, a preset read-only table view, proportional
 * column widths, captions and image-tab strips. MakeCustomTabs creates the tabs and then calls
 * FitTabs, which places them by object name. The zero-padded names it assigns therefore fix the
 * tab order.
 */
#include "orders/widgets/page_kit.h"

#include "ui/custom_tab_control.h"
#include "ui/image_tab.h"
#include "ui/skin_artwork.h"
#include "ui/skin_palette.h"

#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace mendora::page_kit {

namespace {
const QColor GridLineColour{0xD4, 0xDE, 0xF4};
}

void Fill(QWidget* widget, const QColor& colour)
{
    // Without auto-fill, the palette's Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QTableView* MakeGrid(QWidget* parent, bool titles)
{
    auto* grid = new QTableView(parent);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The vertical header is hidden, but its default section size still sets each row's height to
    // 22.
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setVisible(titles);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setAlternatingRowColors(true);
    grid->setShowGrid(true);
    grid->setFont(skin::MessageFont());
    // %1 and %2 are filled in with GridLineColour and skin::CurrentRow.
    grid->setStyleSheet(
        QStringLiteral("QTableView { background: #FFFFFF; alternate-background-color: #F1F5FD;"
                       " gridline-color: %1; border: 1px solid #062056;"
                       " selection-background-color: %2; selection-color: #FFFFFF; }"
                       "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0,"
                       " y2:1, stop:0 #1A4CB8, stop:1 #0B2E7E); color: #FFFFFF; border: none;"
                       " border-right: 1px solid #195BF5; padding: 3px 4px; font-weight: bold; }")
            .arg(GridLineColour.name(), skin::CurrentRow.name()));
    return grid;
}

void ShareOutColumnWidths(QTableView* grid, const QList<int>& designed)
{
    int total = 0;
    for (const int width : designed)
        total += width;
    const int available = grid->viewport()->width();
    // Nothing changes when the designed widths sum to zero or less, or when there are more widths
    // than columns. Fewer widths leave the remaining columns as they are.
    if (total <= 0 || designed.size() > grid->horizontalHeader()->count())
        return;
    // Widths only grow: a viewport narrower than the total keeps the designed widths. For example,
    // designed widths 100 and 200 in a 600-wide viewport scale by 2 to 200 and 400. int()
    // truncates any fractions.
    const double scale = available > total ? double(available) / total : 1.0;
    for (int c = 0; c < designed.size(); ++c)
        grid->setColumnWidth(c, int(designed[c] * scale));
}

QLabel* MakeCaption(QWidget* parent, QStringView text, const QColor& colour, bool bold)
{
    auto* label = new QLabel(text.toString(), parent);
    QFont font = skin::CaptionFont();
    font.setBold(bold);
    label->setFont(font);
    SetTextColour(label, colour);
    // Sizes the label to its text right away.
    label->adjustSize();
    return label;
}

void FitTabs(QWidget* panel)
{
    // Only direct children are fitted; deeper tabs are left alone.
    QList<TImageTab*> tabs = panel->findChildren<TImageTab*>(Qt::FindDirectChildrenOnly);
    std::sort(tabs.begin(), tabs.end(),
              [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    int x = 0;
    for (TImageTab* tab : tabs) {
        // Each tab is its hint width plus 8, with a one-pixel gap. Hints of 60 and 40 give tabs at
        // x 0 (68 wide) and 69 (48 wide), and a panel 118 wide.
        tab->setGeometry(x, 0, tab->sizeHint().width() + 8, TabHeight);
        x += tab->width() + 1;
    }
    panel->resize(x, TabHeight);
}

TCustomTabControl* MakeCustomTabs(QWidget* parent, const QString& name,
                                  std::initializer_list<QStringView> captions, QPoint at)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    int index = 0;
    for (const QStringView caption : captions) {
        auto* tab = new TImageTab(caption.toString(), panel);
        tab->setObjectName(
            QStringLiteral("%1Tab%2").arg(name).arg(index++, 2, 10, QLatin1Char('0')));
        tab->setCaptionColor(skin::InactiveCustomTabText);
    }
    panel->move(at);
    FitTabs(panel);
    // The control is built only after the tabs exist and have been placed on the panel.
    return new TCustomTabControl(panel, &skin::ActiveTabImages(), &skin::InactiveTabImages());
}

} // namespace mendora::page_kit
