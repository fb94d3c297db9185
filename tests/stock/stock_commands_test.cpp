// The stock dialog's modes as the user drives them: typed prices and counts, the questions
// and messages, and what ends up in the stock, the fitted parts and the cycle's money.

#include "data/order_states.h"
#include "stock/stock_messages.h"
#include "stock_test_support.h"

#include <functional>

using namespace mendora;
using namespace mendora::test;
namespace sm = stock_messages;
using Mode = StockCommands::Mode;
using Fields = StockCommands::Fields;

// Declared ahead because each EdgeCase's body takes a StockEdgeCaseTest&, while the fixture's own
// base WithParamInterface<EdgeCase> needs EdgeCase to be complete first.
class StockEdgeCaseTest;

namespace {

// Tells the expected-questions helper that an information box with this text and only an OK button
// will be shown, and that it is answered Ok; the message constants are views, so the text is
// copied into a QString.
void expectInformation(ExpectedQuestions& questions, QStringView text)
{
    questions.expect(text.toString(), MessageKind::Information, OkButton, MessageResult::Ok);
}

// One edge case of receiving, fitting, returning and writing off, on a database of its own.
struct EdgeCase
{
    // Becomes the test's name through the name generator at the end of the instantiation, so gtest
    // requires it to be unique and made only of letters, digits and underscores.
    const char* name;
    // The whole case: it drives the fixture through the public names the fixture re-exports and
    // makes its own checks.
    std::function<void(StockEdgeCaseTest&)> run;
};

} // namespace

// gtest builds a fresh instance for every EdgeCase value; the lambdas in the instantiation live
// outside the class and so can reach only the members named public here.
class StockEdgeCaseTest : public StockTest, public ::testing::WithParamInterface<EdgeCase>
{
public:
    // Gives the test body access to the fixture's members.
    using StockTest::addLine;
    using StockTest::addOrder;
    using StockTest::desk;
    using StockTest::lineCount;
    using StockTest::questions;
    using StockTest::selectLine;
    using StockTest::showCard;
    using StockTest::sql;
    using StockTest::stock;
    using StockTest::stockSnapshot;
    using StockTest::value;
};

// One body shared by every case; all setup and expectations are inside the lambda it runs.
TEST_P(StockEdgeCaseTest, Case)
{
    GetParam().run(*this);
}

// Failures are reported under the case's name rather than an index, such as
// Stock/StockEdgeCaseTest.Case/FittingTwoOfOneIsRefused.
INSTANTIATE_TEST_SUITE_P(
    Stock, StockEdgeCaseTest,
    ::testing::Values(
        EdgeCase{"TwoReceiptsOfOneNameMakeOneLineAtTheLastPrice",
                 [](StockEdgeCaseTest& t) {
                     // Receive's prepare joins the three parts with single spaces into the name
                     // and fills the defaults checked below: price "0,00" and count "1".
                     Fields fields;
                     t.stock.prepare(Mode::Receive, fields, {"Дисплей", "Nokia", "3310"});
                     EXPECT_EQ(fields.name, "Дисплей Nokia 3310");
                     EXPECT_EQ(fields.price, "0,00");
                     EXPECT_EQ(fields.count, "1");
                     // Typed with a comma as the decimal separator; the database hands the same
                     // money back with a point, as in "120.00" below.
                     fields.price = "100,00";
                     fields.count = "2";
                     expectInformation(t.questions, sm::Added);
                     EXPECT_TRUE(t.stock.run(Mode::Receive, fields));
                     // The price and count stay for the next receipt; the name is composed anew.
                     t.stock.prepare(Mode::Receive, fields, {"Дисплей", "", "Nokia 3310"});
                     EXPECT_EQ(fields.price, "100,00");
                     fields.price = "120,00";
                     fields.count = "3";
                     expectInformation(t.questions, sm::Added);
                     EXPECT_TRUE(t.stock.run(Mode::Receive, fields));
                     // One line holds 2 + 3 = 5 units, and its price is the last receipt's 120.00
                     // rather than the first 100.00 or an average.
                     EXPECT_EQ(t.value("SELECT CONCAT(COUNT(*), '|', MAX(count), '|', "
                                       "MAX(costrepair)) FROM storespareparts"),
                               "1|5|120.00");
                     EXPECT_EQ(t.value("SELECT COUNT(*) FROM sparepartsnames"), "1");
                 }},
        EdgeCase{"ANameDifferingInCaseAddsToTheLine",
                 [](StockEdgeCaseTest& t) {
                     // One unit of the existing line, to be matched by a name that differs only in
                     // case and surrounding spaces.
                     const qint64 line = t.addLine("Дисплей Nokia", "1");
                     expectInformation(t.questions, sm::Added);
                     // The typed name is trimmed and compared without regard to case, so the 2
                     // units join the line: 1 + 2 = 3.
                     EXPECT_TRUE(t.stock.run(Mode::Receive, {"  дисплей NOKIA ", "100,00", "2"}));
                     EXPECT_EQ(t.lineCount(line), "3");
                     EXPECT_EQ(t.value("SELECT COUNT(*) FROM sparepartsnames"), "1");
                 }},
        EdgeCase{"PercentAndUnderscoreInANameAreLetters",
                 [](StockEdgeCaseTest& t) {
                     // A LIKE pattern left unescaped would match these: "Дисплей_X" matches
                     // "ДисплейAX" through _, "100% Акумулятор" matches "1000 Акумулятор" through
                     // %, and "%" matches every name.
                     const qint64 line = t.addLine("ДисплейAX", "1");
                     t.addLine("1000 Акумулятор", "1");
                     for (const char* name : {"Дисплей_X", "100% Акумулятор", "%"}) {
                         expectInformation(t.questions, sm::Added);
                         EXPECT_TRUE(t.stock.run(Mode::Receive, {name, "1,00", "1"}));
                     }
                     // The AX line still holds 1, and 2 seeded lines + 3 received names = 5 lines
                     // and 5 names, so each receipt made a new line.
                     EXPECT_EQ(t.lineCount(line), "1");
                     EXPECT_EQ(t.value("SELECT COUNT(*) FROM storespareparts"), "5");
                     EXPECT_EQ(t.value("SELECT COUNT(*) FROM sparepartsnames"), "5");
                 }},
        EdgeCase{"AddingToALineKeepsItsNameAndTakesTheNewPrice",
                 [](StockEdgeCaseTest& t) {
                     // A line with an empty count and a price of 10.00.
                     const qint64 line = t.addLine("Шлейф", "", "10.00");
                     t.selectLine(line);
                     Fields fields;
                     // AddQuantity fills the name and the price from the selected line, with the
                     // price written back in the user's comma form.
                     t.stock.prepare(Mode::AddQuantity, fields);
                     EXPECT_EQ(fields.name, "Шлейф");
                     EXPECT_EQ(fields.price, "10,00");
                     // One decimal digit is accepted; the stored price becomes 12.50, replacing
                     // the line's 10.00.
                     fields.price = "12,5";
                     fields.count = "4";
                     expectInformation(t.questions, sm::Added);
                     EXPECT_TRUE(t.stock.run(Mode::AddQuantity, fields));
                     // An empty count counts as 0.
                     EXPECT_EQ(t.lineCount(line), "4");
                     EXPECT_EQ(t.value(QStringLiteral("SELECT costrepair FROM storespareparts "
                                                      "WHERE id = %1")
                                           .arg(line)),
                               "12.50");
                 }},
        EdgeCase{"FittingTwoOfOneIsRefused",
                 [](StockEdgeCaseTest& t) {
                     t.addOrder(1, order::InRepair);
                     // The card must be open so that Fit has a current cycle to put the part into.
                     t.showCard(1);
                     const qint64 line = t.addLine("Дисплей", "1");
                     t.selectLine(line);
                     // Taken before the attempt so the refusal can be shown to leave stock, parts
                     // and money untouched.
                     const QString before = t.stockSnapshot();
                     Fields fields;
                     t.stock.prepare(Mode::Fit, fields);
                     // Only 1 unit is on hand, so asking for 2 must be refused as a whole, not cut
                     // down to 1.
                     fields.count = "2";
                     t.questions.warning(sm::NotEnough.toString());
                     EXPECT_FALSE(t.stock.run(Mode::Fit, fields));
                     EXPECT_EQ(t.stockSnapshot(), before);
                 }},
        EdgeCase{"AWarrantyPartCostsNothing",
                 [](StockEdgeCaseTest& t) {
                     // A guarantee order whose works cost 50, so the cycle's repair cost shows
                     // whether the part was charged.
                     t.addOrder(1, order::InRepair, order::flag::Guarantee, "costworks = 50");
                     t.showCard(1);
                     const qint64 line = t.addLine("Дисплей", "3", "120.00");
                     t.selectLine(line);
                     // Only a guarantee order is asked this; Yes makes the fitted part free.
                     t.questions.yes(sm::WarrantyQuestion.toString());
                     // Name and price are left empty because Fit takes both from the selected
                     // line; only the count of 2 is typed.
                     EXPECT_TRUE(t.stock.run(Mode::Fit, {"", "", "2"}));
                     // The part row records 2 units at 0.00 each and 0.00 in all, though the
                     // line's price is 120.00.
                     EXPECT_EQ(t.value("SELECT CONCAT(count, '|', cost, '|', costtotal, '|', "
                                       "idjobber) FROM mobilespareparts"),
                               "2|0.00|0.00|1");
                     // The parts cost nothing, so the repair cost stays at the works' 50.00.
                     EXPECT_EQ(t.value("SELECT CONCAT(costspareparts, '|', costrepair) FROM "
                                       "mobilefaults"),
                               "0.00|50.00");
                     // 3 on hand - 2 fitted = 1.
                     EXPECT_EQ(t.lineCount(line), "1");
                     // Answered No, the same cycle is charged the stock price.
                     t.questions.no(sm::WarrantyQuestion.toString());
                     EXPECT_TRUE(t.stock.run(Mode::Fit, {"", "", "1"}));
                     // The second unit is charged 120.00, so parts become 0 + 120 = 120.00 and
                     // repair 50 + 120 = 170.00.
                     EXPECT_EQ(t.value("SELECT CONCAT(costspareparts, '|', costrepair) FROM "
                                       "mobilefaults"),
                               "120.00|170.00");
                 }},
        EdgeCase{"ReturningAWarrantyPartKeepsTheStockPrice",
                 [](StockEdgeCaseTest& t) {
                     t.addOrder(1, order::InRepair);
                     const qint64 line = t.addLine("Дисплей", "1", "150.00");
                     // A fitted-part row for 2 units at cost 0 in cycle 10, taking the name from
                     // the only stock line.
                     t.sql("INSERT INTO mobilespareparts (idmobilefaults, idjobber, "
                           "idsparepartname, count, cost, costtotal) SELECT 10, 3, "
                           "idsparepartname, 2, 0, 0 FROM storespareparts");
                     t.showCard(1);
                     // Returning asks first and then reports success; both answers must be queued
                     // before the call.
                     t.questions.yes(sm::ReturnQuestion.toString());
                     expectInformation(t.questions, sm::Returned);
                     // Acts on the part currently selected in the card's fitted list.
                     t.stock.returnCurrentPart();
                     // The 2 returned units join the line: 1 + 2 = 3, while its 150.00 price is
                     // not replaced by the part's 0.
                     EXPECT_EQ(t.lineCount(line), "3");
                     EXPECT_EQ(t.value("SELECT costrepair FROM storespareparts"), "150.00");
                     EXPECT_EQ(t.value("SELECT COUNT(*) FROM mobilespareparts"), "0");
                 }},
        EdgeCase{"ReturningAPricedPartSetsThePriceAndMakesAMissingLine",
                 [](StockEdgeCaseTest& t) {
                     // Works 10; name 7 exists but has no stock line.
                     t.addOrder(1, order::InRepair, 0, "costworks = 10");
                     t.sql("INSERT INTO sparepartsnames (id, name) VALUES (7, 'Корпус')");
                     t.sql("INSERT INTO mobilespareparts (idmobilefaults, idjobber, "
                           "idsparepartname, count, cost, costtotal) VALUES "
                           "(10, 3, 7, 2, 80.25, 160.50), (10, 3, 7, 1, 5.00, 5.00)");
                     // The cycle's money matches the two rows: 160.50 + 5.00 = 165.50 in parts,
                     // plus works 10 = 175.50.
                     t.sql("UPDATE mobilefaults SET costspareparts = 165.50, costrepair = 175.50");
                     t.showCard(1);
                     t.questions.yes(sm::ReturnQuestion.toString());
                     expectInformation(t.questions, sm::Returned);
                     // The selected part is the 2 × 80.25 row: a new line is made for name 7 with
                     // count 2 and price 80.25.
                     t.stock.returnCurrentPart();
                     EXPECT_EQ(t.value("SELECT CONCAT(count, '|', costrepair) FROM "
                                       "storespareparts WHERE idsparepartname = 7"),
                               "2|80.25");
                     // The returned 160.50 is taken out: 165.50 - 160.50 = 5.00 in parts and 10 +
                     // 5.00 = 15.00 for the repair.
                     EXPECT_EQ(t.value("SELECT CONCAT(costspareparts, '|', costrepair) FROM "
                                       "mobilefaults"),
                               "5.00|15.00");
                 }},
        EdgeCase{"ReturningFromAnEmptyListAsksNothing",
                 [](StockEdgeCaseTest& t) {
                     t.addOrder(1, order::InRepair);
                     t.showCard(1);
                     const QString before = t.stockSnapshot();
                     // With no fitted part listed and no question queued, the call must neither
                     // ask nor touch any table.
                     t.stock.returnCurrentPart();
                     EXPECT_EQ(t.stockSnapshot(), before);
                 }},
        EdgeCase{"NoToWritingOffEverythingChangesNothing",
                 [](StockEdgeCaseTest& t) {
                     const qint64 line = t.addLine("Дисплей", "1");
                     const QString before = t.stockSnapshot();
                     t.selectLine(line);
                     // Asking for 5 when 1 is on hand, the question already names the 1 unit that
                     // would go.
                     t.questions.no(QStringLiteral("Списати 1 шт. «Дисплей»?"));
                     // No refuses the whole run, so it returns false.
                     EXPECT_FALSE(t.stock.run(Mode::WriteOff, {"", "", "5"}));
                     EXPECT_EQ(t.stockSnapshot(), before);
                     EXPECT_EQ(t.lineCount(line), "1");
                 }},
        EdgeCase{"WritingOffFiveOfThreeLeavesNoneAndAsksToDelete",
                 [](StockEdgeCaseTest& t) {
                     const qint64 line = t.addLine("Дисплей", "3");
                     t.selectLine(line);
                     // The question names 3, the count on hand, rather than the 5 typed.
                     t.questions.yes(QStringLiteral("Списати 3 шт. «Дисплей»?"));
                     // Once the line reaches 0, deleting it is asked separately; No keeps the
                     // empty line.
                     t.questions.no(sm::DeleteLineQuestion.toString());
                     EXPECT_TRUE(t.stock.run(Mode::WriteOff, {"", "", "5"}));
                     EXPECT_EQ(t.lineCount(line), "0");
                     t.selectLine(line);
                     // The line is already at 0, so only the delete question is queued; Yes
                     // removes the line.
                     t.questions.yes(sm::DeleteLineQuestion.toString());
                     EXPECT_TRUE(t.stock.run(Mode::WriteOff, {"", "", "1"}));
                     EXPECT_EQ(t.value("SELECT COUNT(*) FROM storespareparts"), "0");
                     // Deleting the line leaves its name in sparepartsnames.
                     EXPECT_EQ(t.value("SELECT COUNT(*) FROM sparepartsnames"), "1");
                 }},
        EdgeCase{"WritingOffLessAsksNothing",
                 [](StockEdgeCaseTest& t) {
                     const qint64 line = t.addLine("Дисплей", "3");
                     t.selectLine(line);
                     // 2 of 3 leaves 1, so no question is queued and none may be asked.
                     EXPECT_TRUE(t.stock.run(Mode::WriteOff, {"", "", "2"}));
                     EXPECT_EQ(t.lineCount(line), "1");
                 }},
        EdgeCase{"RepairCostIsTheWorksPlusEveryFittedPartExactly",
                 [](StockEdgeCaseTest& t) {
                     // Works 250.50 with prices chosen so the total shows that money adds exactly.
                     t.addOrder(1, order::InRepair, 0, "costworks = 250.50");
                     t.showCard(1);
                     const qint64 a = t.addLine("Дисплей", "5", "120.10");
                     const qint64 b = t.addLine("Гвинт", "5", "0.10");
                     t.selectLine(a);
                     EXPECT_TRUE(t.stock.run(Mode::Fit, {"", "", "2"}));
                     t.selectLine(b);
                     // Parts are 2 × 120.10 + 1 × 0.10 = 240.30, and repair 250.50 + 240.30 =
                     // 490.80.
                     EXPECT_TRUE(t.stock.run(Mode::Fit, {"", "", "1"}));
                     EXPECT_EQ(t.value("SELECT CONCAT(costspareparts, '|', costrepair) FROM "
                                       "mobilefaults"),
                               "240.30|490.80");
                     // The card shows the new money and the new part selected.
                     EXPECT_EQ(t.desk.orders.cycles()->text(QStringLiteral("costrepair")),
                               "490.80");
                     // Both fits are listed, and the current row is the last fitted, Гвинт.
                     EXPECT_EQ(t.desk.orders.fittedParts()->recordCount(), 2);
                     EXPECT_EQ(t.desk.orders.fittedParts()->text(QStringLiteral("sparepartname")),
                               "Гвинт");
                 }}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// What the user types is read with the user's separators; anything else is said in a clear
// message and nothing changes.
TEST_F(StockTest, BadPricesAndCountsAreRefusedAndChangeNothing)
{
    addOrder(1, order::InRepair);
    showCard(1);
    // The line that each case selects; its count of 3 must survive every refusal.
    const qint64 line = addLine("Дисплей", "3");
    const QString before = stockSnapshot();
    // Each case pairs a mode and typed fields with the exact warning: two separators, words, three
    // decimals, a negative price, a blank name, non-integer and zero or negative counts, and an
    // empty count in Fit, which is refused here though an empty stored count counts as 0.
    const struct
    {
        Mode mode;
        Fields fields;
        QString message;
    } cases[] = {
        {Mode::Receive,
         {"Дисплей", "12,3,4", "1"},
         "\"12,3,4\" не є правильною вартістю. Введіть суму числом, наприклад 120,50"},
        {Mode::Receive,
         {"Дисплей", "сто", "1"},
         "\"сто\" не є правильною вартістю. Введіть суму числом, наприклад 120,50"},
        {Mode::Receive,
         {"Дисплей", "1,005", "1"},
         "\"1,005\" не є правильною вартістю. Введіть суму числом, наприклад 120,50"},
        {Mode::Receive, {"Дисплей", "-1,00", "1"}, sm::NegativePrice.toString()},
        {Mode::Receive, {"   ", "1,00", "1"}, sm::EmptyName.toString()},
        {Mode::AddQuantity,
         {"", "1,00", "два"},
         "\"два\" не є правильною кількістю. Введіть ціле число, наприклад 1"},
        {Mode::AddQuantity,
         {"", "1,00", "1,5"},
         "\"1,5\" не є правильною кількістю. Введіть ціле число, наприклад 1"},
        {Mode::AddQuantity, {"", "1,00", "0"}, sm::ChooseCount.toString()},
        {Mode::Fit, {"", "", "-1"}, sm::ChooseCount.toString()},
        {Mode::Fit,
         {"", "", ""},
         "\"\" не є правильною кількістю. Введіть ціле число, наприклад 1"},
        {Mode::WriteOff, {"", "", "-5"}, sm::ChooseCount.toString()},
    };
    // Re-selected every time so each mode acts on the same line.
    for (const auto& c : cases) {
        selectLine(line);
        questions.warning(c.message);
        // The message is streamed so a failure names the case that broke.
        EXPECT_FALSE(stock.run(c.mode, c.fields)) << c.message.toStdString();
        EXPECT_EQ(stockSnapshot(), before) << c.message.toStdString();
    }
}

// The administrator's deletion of a stock line asks first and journals what the line held.
TEST_F(StockTest, DeletingALineAsksAndJournalsWhatItHeld)
{
    const qint64 line = addLine("Дисплей", "4", "10.00");
    selectLine(line);
    // No leaves the line and its 4 units in place.
    questions.no(sm::DeleteLineQuestion.toString());
    stock.deleteCurrentLine();
    EXPECT_EQ(lineCount(line), "4");
    questions.yes(sm::DeleteLineQuestion.toString());
    stock.deleteCurrentLine();
    EXPECT_EQ(value("SELECT COUNT(*) FROM storespareparts"), "0");
    // The journal row records the 4 units the line held as -4 at 10.00, with dashes where no cycle
    // or order is involved.
    EXPECT_EQ(journal(), QStringList{"5 -4 10.00 - - 1"});
    // The stock window's list is re-read after the deletion and shows no rows.
    EXPECT_EQ(desk.stock.stockList()->recordCount(), 0);
}
