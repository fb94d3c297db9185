#pragma once

#include <functional>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QTableView;

namespace mendora {

class DatasetModel;
class GridHook;
struct OrdersDeskData;
class OrderFilterPanel;
class OrderList;
class OrderListStrip;
class OrderSearchBox;
class OrderSummary;
class QuestionService;
class TCustomTabControl;
class TListDeadlineForm;
class TDateForm;
class TJobbersForm;
class TListBoxForm;
class TextRegistration;
class WindowOpener;

// The order list page of the main window: the state, flag and parts tabs, the search box,
// the summary of the current order, the order grid, the filter panel beside it, the strip
// under it (filter buttons, row count, refresh, status line), and the strip at the bottom
// that the main window fills with the order buttons.
class TOrderListPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ButtonRowHeight = 40;

    explicit TOrderListPage(QWidget* parent = nullptr);

    // Binds the grid to the desk's order list and follows its count and the connection.
    void bindData(OrdersDeskData& data, QuestionService& questions);
    void registerTexts(TextRegistration& texts);
    // The filter panel's pickers of the client groups, the clients and the device models:
    // the clients window and the device picker of the main window.
    void bindPickers(WindowOpener& windows);
    // What Ctrl+Delete on the grid runs (the order commands' delete) in place of removing
    // the bare row.
    void setDeleteCommand(std::function<void()> command);

    // A new order is about to be added: every order is to be seen.
    void showAllOrders();
    // After a login: the filter's user rows for the user, then the filter cleared.
    void configureForUser();
    // At a log-out: the filter panel's texts and the search box are emptied, so that the
    // next user starts from a clean panel.
    void clearForLogout();
    // "Застосувати фільтр" and "Скасувати фільтр" (the strip's buttons, the grid's context
    // menu); false when the filter was not applied
    // (the previous one stays).
    bool applyFilter();
    bool clearFilter();
    // A double click on a cell filters by its value (see the columns in the .cpp).
    void filterByCell(const QModelIndex& index);

    TCustomTabControl* stateTabs() const { return m_stateTabs; }
    TCustomTabControl* flagTabs() const { return m_flagTabs; }
    TCustomTabControl* partsTabs() const { return m_partsTabs; }
    QTableView* orderGrid() const { return m_orderGrid; }
    QWidget* buttonRow() const { return m_buttonRow; }
    TListDeadlineForm* deadlinePanel() const { return m_deadline; }
    OrderFilterPanel* filterPanel() const { return m_filter; }
    OrderSearchBox* searchBox() const { return m_search; }
    OrderSummary* summary() const { return m_summary; }
    OrderListStrip* listStrip() const { return m_strip; }
    OrderList* orderList() const { return m_list; }

    // Places the grid, the counts and the button strip for the page's size.
    void layOut();

    void connected(const QString& status);
    void orderCountChanged(int count);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shareOutColumns();
    void applyFilterCommand();
    void clearFilterCommand();
    void setGridTitles();
    void languageChanged();
    void bindFilterPanel(OrdersDeskData& data);
    void refresh();
    void showQueryStatus();
    void updateNotifyHint();

    OrdersDeskData* m_data = nullptr;
    QuestionService* m_questions = nullptr;
    TCustomTabControl* m_stateTabs = nullptr;
    TCustomTabControl* m_flagTabs = nullptr;
    TCustomTabControl* m_partsTabs = nullptr;
    QTableView* m_orderGrid = nullptr;
    DatasetModel* m_orderModel = nullptr;
    QPointer<GridHook> m_gridHook;
    OrderList* m_list = nullptr;
    OrderFilterPanel* m_filter = nullptr;
    QScrollArea* m_filterScroll = nullptr;
    OrderSearchBox* m_search = nullptr;
    OrderSummary* m_summary = nullptr;
    OrderListStrip* m_strip = nullptr;
    TDateForm* m_calendar = nullptr;
    TJobbersForm* m_users = nullptr;
    TListBoxForm* m_types = nullptr;
    QWidget* m_buttonRow = nullptr;
    TListDeadlineForm* m_deadline = nullptr;
    // The connection status as the data module told it (in the base language).
    QString m_connectionStatus;
};

} // namespace mendora
