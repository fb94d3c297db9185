/*
 * Describes the main window's menus as one static table of rows and builds the menus from it. Each
 * row names its menu, a submenu path, a caption (empty for a separator) and a role. It also gives
 * a window for the WindowOpener, a command run on MainWindowCommands, or a way to show a window.
 * TMainMenus builds the File and Documents menus and the three arrow menus of the order buttons.
 * makeWindows registers the row windows with the opener, applyRoles hides items by role, and
 * registerTexts hands every menu item to the text registry.
 */
#include "app/widgets/main_menus.h"

#include "app/desk_data.h"
#include "backup/backup_form.h"
#include "catalogues/imei_prefix_import_form.h"
#include "catalogues/phones_form.h"
#include "clients/clients_form.h"
#include "documents/document_form.h"
#include "locale/text_registration.h"
#include "sms/sms_settings_form.h"
#include "statistics/personal_stats_form.h"
#include "statistics/visual_report_form.h"
#include "stock/widgets/stock_window.h"
#include "ui/window_opener.h"
#include "users/role_masks.h"
#include "users/users_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMap>
#include <QMenu>

namespace mendora {

namespace {

// The action whose button carries each arrow menu, in arrow order.
const int ArrowActions[] = {OrderAction::Accept, OrderAction::Start, OrderAction::Complete};

void openDocument(QWidget* window, int number)
{
    // The window must be a TDocumentForm. The number picks the document as the Documents rows use
    // it: 1 acceptance, 2 work warranty, 3 completed works act.
    static_cast<TDocumentForm*>(window)->OpenDocument(number, nullptr);
}

// A row of "Звіти": the report and where it goes.
std::function<void(const MainWindowCommands&)> report(ReportKind kind, ReportOutput output)
{
    // Does nothing while the main window has given no runReport.
    return [kind, output](const MainWindowCommands& c) {
        if (c.runReport)
            c.runReport(kind, output);
    };
}

} // namespace

const QList<MenuRow>& MainMenuRows()
{
    using M = MenuRow;
    // Built once, on the first call. Rows keep this order in the menus, and each submenu appears
    // where its first row is.
    static const QList<MenuRow> rows = {
        {M::File, u"", u"Користувачі", roles::Administrator, u"UsersForm",
         [](WindowContext& context) -> QWidget* {
             auto* form = new TUsersForm;
             // Its questions (a new user without a password, the last administrator) in the
             // program's message dialog.
             form->setQuestions(&context.questions);
             form->bindWorkers(context.data.users.workers());
             return form;
         }},
        {M::File, u"", u"Резервна копія…", roles::Administrator, u"BackupForm",
         [](WindowContext& context) -> QWidget* {
             // The connection parameters are read each time the form calls the function, not when
             // the form is made.
             return new TBackupForm([&dm = context.data.dm] { return dm.connection().params(); },
                                    context.questions);
         }},
        {M::File, u"", u"Налаштування SMS…", roles::Administrator, u"SmsSettingsForm",
         [](WindowContext& context) -> QWidget* {
             return new TSmsSettingsForm(ProgramSmsSettings(), context.questions);
         }},
        {M::File, u"", u"Клієнти", 0, u"ClientsForm",
         [](WindowContext& context) -> QWidget* {
             auto* form = new TClientsForm;
             form->setQuestions(&context.questions);
             form->bind(context.data.clients, context.data.orders.list());
             return form;
         }},
        {M::File, u"", u"Каталог пристроїв", 0, u"PhonesForm",
         [](WindowContext& context) -> QWidget* {
             // The one device picker; the order card drops it down by PopupAt. The stock
             // window is the same window in its stock modes.
             auto* form = new TPhonesForm(context.data.catalogues, context.questions);
             HostStockPanel(*form, context.data);
             return form;
         }},
        {M::File, u"", u"Склад", 0, u"PhonesForm", nullptr, nullptr,
         [](QWidget* window) { OpenStockWindow(*static_cast<TPhonesForm*>(window)); }},
        {M::File, u"", u"Імпорт префіксів IMEI…", roles::Administrator, u"ImeiPrefixImportForm",
         [](WindowContext& context) -> QWidget* {
             return new TImeiPrefixImportForm(
                 [&dm = context.data.dm] { return dm.connection().params(); }, context.questions);
         }},
        {M::File, u"Профіль", u"Статистика", 0, u"PersonalStatsForm",
         [](WindowContext& context) -> QWidget* {
             return new TPersonalStatsForm(
                 [&dm = context.data.dm] { return dm.connection().params(); }, context.data.users,
                 context.data.statistics, context.questions);
         }},
        {M::File, u"Профіль", u"Вихід з профілю", 0, u"", nullptr,
         [](const MainWindowCommands& c) { c.logOut(); }},
        {M::File, u"", u""},
        {M::File, u"", u"Закрити", 0, u"", nullptr, [](const MainWindowCommands& c) { c.close(); }},

        {M::Documents, u"", u"Документ про прийом", 0, u"DocumentForm",
         [](WindowContext& context) -> QWidget* {
             // The form gets the order list, cycles, works and fitted parts datasets, plus the
             // application's folder.
             OrdersModule& orders = context.data.orders;
             auto* form = new TDocumentForm(
                 {orders.list(), orders.cycles(), orders.works(), orders.fittedParts()},
                 context.data.dm.connection(), context.questions,
                 QCoreApplication::applicationDirPath());
             form->setAnchor(context.buttonRow);
             return form;
         },
         nullptr, [](QWidget* window) { openDocument(window, 1); }},
        {M::Documents, u"", u"Гарантія на роботу", 0, u"DocumentForm", nullptr, nullptr,
         [](QWidget* window) { openDocument(window, 2); }},
        {M::Documents, u"", u"Акт виконаних робіт", 0, u"DocumentForm", nullptr, nullptr,
         [](QWidget* window) { openDocument(window, 3); }},
        {M::Documents, u"", u""},
        {M::Documents, u"Звіти/За виконаними роботами/Загальний", u"Quick Report", 0, u"", nullptr,
         report(ReportKind::General, ReportOutput::Preview)},
        {M::Documents, u"Звіти/За виконаними роботами/Загальний", u"Excel", 0, u"", nullptr,
         report(ReportKind::General, ReportOutput::Excel)},
        {M::Documents, u"Звіти/За виконаними роботами/Клієнт", u"Quick Report", 0, u"", nullptr,
         report(ReportKind::Client, ReportOutput::Preview)},
        {M::Documents, u"Звіти/За виконаними роботами/Клієнт", u"Excel", 0, u"", nullptr,
         report(ReportKind::Client, ReportOutput::Excel)},
        {M::Documents, u"Звіти/За виконаними роботами/Клієнт", u"Html", 0, u"", nullptr,
         report(ReportKind::Client, ReportOutput::Html)},
        {M::Documents, u"Звіти/За виконаними роботами/Майстер", u"Quick Report", 0, u"", nullptr,
         report(ReportKind::Technician, ReportOutput::Preview)},
        {M::Documents, u"Звіти/За виконаними роботами/Майстер", u"Excel", 0, u"", nullptr,
         report(ReportKind::Technician, ReportOutput::Excel)},
        {M::Documents, u"Звіти/Спрощений", u"Quick Report", 0, u"", nullptr,
         report(ReportKind::Simplified, ReportOutput::Preview)},
        // Other technicians' figures are for the full administrator alone.
        {M::Documents, u"Статистика", u"Ефективність роботи", roles::Administrator,
         u"VisualReportForm",
         [](WindowContext& context) -> QWidget* {
             return new TVisualReportForm(
                 [&dm = context.data.dm] { return dm.connection().params(); }, context.data.users,
                 context.data.statistics, context.questions);
         },
         nullptr,
         [](QWidget* window) {
             // At the left of the main window's bottom, the first time.
             if (window->property("placed").toBool())
                 return;
             // Placed beside each top-level widget named MainForm. With none found it stays where
             // it is, yet it is still marked as placed.
             for (QWidget* top : QApplication::topLevelWidgets()) {
                 if (top->objectName() == QLatin1String("MainForm"))
                     static_cast<TVisualReportForm*>(window)->placeBeside(top);
             }
             window->setProperty("placed", true);
         }},
    };
    return rows;
}

TMainMenus::TMainMenus(QWidget* mainWindow, MainWindowCommands commands, WindowOpener& opener)
    : QObject(mainWindow), m_commands(std::move(commands)), m_opener(opener)
{
    // m_menus is indexed by MenuRow::menu, so File must be 0 and Documents 1 to match this name
    // order.
    for (const char* name : {"FileMenu", "DocumentsMenu"}) {
        auto* menu = new QMenu(mainWindow);
        menu->setObjectName(QString::fromLatin1(name));
        m_menus << menu;
    }
    // Submenus by their path within each menu.
    QMap<QString, QMenu*> submenus;
    // Keys join the menu index and the path, so the same names under two menus stay apart. The
    // client report's Excel row lands in "1/Звіти/За виконаними роботами/Клієнт", made by the
    // first row that needs it.
    const auto menuAt = [&](const MenuRow& row) {
        QMenu* menu = m_menus.at(row.menu);
        QString path = QString::number(row.menu);
        for (const QStringView part : row.submenu.split(u'/', Qt::SkipEmptyParts)) {
            path += u'/' + part.toString();
            if (!submenus.contains(path))
                submenus.insert(path, menu->addMenu(part.toString()));
            menu = submenus.value(path);
        }
        return menu;
    };
    for (const MenuRow& row : MainMenuRows()) {
        QMenu* menu = menuAt(row);
        // An empty caption makes a separator and nothing more.
        if (row.caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(row.caption.toString());
        // Only rows with a role are remembered for applyRoles, so it never touches rows of role 0.
        if (row.role)
            m_roleItems.append({item, row.role});
        if (!row.window.isEmpty() && row.show) {
            // A row that makes its own window opens it through the opener (its rights are
            // checked) before showing it its own way.
            connect(
                item, &QAction::triggered, this,
                [this, name = row.window.toString(), show = row.show, own = bool(row.makeWindow)] {
                    // A row with its own maker opens the window through the opener. A row without
                    // one, such as "Склад" or the second and third documents, asks the opener for
                    // the window by name and shows nothing when none comes back.
                    if (QWidget* window = own ? m_opener.open(name) : m_opener.window(name))
                        show(window);
                });
        } else if (!row.window.isEmpty()) {
            // A window row with no show function just opens the window.
            connect(item, &QAction::triggered, this,
                    [this, name = row.window.toString()] { m_opener.open(name); });
        } else if (row.command) {
            connect(item, &QAction::triggered, this,
                    [this, command = row.command] { command(m_commands); });
        } else {
            // A row with neither a window nor a command stays in the menu, greyed out.
            item->setEnabled(false);
        }
    }
    // Pending edits go to the database before any document or report reads them.
    connect(documentsMenu(), &QMenu::aboutToShow, this, [this] {
        if (m_commands.postPending)
            m_commands.postPending();
    });
    buildArrowMenus(mainWindow);
}

void TMainMenus::buildArrowMenus(QWidget* owner)
{
    // One arrow menu per ArrowActions entry, named ArrowMenu0 to ArrowMenu2, holds the order menu
    // items whose button action matches it.
    for (int arrow = 0; arrow < int(std::size(ArrowActions)); ++arrow) {
        auto* menu = new QMenu(owner);
        menu->setObjectName(QStringLiteral("ArrowMenu%1").arg(arrow));
        m_arrowMenus << menu;
        // Submenus here are one level deep and keyed by name within this arrow menu only.
        QMap<QString, QMenu*> submenus;
        for (const OrderMenuItem& item : OrderMenuItems()) {
            if (item.buttonAction != ArrowActions[arrow])
                continue;
            QMenu* target = menu;
            if (!item.submenu.isEmpty()) {
                const QString name = item.submenu.toString();
                if (!submenus.contains(name))
                    submenus.insert(name, menu->addMenu(name));
                target = submenus.value(name);
            }
            QAction* action = target->addAction(item.caption.toString());
            // The command is kept in the action's data so updateArrowMenu can ask about it each
            // time the menu opens.
            action->setData(static_cast<int>(item.command));
            connect(action, &QAction::triggered, this, [this, command = item.command] {
                if (m_commands.runOrderCommand)
                    m_commands.runOrderCommand(command);
            });
        }
        // Visibility is worked out every time the menu is about to show, not once.
        connect(menu, &QMenu::aboutToShow, this, [this, arrow] { updateArrowMenu(arrow); });
    }
}

void TMainMenus::updateArrowMenu(int index)
{
    // Top-level actions are either items or submenus. A submenu's items are judged one by one, and
    // the submenu is shown when any of them is. Without isOrderCommandShown every item is hidden.
    for (QAction* action : m_arrowMenus.at(index)->actions()) {
        const QList<QAction*> items =
            action->menu() ? action->menu()->actions() : QList<QAction*>{action};
        bool anyShown = false;
        for (QAction* item : items) {
            const auto command = static_cast<OrderMenuCommand>(item->data().toInt());
            const bool shown =
                m_commands.isOrderCommandShown && m_commands.isOrderCommandShown(command);
            item->setVisible(shown);
            anyShown = anyShown || shown;
        }
        if (action->menu())
            action->setVisible(anyShown);
    }
}

void TMainMenus::makeWindows(WindowContext context)
{
    for (const MenuRow& row : MainMenuRows()) {
        // Only rows that make their own window register a maker; rows that only show a window are
        // skipped.
        if (row.window.isEmpty() || !row.makeWindow)
            continue;
        // The row's role goes with the name, so the opener can check rights when it opens the
        // window.
        m_opener.add(row.window.toString(), row.role,
                     [&context, make = row.makeWindow] { return make(context); });
    }
}

void TMainMenus::applyRoles(const std::function<bool(qint64)>& holds)
{
    // holds is asked once per remembered item; the item is shown exactly when it returns true.
    for (const auto& [item, role] : m_roleItems)
        item->setVisible(holds(role));
}

void TMainMenus::registerTexts(TextRegistration& texts)
{
    // Walks the top menus and arrow menus breadth first, queueing each submenu as it is met. Every
    // action at any depth, separators and submenu actions included, is registered once.
    QList<QMenu*> menus = m_menus;
    menus << m_arrowMenus;
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        for (QAction* action : menu->actions()) {
            texts.menuItem(action);
            if (action->menu())
                menus << action->menu();
        }
    }
}

} // namespace mendora
