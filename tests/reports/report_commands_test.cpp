/*
 * Tests ReportCommands against the fixture's seeded shop plus four extra orders, with a recording
 * window in place of the UI and scripted answers in place of the message boxes. The commands are
 * wired to the orders dataset, the order list and a lambda that returns the current `filter`, so a
 * test changes the filter or the list's tabs and then runs a command. The window keeps every
 * preview, proposed file name and export, and the assertions read those records. `cycles` is a
 * detail dataset mastered by `orders`, checked to stay closed after the reports.
 */
#include "data/dataset.h"
#include "orders/order_list.h"
#include "reports/report_commands.h"
#include "reports/report_fixture.h"
#include "ui/scripted_questions.h"
#include "users/session.h"

using namespace mendora;
using namespace mendora::test;

namespace {

// A window that records what the commands asked of it.
class RecordingReportWindow : public ReportWindow
{
public:
    void showPreview(const ReportRequest& request) override { previews << request; }
    // Records the proposed name and answers with `file`; resetting `file` plays a cancelled save
    // dialog.
    std::optional<QString> chooseFile(ReportFormat, const QString& proposed) override
    {
        proposals << proposed;
        return file;
    }
    void exportReport(const ReportRequest& request, ReportFormat format, const QString& chosen,
                      bool open) override
    {
        exports << Export{request, format, chosen, open};
    }

    // One exportReport call, its arguments kept as given.
    struct Export
    {
        ReportRequest request;
        ReportFormat format;
        QString file;
        bool open;
    };
    QList<ReportRequest> previews;
    QStringList proposals;
    QList<Export> exports;
    // A non-empty path by default, so exports go through unless a test resets it.
    std::optional<QString> file = QStringLiteral("/tmp/chosen");
};

class ReportCommandsTest : public ReportFixture
{
protected:
    // Members are built in declaration order, and `commands` comes last, so everything it takes
    // already exists; the lambda reads `filter` at each call, so later changes to it are seen.
    ReportCommandsTest()
        : orders(db.connection()), cycles(db.connection()), list(orders),
          commands(db.connection(), {orders, list, [this] { return filter; }}, session, questions,
                   window)
    {
        // Clients with %, _, a quote and a backslash check that typed text matches only itself.
        // With the seeded costs 150, 70, 30 and 0, these 10, 20, 40 and 80 make the full list's
        // total 400.
        sql("INSERT INTO maindatabase (id, docnum, statemain, client, cost3) VALUES "
            "(5, 105, 1, '50%_off', 10), (6, 106, 1, '500 off', 20), "
            "(7, 107, 1, 'O''Brien\\\\x', 40), (8, 108, 1, 'O''Brienx', 80)");
        orders.setSql(QStringLiteral("select *\nfrom maindatabase"));
        orders.open();
        cycles.setSql(
            QStringLiteral("Select *\nFrom mobilefaults\nWhere ( idmobilerepair = :id )"));
        cycles.setMaster(&orders);
        logIn(3, 2);
    }

    // The row's fields are strings: id, login, name, "0" and the role.
    void logIn(int id, qint64 role)
    {
        session.user().LoadFromRow({QString::number(id), QStringLiteral("user"),
                                    QStringLiteral("Майстер"), "0", QString::number(role)});
    }

    Dataset orders;
    Dataset cycles;
    OrderList list;
    OrderFilterValues filter;
    Session session;
    ScriptedQuestions questions;
    RecordingReportWindow window;
    ReportCommands commands;
};

} // namespace

// The total to pay is the sum over the orders the filter lists: "*" matches any run, and a
// typed %, _, ' or \ only itself; the search box's narrowing counts too.
TEST_F(ReportCommandsTest, TotalToPayFollowsTheListsFilter)
{
    struct Case
    {
        const char* typed;
        int listed;
        const char* total;
    };
    // For example "50*" lists '50%_off' and '500 off', so 10 + 20 = 30; "O'Brien*" lists orders 7
    // and 8, so 40 + 80 = 120.
    const Case cases[] = {
        {"", 8, "400.00"},    {"50%_", 1, "10.00"},      {"50*", 2, "30.00"},
        {"*off", 2, "30.00"}, {"O'Brien\\", 1, "40.00"}, {"O'Brien*", 2, "120.00"},
        {"Ко*", 1, "150.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The client filter is switched on only for non-empty text, so the first case lists all
        // eight.
        filter.client = {QString::fromUtf8(c.typed) != "", QString::fromUtf8(c.typed)};
        list.applyFilter(filter);
        EXPECT_EQ(orders.recordCount(), c.listed);
        EXPECT_EQ(moneyToSqlText(commands.totalToPay()), c.total);
    }
    filter.client = {};
    list.applyFilter(filter);
    list.selectStateTab(4); // "Борг"
    // 70 is order 102's cost, the only order left on that tab.
    EXPECT_EQ(moneyToSqlText(commands.totalToPay()), "70.00");
    list.selectStateTab(0);
    // The search box narrows the list to orders 7 and 8: 40 + 80 = 120.
    list.showMatches(QStringLiteral("O'Brien"));
    EXPECT_EQ(moneyToSqlText(commands.totalToPay()), "120.00");
}

// The general report to Excel asks first; its box leaves the history out; Cancel ends the
// command. The list keeps its current row and its details stay closed, whatever report ran.
TEST_F(ReportCommandsTest, ExcelAsksAndTheListStaysAsItWas)
{
    // The current row is set here so the end of the test can check it never moved.
    ASSERT_TRUE(orders.locate(QStringLiteral("docnum"), 103));
    questions.answer(MessageResult::Cancel);
    commands.RunReport(ReportKind::General, ReportOutput::Excel);
    EXPECT_TRUE(window.exports.isEmpty());

    // Ok with the box ticked; the request below then comes with history off.
    questions.answer(MessageResult::Ok, true);
    commands.RunReport(ReportKind::General, ReportOutput::Excel);
    ASSERT_EQ(questions.asked().size(), 2);
    EXPECT_EQ(questions.asked()[1].text, "Підготовка звіту:");
    EXPECT_EQ(questions.asked()[1].askText, "Не показувати історію ремонтів");
    EXPECT_EQ(questions.asked()[1].buttons, OkCancelButtons);
    ASSERT_EQ(window.exports.size(), 1);
    const auto& excel = window.exports[0];
    EXPECT_FALSE(excel.request.history);
    EXPECT_EQ(excel.format, ReportFormat::Xlsx);
    EXPECT_TRUE(excel.open);
    // No filter is set, so all eight orders in the list's order, totalling 400 as above.
    EXPECT_EQ(excel.request.orderIds, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(moneyToSqlText(excel.request.totalToPay), "400.00");
    EXPECT_TRUE(window.proposals[0].endsWith(
        QStringLiteral("Звіт %1.xlsx").arg(QDate::currentDate().toString(Qt::ISODate))));

    commands.RunReport(ReportKind::Client, ReportOutput::Html);
    EXPECT_TRUE(window.proposals[1].endsWith("Export.html"));
    EXPECT_EQ(window.exports[1].format, ReportFormat::Html);
    EXPECT_TRUE(window.exports[1].request.history);
    // With the dialog cancelled, the next run exports nothing and the count stays at two.
    window.file.reset(); // the save dialog cancelled
    commands.RunReport(ReportKind::Client, ReportOutput::Excel);
    EXPECT_EQ(window.exports.size(), 2);

    commands.RunReport(ReportKind::Simplified, ReportOutput::Preview);
    ASSERT_EQ(window.previews.size(), 1);
    EXPECT_FALSE(window.previews[0].history);
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 103);
    EXPECT_FALSE(cycles.isOpen());
}

// The technician report needs the filter panel's technician, and another technician's report
// needs full rights.
TEST_F(ReportCommandsTest, TechnicianReportChecksTheChoiceAndTheRights)
{
    struct Case
    {
        const char* name;
        bool on;
        int technician;
        int user;
        qint64 role;
        const char* refusal; // empty: the preview opens
    };
    const Case cases[] = {
        {"no technician", false, 3, 3, 2, "Не вибрано майстра для звітності"},
        {"his own", true, 3, 3, 2, ""},
        {"another's", true, 4, 3, 2,
         "Неможливо переглянути даний звіт. \r\nУ вас недостатньо прав для перегляду звіту."},
        {"administrator", true, 4, 1, 323584, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filter.technician = {c.on, c.technician, QStringLiteral("Майстер")};
        logIn(c.user, c.role);
        const qsizetype before = window.previews.size();
        const qsizetype asked = questions.asked().size();
        // An Ok answer is queued only where a refusal message is expected to be shown.
        if (*c.refusal)
            questions.answer(MessageResult::Ok);
        commands.RunReport(ReportKind::Technician, ReportOutput::Preview);
        if (*c.refusal) {
            ASSERT_EQ(questions.asked().size(), asked + 1);
            EXPECT_EQ(questions.asked().last().text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(window.previews.size(), before);
        } else {
            ASSERT_EQ(window.previews.size(), before + 1);
            EXPECT_EQ(window.previews.last().technician.id, c.technician);
        }
    }
    // The panel's rows as typed, and the list's flag view.
    filter.accepted = {true, "04/12/2026", ""};
    filter.document = {true, "", "110"};
    // The last case left user 1 with technician 4 chosen, so this export passes the rights check;
    // the accepted date is typed day first, and the document row has only its upper bound.
    list.selectFlagTab(3); // "Гарантійні"
    commands.RunReport(ReportKind::Technician, ReportOutput::Excel);
    ASSERT_EQ(window.exports.size(), 1);
    const TechnicianReportFilter& t = window.exports[0].request.technician;
    EXPECT_EQ(t.received.from, QDate(2026, 12, 4));
    EXPECT_EQ(t.documentTo, 110);
    EXPECT_FALSE(t.documentFrom);
    EXPECT_EQ(t.flag, 1);
}
