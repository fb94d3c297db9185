// Saves pictures of the main window for review: the order list with a few orders and the
// order card, at 100 % and 200 % scale. Needs the test server (MENDORA_TEST_SERVER_DIR).
//
//     mendora_main_form_screenshots <folder>

#include "app/desk_data.h"
#include "app/main_form.h"
#include "catalogues/catalog_tree_form.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "orders/order_list.h"
#include "orders/order_messages.h"
#include "orders/widgets/order_filter_panel.h"
#include "orders/widgets/order_list_page.h"
#include "orders/widgets/order_search_box.h"
#include "reports/band_layout.h"
#include "reports/report_commands.h"
#include "reports/report_preview_form.h"
#include "statistics/personal_stats_form.h"
#include "statistics/visual_report_form.h"
#include "statistics/widgets/period_fields.h"
#include "support/test_server.h"
#include "support/widget_snapshot.h"
#include "ui/image_tab.h"
#include "ui/scripted_questions.h"
#include "ui/tab_strip.h"
#include "ui/window_opener.h"
#include "users/db_user.h"
#include "users/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

using namespace mendora;

namespace {

// Gives the ISO date a number of days before today, so the pictures always show recent orders.
QString daysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(Qt::ISODate);
}

// A morning at the front desk: orders in every state, two client groups.
void fillOrders(Connection& db)
{
    // Three workers; ids 2 and 3 are the ones the fault and work rows below refer to through
    // idjobber.
    db.execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
               "(1, 'Олександр Мельник', 'admin', 1, 323584), "
               "(2, 'Ірина Бондар', 'desk', 1, 1), (3, 'Тарас Кравчук', 'tech', 1, 2)");
    db.execute("INSERT INTO clientscategorys (id, name, color) VALUES "
               "(1, 'Постійні', 32768), (2, 'Корпоративні', 12615680)");
    db.execute("INSERT INTO clientsnames (parentid, name, contacts, cardnumber) VALUES "
               "(1, 'Шевченко Андрій', '067 214 55 10', 1), "
               "(2, 'ТОВ «Дніпро-Логістик»', '056 770 30 30, відділ IT', 2), "
               "(1, 'Ткаченко Наталія', '068 905 77 31', 3)");
    // One entry per order. received and repaired count days before today, and a repaired of -1
    // means not repaired yet. flags goes whole into the order's stateextended, but only its low
    // byte goes into the fault row.
    struct Order
    {
        int state;
        int flags;
        int received;
        int repaired;
        const char* client;
        int group;
        const char* type;
        const char* model;
        const char* imei;
        const char* contacts;
        int notified; // days ago, -1 for never
    } orders[] = {
        {1, 0, 0, -1, "Шевченко Андрій", 1, "Телефон", "Samsung Galaxy A52", "356938035643809",
         "067 214 55 10", -1},
        {1, 1, 1, -1, "Коваленко Марія", 0, "Телефон", "Apple iPhone 11", "353270109812345",
         "050 387 12 44", -1},
        {2, 2, 3, -1, "ТОВ «Дніпро-Логістик»", 2, "Телефон", "Xiaomi Redmi Note 10",
         "868512043991276", "056 770 30 30", -1},
        {2, 32 | (1 << 8), 6, -1, "Бондаренко Олег", 0, "Планшет", "Lenovo Tab M10", "8640310",
         "093 118 40 07", -1},
        {4, 0, 8, 2, "Ткаченко Наталія", 1, "Телефон", "Nokia G21", "357812110034562",
         "068 905 77 31", 1},
        {4, 4, 9, 1, "Мороз Віктор", 0, "Телефон", "Motorola Moto G31", "359847220087213",
         "099 441 26 85", 0},
        {7, 0, 15, 10, "Лисенко Ганна", 0, "Телефон", "Huawei P30 Lite", "861234045678912",
         "063 502 18 90", 9},
        // The company's phone of order 3, here before.
        {5, 0, 21, 16, "ТОВ «Дніпро-Логістик»", 2, "Телефон", "Xiaomi Redmi Note 10",
         "868512043991276", "056 770 30 30", 14},
    };
    // Ids start at 1 and docnum is 1240 plus the id, so the first order is number 1241.
    int id = 0;
    for (const Order& o : orders) {
        ++id;
        // Single quotes in the client name are doubled for SQL. The repair and last-notice dates
        // become NULL when their field is negative. cost3 is 650 + 90 × id from state 4 up, e.g.
        // 1100 for the fifth order.
        db.execute(
            QStringLiteral(
                "INSERT INTO maindatabase (id, docnum, statemain, stateextended, pstate, "
                "daterec, daterep, client, clntstate, contacts, devicetype, devicename, "
                "imei, datelastsms, cost3) VALUES (%1, %2, %3, %4, 1, '%5', %6, '%7', %8, "
                "'%9', '%10', '%11', '%12', %13, %14)")
                .arg(id)
                .arg(1240 + id)
                .arg(o.state)
                .arg(o.flags)
                .arg(daysAgo(o.received))
                .arg(o.repaired < 0 ? QStringLiteral("NULL") : u'\'' + daysAgo(o.repaired) + u'\'')
                .arg(QString::fromUtf8(o.client).replace(u'\'', QStringLiteral("''")))
                .arg(o.group)
                .arg(QString::fromUtf8(o.contacts), QString::fromUtf8(o.type),
                     QString::fromUtf8(o.model), QString::fromUtf8(o.imei))
                .arg(o.notified < 0 ? QStringLiteral("NULL") : u'\'' + daysAgo(o.notified) + u'\'')
                .arg(o.state >= 4 ? 650 + 90 * id : 0));
        // The fault row shares the order's id. costpayed is filled only in state 5, and the issue
        // date only from state 5 up when a repair date exists.
        db.execute(QStringLiteral(
                       "INSERT INTO mobilefaults (id, idmobilerepair, idjobber, "
                       "datereceive, statemain, stateextended, faults, costrepair, "
                       "costpayed, dateissue) VALUES (%1, %1, 2, '%2', %3, %4, '%5', %6, %7, %8)")
                       .arg(id)
                       .arg(daysAgo(o.received))
                       .arg(o.state)
                       .arg(o.flags & 0xFF)
                       .arg(QStringLiteral("Не заряджається, розбитий екран"))
                       .arg(o.state >= 4 ? 650 + 90 * id : 0)
                       .arg(o.state == 5 ? 650 + 90 * id : 0)
                       .arg(o.repaired < 0 || o.state < 5 ? QStringLiteral("NULL")
                                                          : u'\'' + daysAgo(o.repaired) + u'\''));
        // Orders from state 2 up get a work row. Its repair date is today when the order has none,
        // and costworks is 450 + 50 × id, e.g. 600 for the third order.
        if (o.state >= 2)
            db.execute(
                QStringLiteral(
                    "INSERT INTO mobileworks (idmobilefaults, idjobber, "
                    "jobbername, daterepair, works, costworks, guarantytherm) VALUES (%1, 3, "
                    "'Тарас Кравчук', '%2', 'Заміна дисплейного модуля', %3, 90)")
                    .arg(id)
                    .arg(daysAgo(o.repaired < 0 ? 0 : o.repaired))
                    .arg(450 + 50 * id));
    }
}

// The fault catalogue a workshop starts with.
void fillFaults(Connection& db)
{
    // Rows with ParentId -1 are top-level groups, and the others sit under the group whose Id they
    // name.
    db.execute("INSERT INTO faults (Id, ParentId, Name) VALUES "
               "(1, -1, 'Дисплей'), (2, 1, 'Розбитий екран'), (3, 1, 'Немає підсвітки'), "
               "(4, -1, 'Живлення'), (5, 4, 'Не заряджається'), (6, 4, 'Не вмикається'), "
               "(7, -1, 'Після води'), (8, -1, 'Звук'), (9, 8, 'Не чути співрозмовника')");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // A missing folder exits with 2, which keeps it apart from 1, meaning some picture could not
    // be saved.
    if (argc < 2) {
        QTextStream(stderr) << "usage: mendora_main_form_screenshots <folder>" << Qt::endl;
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // The messages are loaded and the language set before any form is built.
    Locales().LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE));
    Locales().SetLanguageQuiet(1058);
    RegisterProgramMessages(Locales());
    RegisterOrderCommandMessages(Locales());

    test::ScratchDatabase db(false);
    fillOrders(db.connection());
    fillFaults(db.connection());

    // The form's questions are answered from a script, so the run needs nobody at the keyboard.
    ScriptedQuestions questions;
    TMainForm form(questions);
    DeskData desk(CurrentSession());
    // The steps follow a login: bind the data, connect, open the data after login, load the
    // signed-in user's row, then configure the form for that user.
    form.bindData(desk);
    desk.dm.Connect(db.params());
    desk.dm.OpenAfterLogin();
    CurrentUser().LoadFromRow({"1", "admin", "Олександр Мельник", "0", "323584"});
    form.ConfigureAfterLogin();
    form.move(0, 0);
    form.show();
    // Order id 3 is selected, so the list and the card both show it.
    desk.orders.list()->locate(QStringLiteral("id"), 3);

    // ok gathers every save. Each later save is written before && ok, so one failed picture does
    // not skip the pictures after it.
    bool ok = test::SaveWidgetSnapshots(form, folder, QStringLiteral("main_window_orders"));
    // The list narrowed by the filter panel, and found by the search box.
    TOrderListPage* page = form.findChild<TOrderListPage*>();
    OrderFilterPanel* filter = page->filterPanel();
    // The filter keeps orders accepted in the last ten days and turns on the Type check, then the
    // search box looks for 067 in the contacts.
    filter->check(QStringLiteral("Accepted"))->setChecked(true);
    filter->findChild<QLineEdit*>(QStringLiteral("AcceptedFrom"))
        ->setText(QDate::currentDate().addDays(-10).toString(QStringLiteral("dd.MM.yyyy")));
    filter->check(QStringLiteral("Type"))->setChecked(true);
    page->applyFilter();
    page->searchBox()->box()->setText(QStringLiteral("067"));
    page->orderList()->findFirst(QStringLiteral("067"));
    ok = test::SaveWidgetSnapshots(form, folder, QStringLiteral("main_window_orders_filtered")) &&
         ok;
    // The search and the filter are cleared so the card and the later pictures start from the full
    // list.
    page->searchBox()->clear();
    page->clearFilter();
    form.SelectTab(TMainForm::CardTab);
    ok = test::SaveWidgetSnapshots(form, folder, QStringLiteral("main_window_card")) && ok;
    // The fault picker opens at the form's picker point with its second group expanded.
    form.faultsForm()->ShowAt(form.PickerPoint());
    form.faultsForm()->tree()->topLevelItem(1)->setExpanded(true);
    ok =
        test::SaveWidgetSnapshots(*form.faultsForm(), folder, QStringLiteral("fault_picker")) && ok;
    form.faultsForm()->close();
    form.SelectTab(TMainForm::RepairTab);
    ok = test::SaveWidgetSnapshots(form, folder, QStringLiteral("main_window_card_repair")) && ok;
    form.SelectTab(TMainForm::ListTab);
    // "Звіти" › "Загальний" › "Quick Report": the preview of the listed orders.
    form.reports()->RunReport(ReportKind::General, ReportOutput::Preview);
    // The preview lays out in the background. The loop waits for completed, capped at 20 seconds,
    // and runs only if reading or layout is still under way, so a finished preview is not waited
    // on.
    auto* preview = static_cast<TReportPreviewForm*>(
        form.windows()->window(QStringLiteral("ReportPreviewForm")));
    QEventLoop laidOut;
    QObject::connect(preview, &TReportPreviewForm::completed, &laidOut, &QEventLoop::quit);
    QTimer::singleShot(20000, &laidOut, &QEventLoop::quit);
    if (preview->isReading() || !preview->layout()->isComplete())
        laidOut.exec();
    preview->resize(900, 700);
    ok = test::SaveWidgetSnapshots(*preview, folder, QStringLiteral("report_preview")) && ok;
    preview->close();

    // The statistics of the workshop's technician over the last two months, and his monthly
    // efficiency.
    auto* stats =
        static_cast<TPersonalStatsForm*>(form.windows()->open(QStringLiteral("PersonalStatsForm")));
    // The technician is worker id 3 from fillOrders, over the last two months. waitForRun is
    // called before each picture so the results are in place when it is taken.
    stats->setTechnician(0, 3, QStringLiteral("Тарас Кравчук"));
    stats->period()->setPeriod(QDate::currentDate().addMonths(-2), QDate::currentDate());
    stats->RunTechnicianStats(StatsSection::All);
    stats->waitForRun();
    ok = test::SaveWidgetSnapshots(*stats, folder, QStringLiteral("statistics_issued")) && ok;
    stats->mainTabs()->tab(TPersonalStatsForm::ChartsTab)->activate();
    stats->RefreshChart();
    stats->waitForRun();
    ok = test::SaveWidgetSnapshots(*stats, folder, QStringLiteral("statistics_chart")) && ok;
    stats->close();
    auto* efficiency =
        static_cast<TVisualReportForm*>(form.windows()->open(QStringLiteral("VisualReportForm")));
    // The first row of the efficiency chart is switched on for the same technician, with its
    // period set by setYear.
    efficiency->rowBox(0)->setChecked(true);
    efficiency->setTechnician(0, 3, QStringLiteral("Тарас Кравчук"));
    efficiency->period(0)->setYear();
    efficiency->Refresh();
    efficiency->waitForRun();
    ok = test::SaveWidgetSnapshots(*efficiency, folder, QStringLiteral("efficiency")) && ok;
    efficiency->close();

    // The order list is saved again in two more languages, 1033 and 1049, named English and
    // Russian in the file names.
    Locales().SetLanguage(1033);
    ok =
        test::SaveWidgetSnapshots(form, folder, QStringLiteral("main_window_orders_english")) && ok;
    Locales().SetLanguage(1049);
    ok =
        test::SaveWidgetSnapshots(form, folder, QStringLiteral("main_window_orders_russian")) && ok;
    // Returns 1 if any picture failed to save.
    return ok ? 0 : 1;
}
