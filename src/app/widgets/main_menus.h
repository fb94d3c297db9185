#pragma once

#include "orders/order_command_table.h"
#include "reports/report_kinds.h"

#include <functional>
#include <QList>
#include <QObject>
#include <QStringView>

class QAction;
class QMenu;
class QWidget;

namespace mendora {

class DeskData;
class QuestionService;
class TextRegistration;
class WindowOpener;

// What a window of the menus is made with.
struct WindowContext
{
    DeskData& data;
    QuestionService& questions;
    // The main window's button row, which the document window stands on.
    QWidget* buttonRow = nullptr;
};

// The main window's commands that menus reach.
struct MainWindowCommands
{
    std::function<void()> logOut;
    std::function<void()> close;
    // Before a document or report reads the database: pending edits are posted.
    std::function<void()> postPending;
    // The drop-down menus of the button row.
    std::function<void(OrderMenuCommand)> runOrderCommand;
    std::function<bool(OrderMenuCommand)> isOrderCommandShown;
    // "Звіти": a report of the listed orders to the preview, a workbook or HTML.
    std::function<void(ReportKind, ReportOutput)> runReport;
};

// One item of the main window's menus ("Файл", "Документи"): where it stands, the role a
// user needs to see and use it (0: everyone), and either the window it opens through the
// window opener or the command it runs. An item with neither stands disabled: its window
// comes later. An empty caption is a separator. An item may show its window in its own way
// (`show`, given the window made for another item of the same name).
struct MenuRow
{
    enum Menu
    {
        File,
        Documents
    };
    Menu menu;
    QStringView submenu; // "Звіти/За виконаними роботами"; empty at the top
    QStringView caption;
    qint64 role = 0;
    QStringView window{}; // the window's name with the opener
    std::function<QWidget*(WindowContext&)> makeWindow{};
    std::function<void(const MainWindowCommands&)> command{};
    std::function<void(QWidget*)> show{};
};

const QList<MenuRow>& MainMenuRows();

// The menus of the main window, built from MainMenuRows() and the order menu items, with
// the windows they open.
class TMainMenus : public QObject
{
    Q_OBJECT

public:
    TMainMenus(QWidget* mainWindow, MainWindowCommands commands, WindowOpener& opener);

    QMenu* fileMenu() const { return m_menus.value(MenuRow::File); }
    QMenu* documentsMenu() const { return m_menus.value(MenuRow::Documents); }
    // The drop-down menu of an arrow of the button row: 0 accept, 1 start, 2 complete.
    QMenu* arrowMenu(int index) const { return m_arrowMenus.value(index); }
    int arrowMenuCount() const { return int(m_arrowMenus.size()); }
    // Shows the items of an arrow menu that the user may run on the current order.
    void updateArrowMenu(int index);

    // Makes the windows of the menus (at start-up, once the data exists).
    void makeWindows(WindowContext context);
    // After a login: items that need a role the user lacks are hidden.
    void applyRoles(const std::function<bool(qint64)>& holds);
    void registerTexts(TextRegistration& texts);

private:
    void buildArrowMenus(QWidget* owner);

    MainWindowCommands m_commands;
    WindowOpener& m_opener;
    QList<QMenu*> m_menus;
    QList<QMenu*> m_arrowMenus;
    QList<std::pair<QAction*, qint64>> m_roleItems;
};

} // namespace mendora
