#pragma once

#include "orders/order_commands.h"

#include <functional>
#include <memory>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace mendora {

class DatasetModel;
class MainReportWindow;
class ReportCommands;
class DeskData;
class StockCommands;
class TMainMenus;
class WindowOpener;
class TCatalogTreeForm;
class TCustomTabControl;
class TDBMemo;
class TFaultsForm;
class TImageTab;
class TListBoxForm;
class TOrderCardPage;
class TOrderListPage;
class TSendSmsForm;
class TSmsLogForm;
class TSmsStatusStrip;
struct TSmsOrderTarget;
class TSkinButton;
class TSkinImage;
class TTabStrip;
class TWindowChrome;
class TWorksForm;

// The main window: the order list and the order card as two pages, the button row of the
// order commands, the menus that reach the other windows, and its own maximise and restore.
// It is made before the desk's data and bound to it once the data exists; the windows its
// menus open are made then too, through the window opener.
class TMainForm : public QWidget, public OrderCommandWindow
{
    Q_OBJECT

public:
    // The buttons of the order row, in row order.
    enum RowButton
    {
        AcceptButton,
        AcceptArrow,
        StartButton,
        StartArrow,
        CompleteButton,
        CompleteArrow,
        CreditButton,
        IssueButton,
        ReturnButton,
        RowButtonCount
    };
    // The main tabs (101, 102) and the card's tabs (201 to 203).
    static constexpr int ListTab = 101;
    static constexpr int CardTab = 102;
    static constexpr int FaultsTab = 201;
    static constexpr int RepairTab = 202;
    static constexpr int PartsTab = 203;
    static constexpr int SmsTab = 204;

    explicit TMainForm(QuestionService& questions, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Binds the grids to the desk's datasets, makes the order commands and the windows of
    // the menus.
    void bindData(DeskData& data);
    // After a login: shows and hides the commands by CurrentUser's roles, makes the first
    // order current and lays the button row out again.
    void ConfigureAfterLogin();
    // At log-out: the window is hidden and goes back to the order list.
    void CloseForLogout();

    // The windows the menus open ("UsersForm" for "Користувачі"); each checks the user's
    // rights when opened and closes at log-out.
    WindowOpener* windows() const { return m_opener; }

    // Asked before the window closes (the mass SMS sender's check); false keeps it open.
    std::function<bool()> canClose;

    // Custom maximise and restore.
    void Maximise();
    void Restore();
    bool isMaximisedByProgram() const { return m_maximised; }
    // Lays out the visible buttons of the order row (hidden ones take no room).
    void LayOutButtonRow();

    // Selects a main tab (101, 102) or a card tab (201 to 203) as a click does.
    void SelectTab(int number);

    OrderCommands* commands() const { return m_commands.get(); }
    ReportCommands* reports() const { return m_reports.get(); }
    MainReportWindow* reportWindow() const { return m_reportWindow; }
    TTabStrip* pageTabs() const { return m_pageTabs; }
    // The two pages.
    TOrderListPage* listPage() const { return m_listPage; }
    TOrderCardPage* cardPage() const { return m_cardPage; }
    TTabStrip* cardTabs() const;
    TCustomTabControl* stateTabs() const;
    TCustomTabControl* flagTabs() const;
    TCustomTabControl* partsTabs() const;
    QTableView* orderGrid() const;
    QTableView* cycleGrid() const;
    QTableView* worksGrid() const;
    QTableView* partsGrid() const;
    TSkinButton* rowButton(int index) const { return m_rowButtons.value(index); }
    TSkinButton* documentsButton() const { return m_documentsButton; }
    QMenu* fileMenu() const;
    QMenu* documentsMenu() const;
    // The drop-down menu of the arrow next to a button (AcceptArrow, StartArrow, CompleteArrow).
    QMenu* arrowMenu(int arrow) const;
    QLineEdit* clientGroupBox() const;
    QLabel* userNameLabel() const { return m_userName; }
    TSkinImage* maximiseImage() const { return m_maximiseImage; }
    TSkinImage* restoreImage() const { return m_restoreImage; }
    TSkinImage* minimiseImage() const { return m_minimiseImage; }
    QWidget* pageArea() const { return m_pageArea; }
    // The card's fault and work descriptions, the buttons beside them and their pickers.
    TDBMemo* faultsMemo() const;
    TDBMemo* worksMemo() const;
    QToolButton* faultsPickButton() const;
    QToolButton* worksPickButton() const;
    TFaultsForm* faultsForm() const;
    TWorksForm* worksForm() const;
    // Where the fault and work pickers open: beside the card's list panel.
    QPoint PickerPoint() const;
    TListBoxForm* listBoxForm() const { return m_listBox; }
    // The SMS window, the sender's strip and the card's log of the order's messages.
    TSendSmsForm* sendSmsForm() const { return m_sendSms; }
    TSmsStatusStrip* smsStrip() const { return m_smsStrip; }
    TSmsLogForm* smsLog() const { return m_smsLog; }

    // OrderCommandWindow
    void prepareListForNewOrder() override;
    void showOrderCard(CardPage page) override;
    void showOrderList() override;
    void focusClientBox() override;
    bool isOrderCardShown() override;
    void showClientGroupName(const QString& name) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& proposed) override;
    bool pickTechnician(Dataset& activeUsers) override;

    // What the window follows of the data.
    void currentOrderChanged();

Q_SIGNALS:
    // "Вихід з профілю": the login logs the user out.
    void logOutRequested();
    // The window was closed: the login window closes, which ends the program.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitle();
    void buildButtonRow(QWidget* row);
    void giveRowKeys();
    void buildMenus();
    bool mayOpen(qint64 role);
    void registerTexts();
    void placeCaptionButtons();
    void toggleMaximised();
    void pageActivated(int number);
    void showPage(int number);
    void runButton(int tag);
    void showEarlierOrder(int id);
    void showArrowMenu(int arrow);
    bool isAdministrator() const;
    void bindSms(DeskData& data);
    TSmsOrderTarget smsTarget() const;

    QuestionService& m_questions;
    DeskData* m_data = nullptr;
    std::unique_ptr<OrderCommands> m_commands;
    MainReportWindow* m_reportWindow = nullptr;
    std::unique_ptr<ReportCommands> m_reports;
    // The card's return of a fitted part to stock.
    std::unique_ptr<StockCommands> m_stockCommands;
    TWindowChrome* m_chrome;
    QLabel* m_userName = nullptr;
    TSkinImage* m_minimiseImage = nullptr;
    TSkinImage* m_maximiseImage = nullptr;
    TSkinImage* m_restoreImage = nullptr;
    QWidget* m_pageArea = nullptr;
    QLabel* m_fileLabel = nullptr;
    TTabStrip* m_pageTabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    TOrderListPage* m_listPage = nullptr;
    TOrderCardPage* m_cardPage = nullptr;
    QList<TSkinButton*> m_rowButtons;
    TSkinButton* m_documentsButton = nullptr;
    WindowOpener* m_opener = nullptr;
    TMainMenus* m_menus = nullptr;
    TListBoxForm* m_listBox = nullptr;
    TSendSmsForm* m_sendSms = nullptr;
    TSmsStatusStrip* m_smsStrip = nullptr;
    TSmsLogForm* m_smsLog = nullptr;
    QRect m_restoredBounds;
    bool m_maximised = false;
};

} // namespace mendora
