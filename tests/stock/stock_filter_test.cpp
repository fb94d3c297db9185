// The stock list's chips and tabs over the real stock list.

#include "stock/stock_filter.h"
#include "stock_test_support.h"

using namespace mendora;
using namespace mendora::test;

namespace {

// Returns the list's names in its current row order, so the expected lists below also fix the sort
// order.
QStringList shownNames(Dataset& list)
{
    QStringList names;
    // Looked up once rather than per row.
    const int name = list.fieldIndex(QStringLiteral("name"));
    for (int row = 0; row < list.recordCount(); ++row)
        names << list.textAt(row, name);
    return names;
}

} // namespace

TEST_F(StockTest, ChipsAndTabsFilterTheStockList)
{
    // Counts 3, 0, empty, -1, 2 and 1 cover each case the tabs tell apart; the last name holds a
    // percent sign and a quote to test escaping.
    addLine("Дисплей Nokia 3310", "3");
    addLine("Дисплей Samsung A50", "0");
    addLine("Шлейф Nokia 3310", "");
    addLine("Корпус Nokia 3310", "-1");
    addLine("Дисплей Nokia 6300", "2");
    addLine("Кнопка 50% O'Neil", "1");
    Dataset& list = *desk.stock.stockList();

    using C = StockFilter;
    // Each case sets all three chips and a tab; an empty chip string sets no condition.
    const struct
    {
        const char* name;
        QString category, brand, model;
        StockTab tab;
        QStringList expected;
    } cases[] = {
        {"everything",
         {},
         {},
         {},
         StockTab::All,
         {"Дисплей Nokia 3310", "Дисплей Nokia 6300", "Дисплей Samsung A50", "Кнопка 50% O'Neil",
          "Корпус Nokia 3310", "Шлейф Nokia 3310"}},
        {"category and in stock",
         "Дисплей",
         {},
         {},
         StockTab::InStock,
         {"Дисплей Nokia 3310", "Дисплей Nokia 6300"}},
        {"a model sets brand and model",
         {},
         "Nokia",
         "3310",
         StockTab::All,
         {"Дисплей Nokia 3310", "Корпус Nokia 3310", "Шлейф Nokia 3310"}},
        {"case does not matter",
         "дисплей",
         "NOKIA",
         {},
         StockTab::All,
         {"Дисплей Nokia 3310", "Дисплей Nokia 6300"}},
        // 0 is absent; empty and negative counts are listed only under "Всі".
        {"absent", {}, {}, {}, StockTab::Absent, {"Дисплей Samsung A50"}},
        {"in stock",
         {},
         {},
         {},
         StockTab::InStock,
         {"Дисплей Nokia 3310", "Дисплей Nokia 6300", "Кнопка 50% O'Neil"}},
        {"a quote in a chip", "O'Neil", {}, {}, StockTab::All, {"Кнопка 50% O'Neil"}},
        // Typed wildcards match only themselves.
        {"a typed percent", "0%", {}, {}, StockTab::All, {"Кнопка 50% O'Neil"}},
        {"a typed underscore", "Nokia_3310", {}, {}, StockTab::All, {}},
        {"a typed backslash", "\\", {}, {}, StockTab::All, {}},
        {"nothing matches", "Акумулятор", {}, {}, StockTab::InStock, {}},
    };
    for (const auto& c : cases) {
        // A fresh filter per case, so no chip or tab carries over from the case before.
        StockFilter filter;
        filter.setChip(C::CategoryChip, c.category);
        filter.setChip(C::BrandChip, c.brand);
        filter.setChip(C::ModelChip, c.model);
        filter.setTab(c.tab);
        // The filter text is applied to the real list, so its quoting and escaping must be valid
        // SQL for names such as O'Neil.
        list.setFilter(filter.filterText());
        EXPECT_EQ(shownNames(list), c.expected) << c.name;
    }

    // Clearing the chips keeps the tab; the list is re-read with its filter.
    StockFilter filter;
    filter.setChip(C::CategoryChip, "Дисплей");
    filter.setTab(StockTab::Absent);
    // Only the chips are cleared; the Absent tab stays, leaving the single count condition checked
    // next.
    filter.clearChips();
    EXPECT_FALSE(filter.isChipShown(C::CategoryChip));
    EXPECT_EQ(filter.filterText(), "( count = 0 )");
    list.setFilter(filter.filterText());
    // Added after the filter was set; it appears only because refresh reads the list again under
    // that filter.
    addLine("Акумулятор", "0");
    list.refresh();
    EXPECT_EQ(shownNames(list), (QStringList{"Акумулятор", "Дисплей Samsung A50"}));
}

// A negative count counts as in stock here; only zero and empty do not.
TEST(StockLineState, InStockWhenTheCountIsNeitherEmptyNorZero)
{
    EXPECT_TRUE(IsInStockCount("3"));
    EXPECT_TRUE(IsInStockCount("-1"));
    EXPECT_FALSE(IsInStockCount("0"));
    EXPECT_FALSE(IsInStockCount(""));
}
