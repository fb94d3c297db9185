#pragma once

#include <array>
#include <QString>

namespace mendora {

// The tabs of the stock list.
enum class StockTab
{
    All = 0,
    Absent = 1,  // count = 0
    InStock = 2, // count > 0
};

// The filter of the stock list: up to three name chips (category, brand, model), each
// shown with a text that the part name must contain, and the tab. A line whose count is
// empty matches neither "Відсутні" nor "В наявності", and a negative count neither, so both
// show only under "Всі". The filter lives as long as the program runs; only clearing it or
// closing a chip resets a chip, and switching the window's mode keeps it.
class StockFilter
{
public:
    enum Chip
    {
        CategoryChip = 0,
        BrandChip = 1,
        ModelChip = 2,
    };
    static constexpr int ChipCount = 3;

    // Shows the chip with `text`; an empty text hides it.
    void setChip(Chip chip, const QString& text);
    void hideChip(Chip chip) { m_chips[chip].clear(); }
    // Clears every chip and keeps the tab.
    void clearChips();
    bool isChipShown(Chip chip) const { return !m_chips[chip].isEmpty(); }
    const QString& chipText(Chip chip) const { return m_chips[chip]; }

    void setTab(StockTab tab) { m_tab = tab; }
    StockTab tab() const { return m_tab; }

    // The text for the stock list's local filter: each shown chip adds "( name like '%T%' )"
    // (the part name contains T, case-blind), the tab its count condition, all joined by
    // " And "; empty when nothing filters.
    QString filterText() const;

private:
    std::array<QString, ChipCount> m_chips;
    StockTab m_tab = StockTab::All;
};

// The state of a stock line as its icon shows it: in stock when the count is not empty and
// not 0 (a negative count, which only older desks leave, counts as in stock).
bool IsInStockCount(const QString& countText);

} // namespace mendora
