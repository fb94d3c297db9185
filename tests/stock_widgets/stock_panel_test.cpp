// The stock side of the catalogue window: rights of its buttons, the chips and tabs, the
// dialog it opens and the administrator's deletion.

#include "app/desk_data.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "stock/receive_sparepart_form.h"
#include "stock/stock_messages.h"
#include "stock/widgets/stock_panel.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"
#include "users/session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace mendora;

// Each test slot runs on a fresh scratch database holding three workers and four stock lines whose
// counts are 3, 0, -1 and NULL, with a desk connected to it and a shown panel; cleanup tears all
// of it down again.
class StockPanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<Session> session;
    std::unique_ptr<DeskData> desk;
    // Answers queued here are used up one per question the panel asks, and asked() keeps every
    // question in order, so tests count them.
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TStockPanel> panel;

    // Replaces the session user's row, whose fifth cell is the role; later clicks are checked
    // against it without rebuilding the panel.
    void logIn(const char* id, const char* role)
    {
        session->user().LoadFromRow({id, "user", "Користувач", "0", role});
    }
    // Reads straight from the scratch database rather than through the desk's datasets, so tests
    // see what was stored, not what is shown.
    QString value(const char* sql) { return QString::fromUtf8(db->connection().queryValue(sql)); }
    QStringList shownNames()
    {
        // The desk's stock list is the dataset the panel filters, so its rows are the names the
        // grid shows.
        Dataset& list = *desk->stock.stockList();
        QStringList names;
        for (int row = 0; row < list.recordCount(); ++row)
            names << list.textAt(row, list.fieldIndex(QStringLiteral("name")));
        return names;
    }
    void doubleClickFirstLine()
    {
        QTableView* grid = panel->stockGrid();
        // Column 1 of row 0; the fixed panel size in init keeps this cell visible, so its
        // rectangle has a centre to click.
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private Q_SLOTS:
    void init()
    {
        Locales().SetLanguageQuiet(1058);
        db = std::make_unique<test::ScratchDatabase>(false);
        db->connection().execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                                 "(1, 'Адмін', 'admin', 1, 323584), (3, 'Майстер', 'tech', 1, 2), "
                                 "(5, 'Гість', 'guest', 1, 0)");
        db->connection().execute("INSERT INTO sparepartsnames (id, name) VALUES "
                                 "(1, 'Дисплей Nokia 3310'), (2, 'Дисплей Samsung A50'), "
                                 "(3, 'Корпус Nokia 3310'), (4, 'Шлейф Nokia 6300')");
        // Counts 3, 0, -1 and NULL give one line per case the tabs tell apart: in stock, absent,
        // negative and unknown.
        db->connection().execute("INSERT INTO storespareparts (id, idsparepartname, costrepair, "
                                 "count) VALUES (1, 1, 100, 3), (2, 2, 200, 0), (3, 3, 50, -1), "
                                 "(4, 4, 20, NULL)");
        session = std::make_unique<Session>();
        desk = std::make_unique<DeskData>(*session);
        // The datasets are connected and opened before the panel is built on the desk.
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        questions = std::make_unique<ScriptedQuestions>();
        logIn("1", "323584");
        panel = std::make_unique<TStockPanel>(*desk, *questions);
        panel->resize(491, 420);
        panel->show();
        // Mouse and key events only reach the grid once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }

    void cleanup()
    {
        // Torn down in reverse of dependence: the panel before the desk it uses, the desk before
        // the session it was built on, the database last.
        panel.reset();
        desk.reset();
        session.reset();
        questions.reset();
        db.reset();
    }

    // Without the full administrator role the open and write-off buttons say why nothing
    // happens and a double-click does nothing; "Прийняти" follows the repair role, and "В
    // ремонт" in the stock for an order is for everyone.
    void buttonsFollowTheRights()
    {
        logIn("3", "2");
        panel->setMode(TStockPanel::StockMode);
        QVERIFY(panel->receiveButton()->isVisible());
        QVERIFY(!panel->fitButton()->isVisible());
        doubleClickFirstLine();
        QVERIFY(!panel->dialog()->isVisible());
        QCOMPARE(questions->asked().size(), 0);
        // Each click uses up one Ok on its warning; the total of 2 below also proves the
        // double-click asked nothing.
        for (QToolButton* button : {panel->openButton(), panel->writeOffButton()}) {
            questions->answer(MessageResult::Ok);
            button->click();
            QVERIFY(!panel->dialog()->isVisible());
        }
        QCOMPARE(questions->asked().size(), 2);
        for (const Question& asked : questions->asked()) {
            QCOMPARE(asked.text, stock_messages::NoAccess.toString());
            QCOMPARE(asked.kind, MessageKind::Warning);
        }

        logIn("5", "0");
        panel->setMode(TStockPanel::StockMode);
        QVERIFY(!panel->receiveButton()->isVisible());
        // The fit dialog opens on the current line, the first one, with the price locked.
        panel->setMode(TStockPanel::OrderStockMode);
        QVERIFY(panel->fitButton()->isVisible());
        panel->fitButton()->click();
        QVERIFY(panel->dialog()->isVisible());
        QCOMPARE(panel->dialog()->mode(), int(StockCommands::Fit));
        QCOMPARE(panel->dialog()->nameBox()->toPlainText(), QStringLiteral("Дисплей Nokia 3310"));
        QVERIFY(panel->dialog()->priceBox()->isReadOnly());
        panel->dialog()->reject();

        // The administrator's double-click adds to the line in the stock mode.
        logIn("1", "323584");
        panel->setMode(TStockPanel::StockMode);
        doubleClickFirstLine();
        QVERIFY(panel->dialog()->isVisible());
        QCOMPARE(panel->dialog()->mode(), int(StockCommands::AddQuantity));
        QCOMPARE(panel->dialog()->runButton()->text(), QStringLiteral("Додати"));
        QVERIFY(!panel->dialog()->priceBox()->isReadOnly());
        QVERIFY(panel->dialog()->nameBox()->isReadOnly());
        panel->dialog()->reject();
    }

    // Writing off from an empty list opens nothing and asks nothing.
    void writeOffOnAnEmptyListDoesNothing()
    {
        panel->setMode(TStockPanel::StockMode);
        // No seeded count exceeds 100, so the list is empty.
        desk->stock.stockList()->setFilter(QStringLiteral("( count > 100 )"));
        QCOMPARE(desk->stock.stockList()->recordCount(), 0);
        panel->writeOffButton()->click();
        QVERIFY(!panel->dialog()->isVisible());
        QCOMPARE(questions->asked().size(), 0);
    }

    // A model double-click sets the brand and the model chip; the tabs add their count rule;
    // closing a chip and clearing re-apply; switching the mode keeps it all.
    void chipsAndTabsFilterTheList()
    {
        panel->modelChosen(QStringLiteral("Nokia"), QStringLiteral("3310"));
        QVERIFY(panel->chipLabel(StockFilter::BrandChip)->isVisible());
        QVERIFY(panel->chipLabel(StockFilter::ModelChip)->isVisible());
        QVERIFY(!panel->chipLabel(StockFilter::CategoryChip)->isVisible());
        // "Дисплей Samsung A50" and "Шлейф Nokia 6300" miss the Nokia 3310 filter.
        QCOMPARE(shownNames(), (QStringList{"Дисплей Nokia 3310", "Корпус Nokia 3310"}));
        panel->tab(StockTab::InStock)->click();
        // A negative count is listed under neither tab.
        QCOMPARE(shownNames(), QStringList{"Дисплей Nokia 3310"});
        QCOMPARE(panel->countLabel()->text(), QStringLiteral("Записів: 1"));
        panel->setMode(TStockPanel::OrderStockMode);
        QCOMPARE(shownNames(), QStringList{"Дисплей Nokia 3310"});
        panel->chipCloseButton(StockFilter::ModelChip)->click();
        QVERIFY(!panel->chipLabel(StockFilter::ModelChip)->isVisible());
        QCOMPARE(shownNames(), QStringList{"Дисплей Nokia 3310"});
        panel->tab(StockTab::Absent)->click();
        // No Nokia line has count 0; a NULL count is not absent either.
        QCOMPARE(shownNames(), QStringList{});
        panel->clearFilters();
        QCOMPARE(shownNames(), QStringList{"Дисплей Samsung A50"});
        panel->tab(StockTab::All)->click();
        // All lists every line, the negative and NULL ones included.
        QCOMPARE(shownNames().size(), 4);
        QCOMPARE(panel->countLabel()->text(), QStringLiteral("Записів: 4"));
    }

    // "Прийняти" names the part from the category, brand and model; the dialog's button
    // receives it and closes after the message.
    void receivingThroughTheDialog()
    {
        // The panel takes the device texts from this callback; "Nokia" and "6300" become the
        // suggested name "Nokia 6300".
        panel->setDeviceTexts([] { return QStringList{"Nokia", "6300"}; });
        panel->receiveButton()->click();
        TReceiveSparepartForm* dialog = panel->dialog();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->nameBox()->toPlainText(), QStringLiteral("Nokia 6300"));
        QVERIFY(!dialog->nameBox()->isReadOnly());
        dialog->nameBox()->setPlainText(QStringLiteral("Шлейф Nokia 6300"));
        // Typed with the Ukrainian decimal comma; it is stored as 25.50.
        dialog->priceBox()->setText(QStringLiteral("25,50"));
        dialog->countBox()->setText(QStringLiteral("2"));
        questions->answer(MessageResult::Ok);
        dialog->runButton()->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(questions->asked().at(0).text, stock_messages::Added.toString());
        QCOMPARE(value("SELECT CONCAT(count, '|', costrepair) FROM storespareparts WHERE id = 4"),
                 QStringLiteral("2|25.50"));
        // After receiving, the list's current line is the one just received.
        QCOMPARE(desk->stock.stockList()->value(QStringLiteral("id")).toInt(), 4);

        // A price that is no number keeps the dialog open and changes nothing.
        panel->receiveButton()->click();
        dialog->priceBox()->setText(QStringLiteral("двадцять"));
        questions->answer(MessageResult::Ok);
        dialog->runButton()->click();
        QVERIFY(dialog->isVisible());
        QCOMPARE(questions->asked().at(1).kind, MessageKind::Warning);
        QCOMPARE(value("SELECT SUM(count) FROM storespareparts WHERE count > 0"),
                 QStringLiteral("5"));
        dialog->reject();
    }

    // Ctrl+Delete on the stock list: administrators only, after the question.
    void controlDeleteDeletesTheLineForAdministrators()
    {
        QTableView* grid = panel->stockGrid();
        // The key clicks go to the grid only while it has focus.
        grid->setFocus();
        logIn("3", "2");
        // This answer is used up by a question to the technician, and nothing is deleted.
        questions->answer(MessageResult::Ok);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(value("SELECT COUNT(*) FROM storespareparts"), QStringLiteral("4"));
        logIn("1", "323584");
        // Yes answers the deletion question that only the administrator gets.
        questions->answer(MessageResult::Yes);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(questions->asked().size(), 2);
        QCOMPARE(questions->asked().at(1).text, stock_messages::DeleteLineQuestion.toString());
        QCOMPARE(value("SELECT COUNT(*) FROM storespareparts"), QStringLiteral("3"));
        QCOMPARE(value("SELECT CONCAT(kind, '|', count) FROM stockmovements"),
                 QStringLiteral("5|-3"));
    }
};

// Builds the application and runs each private slot between init and cleanup.
QTEST_MAIN(StockPanelTest)
#include "stock_panel_test.moc"
