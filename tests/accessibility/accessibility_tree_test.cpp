// Every window of the program as assistive technology sees it: the test opens each window,
// walks its accessible tree through Qt's accessibility interfaces (the same interfaces the
// desktop's accessibility bridge reads) and fails on any shown control that a screen reader
// could not name or would not know how to use.
//
// Qt and accessibility in a test (Qt 6.4): QAccessible::isActive() asks the platform's
// accessibility bridge, which on the offscreen platform is never switched on, and
// QAccessible::setActive(true) does not switch it on (it only tells the activation observers).
// The walk does not need it: QAccessible::queryAccessibleInterface makes the interfaces on
// request, active or not, and no root object has to be set. What is lost is the stream of
// events: QAccessible::updateAccessibility drops every event while inactive, even with an
// update handler installed, so the test reads names and states back instead of listening for
// their change events.
//
// A new window joins by one entry in `windows()` below.

#include "app/desk_data.h"
#include "app/main_form.h"
#include "catalogues/catalog_tree_form.h"
#include "catalogues/imei_part_form.h"
#include "catalogues/jobbers_form.h"
#include "catalogues/phones_form.h"
#include "data/dataset.h"
#include "data/widgets/db_memo.h"
#include "documents/document_form.h"
#include "locale/locales.h"
#include "orders/card_deadline_form.h"
#include "orders/cycle_costs_form.h"
#include "orders/date_time_picker_form.h"
#include "orders/widgets/order_card_page.h"
#include "setup/setup_form.h"
#include "setup/wizard_state.h"
#include "sms/send_sms_form.h"
#include "stock/receive_sparepart_form.h"
#include "stock/widgets/stock_panel.h"
#include "stock/widgets/stock_window.h"
#include "support/test_server.h"
#include "support/type_letter.h"
#include "ui/accessibility.h"
#include "ui/date_form.h"
#include "ui/image_tab.h"
#include "ui/list_box_form.h"
#include "ui/menu_caption.h"
#include "ui/message_dialog.h"
#include "ui/message_text.h"
#include "ui/scripted_questions.h"
#include "ui/skin_button.h"
#include "ui/skin_image.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"
#include "ui/window_opener.h"
#include "users/db_user.h"
#include "users/login_form.h"
#include "users/session.h"
#include "users/users_form.h"

#include <functional>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace mendora;

namespace {

using test::typeLetter;

// A row in TDBUser's layout for the administrator inserted in init, loaded as the current user
// before the main window is configured after login.
const TDBUser::TRow Administrator{"1", "admin", "Адмін", "0", "323584"};

// The roles of the controls a user works with: each needs a non-empty name.
bool isControlRole(QAccessible::Role role)
{
    // Tables, lists and trees count as controls because the view itself takes focus; their cells
    // are not walked.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// Roles that say nothing about what a control is.
bool isAnonymousRole(QAccessible::Role role)
{
    // A focusable or pressable node with one of these roles tells a screen reader nothing about
    // how to use it.
    return role == QAccessible::NoRole || role == QAccessible::Client ||
           role == QAccessible::Graphic || role == QAccessible::Pane;
}

QString describe(QAccessibleInterface* node)
{
    const QObject* object = node->object();
    // Example: an unnamed QLineEdit with the object name "OrderBox" reads as `QLineEdit OrderBox
    // "" (role 0x2a)`; a node with no QObject, such as a view's cell, reads as "item".
    return QStringLiteral("%1 \"%2\" (role 0x%3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) +
                          (object->objectName().isEmpty() ? QString() : u' ' + object->objectName())
                    : QStringLiteral("item"),
             node->text(QAccessible::Name))
        .arg(int(node->role()), 0, 16);
}

bool hasPressAction(QAccessibleInterface* node)
{
    QAccessibleActionInterface* actions = node->actionInterface();
    // A node with no action interface has no press action.
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// What is wrong with the shown part of a tree, one line per fault; `pageTabs` collects the
// shown tabs, for the walk to visit every page. The cells of tables and the items of lists are
// the views' data, not controls, and are left to the table and list roles.
void walk(QAccessibleInterface* node, QStringList& faults, QList<QAccessibleInterface*>& pageTabs,
          int depth = 0)
{
    // The depth cap ends the walk at 40 levels, so a tree that loops back on itself cannot recurse
    // without end.
    if (!node || depth > 40)
        return;
    const QAccessible::State state = node->state();
    // An invisible node is left out together with its whole subtree, so only what is on screen is
    // checked.
    if (state.invisible)
        return;
    const QAccessible::Role role = node->role();
    const QString name = node->text(QAccessible::Name).trimmed();
    QObject* object = node->object();
    // Focus only counts for widgets, so an item inside a view is not required to have a role on
    // account of being focusable.
    const bool focusable = state.focusable && object && object->isWidgetType();
    // A name that is only an ellipsis counts as none, as on a tool button whose sole text is "…".
    if (isControlRole(role) && (name.isEmpty() || name == u"…" || name == u"..."))
        faults << QStringLiteral("control without a name: ") + describe(node);
    if ((focusable || hasPressAction(node)) && isAnonymousRole(role))
        faults << QStringLiteral("control without a role: ") + describe(node);
    // A picture is named by what it shows, or kept out of the tree as decoration.
    if (role == QAccessible::Graphic && name.isEmpty())
        faults << QStringLiteral("image without a name: ") + describe(node);
    // inherits compares the full class name that moc records, so the namespace must be part of the
    // string.
    if (object && (object->inherits("mendora::TImageTab")) && role != QAccessible::PageTab)
        faults << QStringLiteral("tab without the page tab role: ") + describe(node);
    if (object && object->inherits("mendora::TTabStrip") && role != QAccessible::PageTabList)
        faults << QStringLiteral("tab strip without the page tab list role: ") + describe(node);
    // A strip with fewer than two page-tab children has nothing to switch between.
    if (role == QAccessible::PageTabList) {
        int tabs = 0;
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface* child = node->child(i);
                child && child->role() == QAccessible::PageTab)
                ++tabs;
        }
        if (tabs < 2)
            faults << QStringLiteral("tab strip with %1 page tabs: ").arg(tabs) + describe(node);
    }
    // Tabs are collected on every walk, including ones already pressed; faultsOf chooses the first
    // one not yet pressed.
    if (role == QAccessible::PageTab)
        pageTabs << node;
    // A view's items and a menu item's submenu are not walked here; menus are checked through
    // walkMenu.
    if ((object && object->inherits("QAbstractItemView")) || role == QAccessible::MenuItem)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), faults, pageTabs, depth + 1);
}

// The items of a menu and its submenus, shown or not.
void walkMenu(QMenu* menu, const QString& path, QStringList& faults)
{
    // Going through the menu's own interface covers menus that are closed while the window is
    // walked.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(menu);
    if (!node) {
        faults << path + QStringLiteral(": no accessible menu");
        return;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* item = node->child(i);
        // Separators carry no name, so they are skipped.
        if (!item || item->role() == QAccessible::Separator)
            continue;
        const QString name = item->text(QAccessible::Name).trimmed();
        if (item->role() != QAccessible::MenuItem || name.isEmpty())
            faults << path + QStringLiteral(": menu item without role or name: ") + describe(item);
    }
    // Submenus are walked with the path extended by the action's text, for example "menu/Профіль",
    // so each fault says where it sits.
    for (QAction* action : menu->actions()) {
        if (action->menu())
            walkMenu(action->menu(), path + u'/' + action->text(), faults);
    }
}

// Walks a shown window, then presses each page tab it has not pressed yet (through the tab's
// own press action, as assistive technology would) and walks again, until every page of every
// strip has been seen.
QStringList faultsOf(QWidget* window)
{
    QStringList faults;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return {QStringLiteral("no accessible interface")};
    const QAccessible::Role role = root->role();
    if (role != QAccessible::Window && role != QAccessible::Dialog)
        faults << QStringLiteral("the window is no frame: ") + describe(root);
    // The name must equal the title exactly, and an empty title fails even when the name matches
    // it.
    if (root->text(QAccessible::Name) != window->windowTitle() || window->windowTitle().isEmpty())
        faults << QStringLiteral("the window is not named by its title: ") + describe(root);
    // Keyed by the tab's QObject, which stays the same from one walk to the next.
    QSet<QObject*> pressed;
    // Every round walks the whole window again, because a pressed tab reveals a page whose
    // controls and nested strips only appear then; 100 rounds bound the loop if tabs keep
    // appearing.
    for (int round = 0; round < 100; ++round) {
        QList<QAccessibleInterface*> tabs;
        QStringList found;
        walk(root, found, tabs);
        // Pages seen in every round are walked again each time, so a fault already reported is not
        // added a second time.
        for (const QString& fault : std::as_const(found)) {
            if (!faults.contains(fault))
                faults << fault;
        }
        QAccessibleInterface* next = nullptr;
        for (QAccessibleInterface* tab : std::as_const(tabs)) {
            if (!pressed.contains(tab->object())) {
                next = tab;
                break;
            }
        }
        if (!next)
            break;
        // The tab is marked before it is pressed, so a tab that cannot be pressed is still passed
        // over and the loop moves on to the next.
        pressed.insert(next->object());
        if (!hasPressAction(next)) {
            faults << QStringLiteral("tab without a press action: ") + describe(next);
            continue;
        }
        next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The selection is read back at once; no change event is awaited, since none is delivered
        // here.
        if (!next->state().selected)
            faults << QStringLiteral("a pressed tab is not selected: ") + describe(next);
    }
    return faults;
}

} // namespace

class AccessibilityTreeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TMainForm> mainForm;
    std::unique_ptr<DeskData> desk;
    std::unique_ptr<TLoginForm> loginForm;
    std::unique_ptr<TUsersForm> usersForm;
    std::unique_ptr<TJobbersForm> jobbersForm;
    std::unique_ptr<TImeiPartForm> imeiPartForm;
    std::unique_ptr<TDateForm> dateForm;
    std::unique_ptr<TMessageDlgForm> messageDialog;
    std::unique_ptr<setup::WizardState> wizard;
    std::unique_ptr<TSetupForm> setupForm;
    QLineEdit dateTarget;

    // One row of the data-driven test: the row's name, how to open the window, and which menus to
    // walk beside it.
    struct WindowCase
    {
        const char* name;
        // Opens the window as the user would meet it and returns it.
        std::function<QWidget*()> open;
        // The window's menus, which open apart from it.
        std::function<QList<QMenu*>()> menus = [] { return QList<QMenu*>{}; };
    };

    // Every window of the program. A new window joins with one entry.
    QList<WindowCase> windows()
    {
        // Built afresh on each call, with lambdas that capture this, so they reach the forms init
        // made for the current row.
        return {
            {"login", [this] { return show(loginForm.get()); },
             [this] {
                 return QList<QMenu*>{loginForm->languageMenu(), loginForm->idleTimeMenu()};
             }},
            {"main window", [this] { return show(mainForm.get()); },
             [this] {
                 QList<QMenu*> menus{mainForm->fileMenu(), mainForm->documentsMenu()};
                 // Each of the three row arrows has its own menu.
                 for (const int arrow :
                      {TMainForm::AcceptArrow, TMainForm::StartArrow, TMainForm::CompleteArrow})
                     menus << mainForm->arrowMenu(arrow);
                 return menus;
             }},
            {"users", [this] { return show(usersForm.get()); }},
            {"backup",
             [this] { return show(mainForm->windows()->window(QStringLiteral("BackupForm"))); }},
            {"clients",
             [this] { return show(mainForm->windows()->window(QStringLiteral("ClientsForm"))); }},
            {"IMEI prefix import",
             [this] {
                 return show(mainForm->windows()->window(QStringLiteral("ImeiPrefixImportForm")));
             }},
            {"fault picker",
             [this] {
                 // Pickers open themselves at a given point instead of through show().
                 mainForm->faultsForm()->ShowAt(QPoint(40, 40));
                 return static_cast<QWidget*>(mainForm->faultsForm());
             }},
            {"work picker",
             [this] {
                 mainForm->worksForm()->ShowAt(QPoint(40, 40));
                 return static_cast<QWidget*>(mainForm->worksForm());
             }},
            {"device picker",
             [this] {
                 // The device picker is the catalogue window opened as a popup; turning the types
                 // on brings its types area into the walk.
                 auto* picker = static_cast<TPhonesForm*>(
                     mainForm->windows()->window(QStringLiteral("PhonesForm")));
                 picker->PopupAt(QPoint(40, 40), {}, 0);
                 picker->setTypesShown(true);
                 return static_cast<QWidget*>(picker);
             }},
            {"IMEI models",
             [this] {
                 // A match is given so the list has an entry to show.
                 imeiPartForm->setMatches({{QStringLiteral("Samsung"), QStringLiteral("S9")}});
                 // dateTarget is a line edit that is never shown; it only anchors the popups and
                 // the calendar.
                 imeiPartForm->ShowUnder(&dateTarget);
                 return static_cast<QWidget*>(imeiPartForm.get());
             }},
            {"technician list",
             [this] {
                 jobbersForm->ShowForField(QPoint(40, 40), &dateTarget);
                 return static_cast<QWidget*>(jobbersForm.get());
             }},
            {"general list",
             [this] {
                 TListBoxForm* list = mainForm->listBoxForm();
                 list->ShowTextList(
                     QPoint(40, 40), {}, this, [](QListWidget*) {},
                     {QStringLiteral("servicecenter"), QStringLiteral("archive")}, 200);
                 return static_cast<QWidget*>(list);
             }},
            {"deadline picker",
             [this] {
                 TDateTimePickerForm* picker =
                     mainForm->cardPage()->cycleCosts()->deadlinePanel()->picker();
                 picker->propose();
                 return show(picker);
             }},
            {"SMS message",
             [this] {
                 mainForm->sendSmsForm()->ShowForNumber({}, QStringLiteral("+380501234567"),
                                                        QPoint(40, 40));
                 return static_cast<QWidget*>(mainForm->sendSmsForm());
             }},
            {"SMS settings",
             [this] {
                 return show(mainForm->windows()->window(QStringLiteral("SmsSettingsForm")));
             }},
            {"calendar",
             [this] {
                 dateForm->setTarget(&dateTarget);
                 dateForm->ShowCalendar();
                 return static_cast<QWidget*>(dateForm.get());
             }},
            {"documents",
             [this] { return show(mainForm->windows()->window(QStringLiteral("DocumentForm"))); },
             [this] {
                 return QList<QMenu*>{
                     static_cast<TDocumentForm*>(
                         mainForm->windows()->window(QStringLiteral("DocumentForm")))
                         ->selectorMenu()};
             }},
            {"statistics",
             [this] {
                 return show(mainForm->windows()->window(QStringLiteral("PersonalStatsForm")));
             }},
            {"efficiency",
             [this] {
                 return show(mainForm->windows()->window(QStringLiteral("VisualReportForm")));
             }},
            {"stock",
             [this] {
                 // The catalogue window appears in three rows, one per mode, so the controls each
                 // mode shows are all walked.
                 OpenStockWindow(*catalogueWindow());
                 return static_cast<QWidget*>(catalogueWindow());
             }},
            {"stock for an order",
             [this] {
                 OpenOrderStockWindow(*catalogueWindow(), QPoint(40, 40));
                 catalogueWindow()->setTypesShown(true);
                 return static_cast<QWidget*>(catalogueWindow());
             }},
            {"stock without its upper area",
             [this] {
                 OpenStockWindow(*catalogueWindow());
                 catalogueWindow()->setUpperAreaShown(false);
                 return static_cast<QWidget*>(catalogueWindow());
             }},
            {"report preview",
             [this] {
                 return show(mainForm->windows()->window(QStringLiteral("ReportPreviewForm")));
             }},
            {"stock dialog",
             [this] {
                 // The stock dialog belongs to the panel inside the catalogue window and is
                 // prepared for receiving before it is shown.
                 TStockPanel* panel = catalogueWindow()->findChild<TStockPanel*>();
                 panel->dialog()->PrepareStockDialog(StockCommands::Receive);
                 return show(panel->dialog());
             }},
            {"install wizard, language", [this] { return showWizardAt(0); }},
            {"install wizard, welcome", [this] { return showWizardAt(1); }},
            {"install wizard, features", [this] { return showWizardAt(2); }},
            {"install wizard, folders", [this] { return showWizardAt(3); }},
            {"install wizard, ready", [this] { return showWizardAt(4); }},
            {"message dialog",
             [this] {
                 // The last field gives the dialog its check box, so that control is walked too.
                 messageDialog->Prepare({QStringLiteral("Видалити профіль користувача?"),
                                         MessageKind::Warning,
                                         YesNoButtons,
                                         {},
                                         QStringLiteral("Більше не питати")});
                 return show(messageDialog.get());
             }},
        };
    }

    // The device catalogue window, which is the stock window in its stock modes.
    TPhonesForm* catalogueWindow() const
    {
        return static_cast<TPhonesForm*>(mainForm->windows()->window(QStringLiteral("PhonesForm")));
    }

    // The install wizard, led on by Next as far as a page.
    QWidget* showWizardAt(int steps)
    {
        // Each call makes a fresh wizard from the setup ini built into the test, with a given
        // language code, a stub server lookup and a fixed folder proposal, so the pages do not
        // depend on the machine the test runs on.
        wizard = std::make_unique<setup::WizardState>(
            setup::IniFile::load(QStringLiteral(MENDORA_SETUP_INI)), QStringLiteral("0x0422"),
            [] {
                return setup::FoundServer{false, QStringLiteral("/usr")};
            },
            setup::FolderProposal{QStringLiteral("/home/u/.local/opt/mendora"),
                                  QStringLiteral("/home/u/srv"), false});
        // The text callback returns an empty string for any input.
        setupForm = std::make_unique<TSetupForm>(*wizard, *questions,
                                                 [](const auto&) { return QString(); });
        setupForm->show();
        for (int step = 0; step < steps; ++step)
            setupForm->Next();
        return setupForm.get();
    }

    // Returns the window it showed, so the case lambdas can show and return in one step.
    static QWidget* show(QWidget* window)
    {
        window->show();
        return window;
    }

private Q_SLOTS:
    void init()
    {
        // The language is set before any form is built; the tests expect the Cyrillic names this
        // language gives.
        Locales().SetLanguageQuiet(1058);
        db = std::make_unique<test::ScratchDatabase>(false);
        // Two active workers with empty password hashes; worker 1 matches the Administrator row
        // above.
        db->connection().execute(
            "INSERT INTO workers (id, name, login, active, userrole, hashpassword) VALUES "
            "(1, 'Адмін', 'admin', 1, 323584, ''), (3, 'Майстер', 'tech', 1, 2, '')");
        // The rows' dates and states are what paintedCellsReadAsShown checks the term, date and
        // status cells against.
        db->connection().execute(
            "INSERT INTO maindatabase (id, docnum, statemain, stateextended, client, devicename, "
            "imei, daterec) VALUES (1, 101, 1, 0, 'Іваненко Петро', 'Samsung A52', "
            "'356789012345678', '2026-12-01'), (2, 102, 2, 2, 'Коваль Олена', 'Xiaomi Redmi 9', "
            "'35123', '2026-12-05')");
        db->connection().execute("INSERT INTO mobilefaults (id, idmobilerepair, statemain) VALUES "
                                 "(10, 1, 1), (20, 2, 2)");
        // The scripted questions exist first, because the main window takes them by reference.
        questions = std::make_unique<ScriptedQuestions>();
        loginForm = std::make_unique<TLoginForm>();
        mainForm = std::make_unique<TMainForm>(*questions);
        desk = std::make_unique<DeskData>(CurrentSession());
        mainForm->bindData(*desk);
        usersForm = std::make_unique<TUsersForm>();
        // Set before bindWorkers, as TUsersForm requires, so the users window asks its questions
        // through the scripted service.
        usersForm->setQuestions(questions.get());
        usersForm->bindWorkers(desk->users.workers());
        jobbersForm = std::make_unique<TJobbersForm>();
        imeiPartForm = std::make_unique<TImeiPartForm>();
        jobbersForm->setDataSource(desk->users.activeWorkers());
        dateForm = std::make_unique<TDateForm>();
        messageDialog = std::make_unique<TMessageDlgForm>();
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        desk->users.workers()->open();
        desk->users.activeWorkers()->open();
        // The current user is cleared in cleanup, so no user carries over into the next test.
        CurrentUser().LoadFromRow(Administrator);
        mainForm->ConfigureAfterLogin();
    }

    void cleanup()
    {
        // Torn down so that forms go before the desk data they are bound to, the desk before the
        // scratch database, and the current user is cleared last.
        setupForm.reset();
        wizard.reset();
        messageDialog.reset();
        dateForm.reset();
        imeiPartForm.reset();
        jobbersForm.reset();
        usersForm.reset();
        mainForm.reset();
        desk.reset();
        loginForm.reset();
        questions.reset();
        db.reset();
        CurrentUser().Clear();
    }

    // Each row holds an index into windows(); the test body calls windows() again to get its
    // entry.
    void everyControlOfEveryWindowHasARoleAndAName_data()
    {
        QTest::addColumn<int>("window");
        const QList<WindowCase> all = windows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }

    void everyControlOfEveryWindowHasARoleAndAName()
    {
        QFETCH(int, window);
        // A fresh list, so its lambdas reach the forms init made for this row.
        const WindowCase entry = windows().at(window);
        QWidget* shown = entry.open();
        // Waits until the window is on screen, so the visibility states read by the walk are
        // final.
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QStringList faults = faultsOf(shown);
        // Menu faults go into the same list as the window's, so one failure message reports both.
        for (QMenu* menu : entry.menus())
            walkMenu(menu, menu->objectName(), faults);
        // The failure message holds every fault, one per line.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The walk itself: a window with an unnamed box, an unnamed button and a focusable
    // plain widget yields one fault each, and a strip with a single tab is reported.
    void theWalkCatchesAnonymousControls()
    {
        // Expected from what follows: the unnamed line edit and the "…" tool button give two
        // unnamed controls, the focusable plain widget gives the one control without a role, the
        // pixmap label gives the unnamed image, and the strip gives the one-tab fault.
        QWidget window;
        window.setWindowTitle(QStringLiteral("Перевірка"));
        new QLineEdit(&window);
        (new QToolButton(&window))->setText(QStringLiteral("…"));
        (new QWidget(&window))->setFocusPolicy(Qt::StrongFocus);
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        (new QLabel(&window))->setPixmap(picture);
        auto* pages = new QStackedWidget(&window);
        auto* strip = new TTabStrip(pages, &window);
        // A single tab, so the strip has fewer than two.
        strip->addTab(101, QStringLiteral("Вхід"), new QWidget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = faultsOf(&window);
        QCOMPARE(faults.filter(QStringLiteral("control without a name")).size(), 2);
        QCOMPARE(faults.filter(QStringLiteral("without a role")).size(), 1);
        QCOMPARE(faults.filter(QStringLiteral("with 1 page tabs")).size(), 1);
        QCOMPARE(faults.filter(QStringLiteral("image without a name")).size(), 1);
        // Plain Qt windows are client areas, not frames.
        QCOMPARE(faults.filter(QStringLiteral("no frame")).size(), 1);
    }

    // The same in English: the names follow the language.
    void theNamesFollowTheLanguage()
    {
        TLocales& locales = Locales();
        // Loads the catalogue from the locale file, so there is another language to switch to.
        QVERIFY(locales.LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        const auto nameOf = [](QObject* object) {
            return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
        };
        TSkinButton* accept = mainForm->rowButton(TMainForm::AcceptButton);
        TSkinButton* acceptArrow = mainForm->rowButton(TMainForm::AcceptArrow);
        QCOMPARE(nameOf(accept->panel()), QStringLiteral("Прийняти"));
        QCOMPARE(nameOf(mainForm->faultsPickButton()), QStringLiteral("Вибрати несправність"));
        QCOMPARE(nameOf(mainForm->minimiseImage()), QStringLiteral("Згорнути"));
        QCOMPARE(nameOf(loginForm->loginBox()), QStringLiteral("Профіль"));
        // Language 1033 must give each name with no Cyrillic letter, which shows the names are
        // translated.
        locales.SetLanguage(1033);
        const QStringList names{nameOf(accept->panel()),
                                nameOf(acceptArrow->panel()),
                                nameOf(mainForm->faultsPickButton()),
                                nameOf(mainForm->minimiseImage()),
                                nameOf(loginForm->loginBox()),
                                nameOf(loginForm->usersPicker()->panel()),
                                nameOf(mainForm->pageTabs()->tab(TMainForm::CardTab)),
                                nameOf(loginForm.get())};
        // The language is restored before any check, so a failing check cannot leave the next test
        // in the other language.
        locales.SetLanguage(1058);
        for (const QString& name : names) {
            QVERIFY2(!name.isEmpty(), qPrintable(names.join(u'|')));
            for (const QChar c : name)
                QVERIFY2(c.script() != QChar::Script_Cyrillic, qPrintable(name));
        }
        // A hint ends with the button's shortcut in brackets.
        QVERIFY(accept->hint().endsWith(QStringLiteral("(Ctrl+1)")));
    }

    // The painted columns read as the screen shows them: icons by the names of the state and
    // flag, days and dates as drawn, the rights as the users window writes them.
    void paintedCellsReadAsShown()
    {
        mainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainForm.get()));
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(mainForm->orderGrid());
        QVERIFY(grid && grid->tableInterface());
        const auto cell = [grid](int row, int column) {
            QAccessibleInterface* item = grid->tableInterface()->cellAt(row, column);
            // A missing cell reads as "<no cell>", so the comparison fails with a readable value.
            return item ? item->text(QAccessible::Name) : QStringLiteral("<no cell>");
        };
        QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("База даних"));

        // The term column counts the days from the first order's date to today, so the expected
        // number is computed rather than fixed.
        const int days = QDate(2026, 12, 1).daysTo(QDate::currentDate());
        // Columns: Док., Статус, Термін, Прийнято, IMEI.
        QCOMPARE(cell(0, 1), QStringLiteral("Прийнятий"));
        QCOMPARE(cell(0, 2), QString::number(days));
        QCOMPARE(cell(0, 3), QStringLiteral("01.12.2026"));
        // The second order's two states read as one name, joined by a comma.
        QCOMPARE(cell(1, 1), QStringLiteral("В ремонті, Нова вартість"));
        QCOMPARE(cell(1, 4), QStringLiteral("35123"));

        usersForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(usersForm.get()));
        QAccessibleInterface* users = QAccessible::queryAccessibleInterface(usersForm->grid());
        QVERIFY(users && users->tableInterface());
        // Compared with what the model itself gives for AccessibleTextRole, since the rights text
        // depends on the password and role bits of the row.
        const QModelIndex rights = usersForm->grid()->model()->index(0, 2);
        const QString drawn = rights.data(Qt::AccessibleTextRole).toString();
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(users->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), drawn);
    }

    // Captions name their boxes (a screen reader reads "Пароль" on entering the box), and the
    // message dialog's question is read with it.
    void captionsNameTheirBoxes()
    {
        const auto nameOf = [](QObject* object) {
            return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
        };
        QCOMPARE(nameOf(loginForm->passwordBox()), QStringLiteral("Пароль"));
        QCOMPARE(nameOf(loginForm->serverBox()), QStringLiteral("Сервер"));
        QCOMPARE(nameOf(loginForm->portBox()), QStringLiteral("Порт"));
        QCOMPARE(nameOf(loginForm->databaseBox()), QStringLiteral("База даних"));
        QCOMPARE(nameOf(usersForm->loginEdit()), QStringLiteral("Профіль"));
        QCOMPARE(nameOf(usersForm->nameEdit()), QStringLiteral("Дані користувача"));
        QCOMPARE(nameOf(usersForm->memoEdit()), QStringLiteral("Примітки"));
        // accessBox(6) is the seventh box of the matrix; its name is two captions joined by a
        // colon.
        QCOMPARE(nameOf(usersForm->accessBox(6)), QStringLiteral("Адміністратор: Адміністратор"));
        QCOMPARE(nameOf(mainForm->faultsMemo()), QStringLiteral("Заявлені несправності"));

        // The dialog is named by the kind of message and described by the question.
        messageDialog->Prepare(
            {QStringLiteral("Видалити профіль користувача?"), MessageKind::Warning, YesNoButtons});
        messageDialog->show();
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(messageDialog.get());
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Попередження"));
        QCOMPARE(dialog->text(QAccessible::Description),
                 QStringLiteral("Видалити профіль користувача?"));
        QAccessibleInterface* text =
            QAccessible::queryAccessibleInterface(messageDialog->messageText());
        QCOMPARE(text->role(), QAccessible::StaticText);
        QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Видалити профіль користувача?"));
        QAccessibleInterface* no =
            QAccessible::queryAccessibleInterface(messageDialog->buttons()[1]->panel());
        QCOMPARE(no->role(), QAccessible::Button);
        QCOMPARE(no->text(QAccessible::Name), QStringLiteral("Ні"));
        // The No button's accelerator is the Alt key with its Cyrillic letter.
        QCOMPARE(no->text(QAccessible::Accelerator), QStringLiteral("Alt+Н"));
    }

    // "Файл" opens by F10 and Alt+Ф, "Документи" by Alt+Д, and the menus lead on by keys to
    // the users window and the log-out; the row's commands run by Ctrl and their number, as
    // their hints say.
    void theMainWindowAnswersTheKeyboard()
    {
        mainForm->show();
        // The window must be active before the menu keys reach it.
        mainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainForm.get()));
        QWidget* grid = mainForm->orderGrid();
        grid->setFocus();
        QMenu* file = mainForm->fileMenu();
        // Reads whether the menu is open, then closes it, so the next key starts with every menu
        // closed.
        const auto shown = [](QMenu* menu) {
            const bool visible = menu->isVisible();
            menu->hide();
            return visible;
        };
        QTest::keyClick(grid, Qt::Key_F10);
        QVERIFY(shown(file));
        typeLetter(grid, QChar(0x424), Qt::AltModifier); // Ф
        QVERIFY(shown(file));
        typeLetter(grid, QChar(0x414), Qt::AltModifier); // Д
        QVERIFY(shown(mainForm->documentsMenu()));

        // F10, Down past the other windows and the disabled "Склад" to "Профіль", Right into it,
        // past "Статистика" to "Вихід з профілю", Enter.
        QSignalSpy logOut(mainForm.get(), &TMainForm::logOutRequested);
        QTest::keyClick(grid, Qt::Key_F10);
        QCOMPARE(file->activeAction()->text(), QStringLiteral("Користувачі"));
        // Moves down at most once per action, stopping at the first action that has a submenu,
        // which must be "Профіль".
        for (int step = 0; step < file->actions().size() && !file->activeAction()->menu(); ++step)
            QTest::keyClick(file, Qt::Key_Down);
        QCOMPARE(file->activeAction()->text(), QStringLiteral("Профіль"));
        QTest::keyClick(file, Qt::Key_Right);
        QMenu* profile = file->activeAction()->menu();
        QTRY_VERIFY(profile->isVisible());
        // The submenu may open with no action active or with "Статистика" active; these Downs
        // bring either case to "Вихід з профілю".
        if (!profile->activeAction())
            QTest::keyClick(profile, Qt::Key_Down);
        if (profile->activeAction()->text() == QStringLiteral("Статистика"))
            QTest::keyClick(profile, Qt::Key_Down);
        QCOMPARE(profile->activeAction()->text(), QStringLiteral("Вихід з профілю"));
        QTest::keyClick(profile, Qt::Key_Return);
        QCOMPARE(logOut.count(), 1);

        const QStringList captions{QStringLiteral("Прийняти"),  QStringLiteral("Ремонтувати"),
                                   QStringLiteral("Завершити"), QStringLiteral("В борг"),
                                   QStringLiteral("Видати"),    QStringLiteral("Повернути")};
        // The six row buttons in the order of their Ctrl+1 to Ctrl+6 shortcuts, matching the
        // captions above.
        const int buttons[] = {TMainForm::AcceptButton,   TMainForm::StartButton,
                               TMainForm::CompleteButton, TMainForm::CreditButton,
                               TMainForm::IssueButton,    TMainForm::ReturnButton};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(mainForm->rowButton(buttons[i])->hint(),
                     QStringLiteral("%1 (Ctrl+%2)").arg(captions[i]).arg(i + 1));
        }
        for (const int arrow :
             {TMainForm::AcceptArrow, TMainForm::StartArrow, TMainForm::CompleteArrow})
            QVERIFY(mainForm->rowButton(arrow)->hint().contains(QStringLiteral("Alt+")));
        QVERIFY(mainForm->documentsButton()->hint().contains(QStringLiteral("Alt+Д")));
        // Ctrl+1 is "Прийняти": it asks its question.
        questions->answer(MessageResult::No);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked().first().text, QStringLiteral("Прийняти новий телефон?"));
        // Alt+1 opens the menu of the arrow beside it.
        QTest::keyClick(grid, Qt::Key_1, Qt::AltModifier);
        QVERIFY(shown(mainForm->arrowMenu(TMainForm::AcceptArrow)));
    }

    // States and actions: the selected tab, a disabled button, a pressed chrome image.
    void statesAndActions()
    {
        loginForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(loginForm.get()));
        TTabStrip* tabs = loginForm->tabs();
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(tabs);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        // Tab 102 of the login strip starts out not selected.
        QAccessibleInterface* connection = QAccessible::queryAccessibleInterface(tabs->tab(102));
        QVERIFY(!connection->state().selected);
        // Pressing through accessibility must select the tab, make it the active one and unselect
        // tab 101.
        connection->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tabs->activeNumber(), 102);
        QVERIFY(connection->state().selected);
        QVERIFY(!QAccessible::queryAccessibleInterface(tabs->tab(101))->state().selected);

        TSkinButton* disconnect = loginForm->disconnectButton();
        // A disabled button shows the disabled state and ignores a press; once enabled again, one
        // press gives exactly one click.
        disconnect->setEnabled(false);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(disconnect->panel());
        QVERIFY(button->state().disabled);
        QSignalSpy clicked(disconnect, &TSkinButton::clicked);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 0);
        disconnect->setEnabled(true);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);

        QAccessibleInterface* minimise = QAccessible::queryAccessibleInterface(
            loginForm->findChild<TTitleStrip*>()->minimiseImage());
        QCOMPARE(minimise->role(), QAccessible::Button);
        QCOMPARE(minimise->text(QAccessible::Name), QStringLiteral("Згорнути"));
        // The program's icon on a title strip is decoration, out of the tree; on the message
        // dialog it tells the kind of message.
        const auto iconShown = [](TTitleStrip* strip) -> QAccessibleInterface* {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(strip);
            for (int i = 0; i < node->childCount(); ++i) {
                if (node->child(i) && node->child(i)->object() == strip->icon())
                    return node->child(i);
            }
            return nullptr;
        };
        QVERIFY(!iconShown(loginForm->findChild<TTitleStrip*>()));
        // The strip still has children, so only the icon is missing from it.
        QVERIFY(QAccessible::queryAccessibleInterface(loginForm->findChild<TTitleStrip*>())
                    ->childCount() > 0);
        const struct
        {
            MessageKind kind;
            const char* name;
        } kinds[] = {{MessageKind::Warning, "Попередження"},
                     {MessageKind::Error, "Помилка"},
                     {MessageKind::Information, "Інформація"},
                     {MessageKind::Confirmation, "Підтвердження"}};
        // Each kind names its icon; the custom title does not change that name.
        for (const auto& k : kinds) {
            messageDialog->Prepare(
                {QStringLiteral("Текст"), k.kind, OkButton, QStringLiteral("Свій заголовок")});
            QAccessibleInterface* icon = iconShown(messageDialog->titleStrip());
            QVERIFY2(icon, k.name);
            QCOMPARE(icon->role(), QAccessible::Graphic);
            QCOMPARE(icon->text(QAccessible::Name), QString::fromUtf8(k.name));
        }
    }

    // A label that becomes a menu's opener after something asked for its interface ("Файл"
    // while a screen reader runs: the label announces its text as it is made) is a menu button
    // with a press action all the same, and a list made known late is a list.
    void lateKitControlsAreSeenAsTheyAre()
    {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Файл"), &window);
        QMenu menu;
        menu.addAction(QStringLiteral("Клієнти"));
        // Before TMenuCaption attaches, the label's interface is plain static text.
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->role(), QAccessible::StaticText);
        new TMenuCaption(label, &menu);
        // Asked again after TMenuCaption attaches, the same label must report the menu-button role
        // and a press action.
        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(caption->role(), QAccessible::ButtonMenu);
        QCOMPARE(caption->text(QAccessible::Name), QStringLiteral("Файл"));
        QVERIFY(hasPressAction(caption));

        auto* list = new QTableView(&window);
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->role(), QAccessible::Table);
        // SetAccessibleList changes a table view's role after its interface has already been made.
        SetAccessibleList(list);
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->role(), QAccessible::List);

        // The main window's own "Файл".
        QAccessibleInterface* file = QAccessible::queryAccessibleInterface(
            mainForm->findChild<QLabel*>(QStringLiteral("FileLabel")));
        QVERIFY(hasPressAction(file));
    }
};

// Creates the application the accessibility interfaces need and runs every private slot as a test.
QTEST_MAIN(AccessibilityTreeTest)
#include "accessibility_tree_test.moc"
