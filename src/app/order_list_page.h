#pragma once

#include <QWidget>

class QLabel;
class QTableView;

namespace mendora {

class DatasetModel;
class DeskData;
class QuestionService;
class TCustomTabControl;
class TListDeadlineForm;
class TextRegistration;

// The order list page of the main window: the state, flag and parts tabs, the order grid,
// the row count and the connection status under it, and the strip at the bottom that the
// main window fills with the order buttons.
class TOrderListPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ButtonRowHeight = 40;

    explicit TOrderListPage(QWidget* parent = nullptr);

    // Binds the grid to the desk's order list and follows its count and the connection.
    void bindData(DeskData& data, QuestionService& questions);
    void registerTexts(TextRegistration& texts);

    // A new order is about to be added: every order is to be seen.
    void showAllOrders();

    TCustomTabControl* stateTabs() const { return m_stateTabs; }
    TCustomTabControl* flagTabs() const { return m_flagTabs; }
    TCustomTabControl* partsTabs() const { return m_partsTabs; }
    QTableView* orderGrid() const { return m_orderGrid; }
    QWidget* buttonRow() const { return m_buttonRow; }
    TListDeadlineForm* deadlinePanel() const { return m_deadline; }

    // Places the grid, the counts and the button strip for the page's size.
    void layOut();

    void connected(const QString& status);
    void orderCountChanged(int count);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setGridTitles();
    void languageChanged();

    DeskData* m_data = nullptr;
    QuestionService* m_questions = nullptr;
    TCustomTabControl* m_stateTabs = nullptr;
    TCustomTabControl* m_flagTabs = nullptr;
    TCustomTabControl* m_partsTabs = nullptr;
    QTableView* m_orderGrid = nullptr;
    DatasetModel* m_orderModel = nullptr;
    QLabel* m_rowCount = nullptr;
    QLabel* m_statusLine = nullptr;
    QWidget* m_buttonRow = nullptr;
    TListDeadlineForm* m_deadline = nullptr;
    // The connection status as the data module told it (in the base language).
    QString m_connectionStatus;
};

} // namespace mendora
