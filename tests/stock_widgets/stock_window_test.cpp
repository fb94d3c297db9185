#include "app/desk_data.h"
#include "app/main_form.h"
#include "catalogues/phones_form.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "orders/widgets/order_card_page.h"
#include "settings/application_settings.h"
#include "stock/widgets/stock_panel.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"
#include "ui/window_opener.h"
#include "users/db_user.h"
#include "users/session.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace mendora;

// The stock window is the device catalogue window in its stock modes: the main menu's
// "Склад" and the card's "Склад" open it, and its device lists filter the stock.
class StockWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<DeskData> desk;

    TPhonesForm* window() const
    {
        return qobject_cast<TPhonesForm*>(form->windows()->window(QStringLiteral("PhonesForm")));
    }
    TStockPanel* panel() const { return window()->findChild<TStockPanel*>(); }
    QAction* stockItem() const
    {
        for (QAction* action : form->fileMenu()->actions()) {
            if (action->text() == QStringLiteral("Склад"))
                return action;
        }
        return nullptr;
    }
    QStringList shownNames() const
    {
        Dataset& list = *desk->stock.stockList();
        QStringList names;
        for (int row = 0; row < list.recordCount(); ++row)
            names << list.textAt(row, list.fieldIndex(QStringLiteral("name")));
        return names;
    }
    static void doubleClickRow(QTableView* list, int row)
    {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QVERIFY(cell.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

private Q_SLOTS:
    void init()
    {
        Locales().SetLanguageQuiet(1058);
        ApplicationSettings().CheckUncompletedDocuments = false;
        db = std::make_unique<test::ScratchDatabase>(false);
        Connection& c = db->connection();
        c.execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                  "(1, 'Адмін', 'admin', 1, 323584)");
        c.execute("INSERT INTO maindatabase (id, docnum, statemain, stateextended, client, "
                  "devicename, daterec) VALUES (1, 101, 1, 0, 'Іваненко Петро', 'Nokia 3310', "
                  "'2026-12-01')");
        c.execute("INSERT INTO mobilefaults (id, idmobilerepair, statemain) VALUES (10, 1, 1)");
        c.execute("INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон'), "
                  "(2, 1, 'Nokia'), (3, 1, 'Samsung'), (4, 2, '3310'), (5, 2, '6300')");
        c.execute("INSERT INTO sparepartsnames (id, name) VALUES (1, 'Дисплей Nokia 3310'), "
                  "(2, 'Дисплей Samsung A50'), (3, 'Корпус Nokia 3310'), "
                  "(4, 'Шлейф Nokia 6300')");
        c.execute("INSERT INTO storespareparts (id, idsparepartname, costrepair, count) VALUES "
                  "(1, 1, 100, 3), (2, 2, 200, 0), (3, 3, 50, 1), (4, 4, 20, 2)");
        questions = std::make_unique<ScriptedQuestions>();
        form = std::make_unique<TMainForm>(*questions);
        desk = std::make_unique<DeskData>(CurrentSession());
        form->bindData(*desk);
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        CurrentUser().LoadFromRow({"1", "admin", "Адмін", "0", "323584"});
        form->ConfigureAfterLogin();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(window());
        QVERIFY(panel());
    }

    void cleanup()
    {
        form.reset();
        desk.reset();
        questions.reset();
        db.reset();
        CurrentUser().Clear();
    }

    // The menu item shows the stock: the category tree left of the device lists and the
    // stock list under them; a second click while it shows changes nothing.
    void theMenuItemOpensTheStock()
    {
        QAction* item = stockItem();
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
        TPhonesForm* stock = window();
        QVERIFY(QTest::qWaitForWindowExposed(stock));
        QCOMPARE(stock->mode(), TPhonesForm::Mode::Stock);
        QCOMPARE(panel()->mode(), TStockPanel::StockMode);
        QVERIFY(panel()->isVisible());
        QVERIFY(panel()->stockGrid()->isVisible());
        QVERIFY(panel()->categoryTree()->isVisible());
        QVERIFY(stock->categoryArea()->isAncestorOf(panel()->categoryTree()));
        QVERIFY(stock->stockArea()->isAncestorOf(panel()));
        QCOMPARE(panel()->stockGrid()->model()->rowCount(), 4);
        QVERIFY(panel()->receiveButton()->isVisible());
        QVERIFY(!panel()->fitButton()->isVisible());

        const QPoint place = stock->pos() + QPoint(37, 23);
        stock->move(place);
        item->trigger();
        QCOMPARE(stock->pos(), place);
        QCOMPARE(stock->mode(), TPhonesForm::Mode::Stock);
    }

    // The card's request opens the stock for the order where the card asks, also over the
    // stock window already showing; the menu item then brings back the plain stock.
    void theCardsRequestOpensTheStockForTheOrder()
    {
        stockItem()->trigger();
        const QPoint at = form->pos() + QPoint(120, 80);
        Q_EMIT form->cardPage()->stockForOrderRequested(at);
        TPhonesForm* stock = window();
        QVERIFY(stock->isVisible());
        QCOMPARE(stock->mode(), TPhonesForm::Mode::OrderStock);
        QCOMPARE(panel()->mode(), TStockPanel::OrderStockMode);
        QCOMPARE(stock->pos(), at);
        QVERIFY(panel()->fitButton()->isVisible());
        QVERIFY(!panel()->receiveButton()->isVisible());

        stockItem()->trigger();
        QCOMPARE(stock->mode(), TPhonesForm::Mode::Stock);
        QCOMPARE(panel()->mode(), TStockPanel::StockMode);
    }

    // The stock modes are titled "Склад", the picker by the catalogue.
    void theStockModesAreTitledStock()
    {
        stockItem()->trigger();
        TPhonesForm* stock = window();
        QCOMPARE(stock->windowTitle(), QStringLiteral("Склад"));
        Q_EMIT form->cardPage()->stockForOrderRequested(form->pos() + QPoint(120, 80));
        QCOMPARE(stock->windowTitle(), QStringLiteral("Склад"));
        stock->PopupAt(QPoint(30, 40), {}, 0);
        QCOMPARE(stock->windowTitle(), QStringLiteral("Каталог пристроїв"));
    }

    // In Ukrainian, in both stock modes and with the movements shown, every button of the
    // stock area shows its whole text inside the window, and the list has room for lines.
    void everyButtonFitsWithItsWholeText()
    {
        stockItem()->trigger();
        TPhonesForm* stock = window();
        QVERIFY(QTest::qWaitForWindowExposed(stock));
        const auto check = [&](const char* when) {
            // The window takes the room that the stock side asks for.
            QCoreApplication::sendPostedEvents();
            const QRect inside = stock->rect();
            for (QToolButton* button : panel()->findChildren<QToolButton*>()) {
                if (!button->isVisibleTo(stock) || button->text().isEmpty() ||
                    !button->parentWidget()->isVisibleTo(stock))
                    continue;
                const QString what = QStringLiteral("%1: %2").arg(when, button->text());
                const QRect place(button->mapTo(stock, QPoint(0, 0)), button->size());
                QVERIFY2(inside.contains(place), qPrintable(what));
                // A worded button shows its whole text (a chip's × is a square of its own).
                if (button->text().contains(QRegularExpression(QStringLiteral("\\p{L}"))))
                    QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(what));
            }
            QTableView* grid = panel()->stockGrid();
            QVERIFY2(grid->viewport()->height() >= 3 * grid->verticalHeader()->defaultSectionSize(),
                     when);
            // Nothing of the panel lies over the list.
            const QRect list(grid->mapTo(stock, QPoint(0, 0)), grid->size());
            for (QToolButton* button : panel()->findChildren<QToolButton*>()) {
                if (button->isVisibleTo(stock) && button->parentWidget() == panel())
                    QVERIFY2(
                        !list.intersects(QRect(button->mapTo(stock, QPoint(0, 0)), button->size())),
                        qPrintable(button->text()));
            }
        };
        check("stock");
        // No empty band: without a chip the tabs stand at the top of the stock area.
        QCOMPARE(panel()->tab(StockTab::All)->y(), 0);
        panel()->brandChosen(QStringLiteral("Nokia"));
        QVERIFY(panel()->tab(StockTab::All)->y() > 0);
        check("stock with a chip");
        panel()->clearFilters();
        QCOMPARE(panel()->tab(StockTab::All)->y(), 0);
        panel()->showMovements(true);
        check("stock with movements");
        panel()->showMovements(false);
        Q_EMIT form->cardPage()->stockForOrderRequested(form->pos() + QPoint(20, 20));
        check("stock for the order");
    }

    // The upper area is laid out again when the splitter moves, and the thin bar under it hides
    // and shows it, by the mouse and by the keys, saying which it does.
    void theUpperAreaFollowsTheSplitterAndTheBar()
    {
        stockItem()->trigger();
        TPhonesForm* stock = window();
        QVERIFY(QTest::qWaitForWindowActive(stock));
        QSplitter* splitter = stock->splitter();
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        for (const int upper : {260, 160}) {
            splitter->setSizes({upper, total - upper});
            QCOMPARE(stock->upperArea()->height(), upper);
            const QRect models(stock->modelList()->mapTo(stock->upperArea(), QPoint(0, 0)),
                               stock->modelList()->size());
            const QRect button(stock->deleteModelButton()->mapTo(stock->upperArea(), QPoint(0, 0)),
                               stock->deleteModelButton()->size());
            QCOMPARE(button.bottom(), upper - 1);
            QCOMPARE(models.bottom() + 1, button.top());
        }

        QToolButton* bar = stock->upperAreaToggle();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->height() <= TPhonesForm::UpperToggleHeight);
        QCOMPARE(bar->accessibleName(), QStringLiteral("Сховати верхню панель"));
        const int gridBefore = panel()->stockGrid()->height();
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(!stock->upperArea()->isVisible());
        QVERIFY(panel()->stockGrid()->height() > gridBefore);
        QCOMPARE(bar->accessibleName(), QStringLiteral("Показати верхню панель"));
        // The bar is a stop of the Tab key, where Space shows the area again.
        QVERIFY(bar->focusPolicy() & Qt::TabFocus);
        bar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar, Qt::Key_Space);
        QVERIFY(stock->upperArea()->isVisible());
        QCOMPARE(bar->accessibleName(), QStringLiteral("Сховати верхню панель"));
        QCOMPARE(stock->upperArea()->height(), 160);
    }

    // Each stock mode keeps its own size: the stock does not take the height that the stock
    // for an order was given, either way round.
    void eachModeKeepsItsOwnSize()
    {
        stockItem()->trigger();
        TPhonesForm* stock = window();
        const QSize plain = stock->size();
        Q_EMIT form->cardPage()->stockForOrderRequested(form->pos() + QPoint(20, 20));
        stock->resize(stock->width(), plain.height() + 30);
        const QSize forOrder = stock->size();
        stock->close();
        stockItem()->trigger();
        QCOMPARE(stock->size(), plain);
        Q_EMIT form->cardPage()->stockForOrderRequested(form->pos() + QPoint(20, 20));
        QCOMPARE(stock->size(), forOrder);
    }

    // Enter in the brand or model list filters the stock as a double-click does, and the
    // window stays open.
    void enterInTheDeviceListsFiltersTheStock()
    {
        stockItem()->trigger();
        TPhonesForm* stock = window();
        QVERIFY(QTest::qWaitForWindowActive(stock));
        stock->modelList()->setFocus();
        stock->modelList()->setCurrentIndex(stock->modelList()->model()->index(0, 0));
        QTest::keyClick(stock->modelList(), Qt::Key_Return);
        QVERIFY(stock->isVisible());
        QCOMPARE(shownNames(), (QStringList{"Дисплей Nokia 3310", "Корпус Nokia 3310"}));
        panel()->clearFilters();
        stock->brandList()->setFocus();
        QTest::keyClick(stock->brandList(), Qt::Key_Enter);
        QVERIFY(stock->isVisible());
        QCOMPARE(stock->mode(), TPhonesForm::Mode::Stock);
        QCOMPARE(shownNames(),
                 (QStringList{"Дисплей Nokia 3310", "Корпус Nokia 3310", "Шлейф Nokia 6300"}));
    }

    // In the stock mode a double-click on a model filters the stock by its brand and model,
    // one on a brand by the brand; the picker's double-clicks leave the stock alone.
    void doubleClicksInTheDeviceListsFilterTheStock()
    {
        stockItem()->trigger();
        TPhonesForm* stock = window();
        QVERIFY(QTest::qWaitForWindowExposed(stock));
        QCOMPARE(desk->catalogues.brands()->text(QStringLiteral("name")), QStringLiteral("Nokia"));

        doubleClickRow(stock->modelList(), 0);
        QCOMPARE(desk->catalogues.models()->text(QStringLiteral("name")), QStringLiteral("3310"));
        QCOMPARE(shownNames(), (QStringList{"Дисплей Nokia 3310", "Корпус Nokia 3310"}));
        QCOMPARE(panel()->stockGrid()->model()->rowCount(), 2);

        panel()->clearFilters();
        doubleClickRow(stock->brandList(), 0);
        QCOMPARE(shownNames(),
                 (QStringList{"Дисплей Nokia 3310", "Корпус Nokia 3310", "Шлейф Nokia 6300"}));
        panel()->clearFilters();

        // In the picker the handlers are gone: no filter, and the window stays as it is.
        stock->SetMode(TPhonesForm::Mode::Picker);
        doubleClickRow(stock->modelList(), 0);
        QCOMPARE(shownNames().size(), 4);
        // Back in a stock mode (by way of the other one) the handlers are there again.
        stock->SetMode(TPhonesForm::Mode::OrderStock);
        stock->SetMode(TPhonesForm::Mode::Stock);
        doubleClickRow(stock->modelList(), 0);
        QCOMPARE(shownNames(), (QStringList{"Дисплей Nokia 3310", "Корпус Nokia 3310"}));
    }
};

QTEST_MAIN(StockWindowTest)
#include "stock_window_test.moc"
