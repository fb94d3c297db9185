#pragma once

#include <functional>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace mendora {

class GridHook;
struct OrdersDeskData;
class QuestionService;
class TCatalogTreeForm;
class TCycleCostsForm;
class TDBMemo;
class TFaultsForm;
class TPartsCostsForm;
class TListBoxForm;
class TOrderCardTop;
class TTabStrip;
class TWorksCostsForm;
class TWorksForm;
class TextRegistration;
class WindowOpener;

// The order card page of the main window: the card's top with the order's fields, the heading
// of the order, and the history sub-pages (faults, repair, parts) with their grids, the fault
// and work descriptions and their pickers.
class TOrderCardPage : public QWidget
{
    Q_OBJECT

public:
    // The card's tabs.
    static constexpr int FaultsTab = 201;
    static constexpr int RepairTab = 202;
    static constexpr int PartsTab = 203;

    explicit TOrderCardPage(QWidget* parent = nullptr);

    void bindData(OrdersDeskData& data, QuestionService& questions);
    void registerTexts(TextRegistration& texts);
    // The drop-down list the card's type picker uses.
    void setListBox(TListBoxForm* listBox);
    // What Ctrl+Delete in the cycle list runs (after the administrator check): the command
    // that names the cycle and deletes it with its works.
    void setCycleDeleteCommand(std::function<void()> command);
    // The windows the card's pickers open (the clients window).
    void useWindows(WindowOpener& windows);

    // The card is shown: reads the current order's cycles and their details again and shows
    // its group and heading.
    void showCurrentOrder();
    // The card is left: pending edits of its details are posted and the details closed.
    void leave();
    // Closes the fault and work pickers (at log-out).
    void closeDropDowns();

    // A sub-page of a feature above the orders (the SMS log): a tab after the card's own, its
    // panel filling the page; it follows the card's order itself.
    void addSubPage(int number, QStringView caption, QWidget* panel);

    // Selects a card tab as a click does.
    void SelectTab(int number);
    void focusCardGrid();
    void showCardHeading();
    void showClientGroupName(const QString& name);
    // Where the fault and work pickers open: beside the card's list panel.
    QPoint PickerPoint() const;
    // Places the sub-pages for the page's size.
    void layOut();

    TTabStrip* cardTabs() const { return m_cardTabs; }
    QTableView* cycleGrid() const { return m_cycleGrid; }
    QTableView* worksGrid() const { return m_worksGrid; }
    QTableView* partsGrid() const { return m_partsGrid; }
    TOrderCardTop* top() const { return m_top; }
    QLineEdit* clientGroupBox() const;
    QLineEdit* clientBox() const;
    TDBMemo* faultsMemo() const { return m_faultsMemo; }
    TDBMemo* worksMemo() const { return m_worksMemo; }
    QToolButton* faultsPickButton() const { return m_faultsPickButton; }
    QToolButton* worksPickButton() const { return m_worksPickButton; }
    TFaultsForm* faultsForm() const { return m_faultsForm; }
    TWorksForm* worksForm() const { return m_worksForm; }
    TCycleCostsForm* cycleCosts() const { return m_cycleCosts; }
    TWorksCostsForm* worksCosts() const { return m_worksCosts; }
    TPartsCostsForm* partsCosts() const { return m_partsCosts; }
    // The notes of the cycle and of the works row.
    TDBMemo* cycleNotesMemo() const { return m_cycleNotesMemo; }
    TDBMemo* worksNotesMemo() const { return m_worksNotesMemo; }
    // The parts sub-page: "Повернути" and "Склад", and the small button of its list title.
    QToolButton* returnPartButton() const { return m_returnPartButton; }
    QToolButton* stockButton() const { return m_stockButton; }
    QToolButton* partsPickButton() const { return m_partsPickButton; }
    // Beside the heading: the order's faults (its cycles) and the current cycle's works.
    QToolButton* faultsButton() const { return m_faultsButton; }
    QToolButton* worksButton() const { return m_worksButton; }
    // Where the stock window for the order opens: right of the parts panel.
    QPoint StockPoint() const { return PickerPoint(); }

Q_SIGNALS:
    // "Склад" or the small button of the parts list: the stock window for the order.
    void stockForOrderRequested(QPoint at);
    // "Повернути": the selected fitted part goes back to stock.
    void returnPartRequested();
    // The device history line was clicked: the earlier order with this id is to be shown.
    void orderWanted(int orderId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addDescription(QWidget* subPage, int number, QStringView caption, TDBMemo*& memo,
                        QToolButton*& button, TCatalogTreeForm* picker);
    void addPartButtons(QWidget* subPage);
    void languageChanged();
    void setGridTitles();

    OrdersDeskData* m_data = nullptr;
    TOrderCardTop* m_top = nullptr;
    QLabel* m_cardHeading = nullptr;
    TTabStrip* m_cardTabs = nullptr;
    QStackedWidget* m_cardPages = nullptr;
    QTableView* m_cycleGrid = nullptr;
    QTableView* m_worksGrid = nullptr;
    QTableView* m_partsGrid = nullptr;
    TDBMemo* m_faultsMemo = nullptr;
    TDBMemo* m_worksMemo = nullptr;
    QToolButton* m_faultsPickButton = nullptr;
    QToolButton* m_worksPickButton = nullptr;
    TFaultsForm* m_faultsForm = nullptr;
    TWorksForm* m_worksForm = nullptr;
    // The money panels beside the grids of the sub-pages.
    TCycleCostsForm* m_cycleCosts = nullptr;
    TWorksCostsForm* m_worksCosts = nullptr;
    TPartsCostsForm* m_partsCosts = nullptr;
    TDBMemo* m_cycleNotesMemo = nullptr;
    TDBMemo* m_worksNotesMemo = nullptr;
    QToolButton* m_returnPartButton = nullptr;
    QToolButton* m_stockButton = nullptr;
    QToolButton* m_partsPickButton = nullptr;
    QToolButton* m_faultsButton = nullptr;
    QToolButton* m_worksButton = nullptr;
    QList<QWidget*> m_extraPanels;
    QPointer<GridHook> m_cycleHook;
};

} // namespace mendora
