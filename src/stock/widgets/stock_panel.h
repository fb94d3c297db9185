#pragma once

#include "stock/stock_filter.h"

#include <functional>
#include <QWidget>

class QLabel;
class QButtonGroup;
class QTableView;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mendora {

class CatalogTreeBinding;
class DatasetModel;
struct StockDeskData;
class QuestionService;
class TReceiveSparepartForm;

// The stock side of the device catalogue window in its two stock modes: the spare-part
// category tree (which the window places left of its device lists), and the stock area: the
// filter chips, the tabs, the stock list, its toolbar with the record count, the movements of
// the current line and the button bar ("Прийняти" in the stock mode, "В ремонт" in the stock
// for an order). The window tells it of double-clicks in its brand and model lists and gives
// it the current brand and model for naming a received part.
class TStockPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int StockMode = 2;
    static constexpr int OrderStockMode = 3;

    TStockPanel(StockDeskData& data, QuestionService& questions, QWidget* parent = nullptr);
    ~TStockPanel() override;

    // The category tree; the window puts it where it belongs.
    QTreeWidget* categoryTree() const { return m_tree; }
    CatalogTreeBinding* categoryBinding() const { return m_binding; }

    // Arranges the panel for mode 2 or 3 (the filter is kept).
    void setMode(int mode);
    int mode() const { return m_mode; }

    // The current brand and model of the window's device lists.
    using DeviceTexts = std::function<QStringList()>;
    void setDeviceTexts(DeviceTexts texts) { m_deviceTexts = std::move(texts); }
    // Double-clicks in the window's brand and model lists.
    void brandChosen(const QString& brand);
    void modelChosen(const QString& brand, const QString& model);
    // A double-click on a leaf category.
    void categoryChosen(const QString& category);

    // The controls, as the buttons and the keys reach them.
    void openCurrentLine(bool fromDoubleClick);
    void writeOffCurrentLine();
    void receive();
    void fitToOrder();
    void applyFilters();
    void clearFilters();
    void refresh();
    void selectTab(StockTab tab);
    void showMovements(bool shown);

    StockFilter& filter() { return m_filter; }
    TReceiveSparepartForm* dialog() const { return m_dialog; }
    QTableView* stockGrid() const { return m_grid; }
    // The tabs "Всі", "Відсутні", "В наявності", in the order of StockTab.
    QToolButton* tab(StockTab tab) const { return m_tabButtons[static_cast<int>(tab)]; }
    QLabel* countLabel() const { return m_count; }
    QToolButton* receiveButton() const { return m_receive; }
    QToolButton* fitButton() const { return m_fit; }
    QToolButton* openButton() const { return m_open; }
    QToolButton* writeOffButton() const { return m_writeOff; }
    QToolButton* chipCloseButton(StockFilter::Chip chip) const { return m_chipClose[chip]; }
    QLabel* chipLabel(StockFilter::Chip chip) const { return m_chipText[chip]; }
    QTableWidget* movementsList() const { return m_movements; }

    // The state icon's text of a count, as assistive technology reads it.
    static QString StateText(const QString& countText);

    // Room for every button with its whole text and a few lines of the list.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* makeButton(const QString& name, QStringView caption);
    void runDialog(int mode);
    void showChips();
    void updateCount();
    void fillMovements();
    // The places of the toolbar's buttons and the record count in a panel of a width, from
    // the toolbar's top, and the toolbar's height.
    struct ToolbarPlaces
    {
        QList<QRect> buttons;
        QRect count;
        int height = 0;
    };
    QList<QToolButton*> toolbarButtons() const;
    ToolbarPlaces placeToolbar(int width) const;
    // The chips' row is there while a chip is; the button bar while one of its buttons is.
    int chipsHeight() const;
    int buttonBarHeight() const;
    void layOut();
    void languageChanged();
    bool isAdministrator() const;
    QString currentCategory() const;

    StockDeskData& m_data;
    QuestionService& m_questions;
    int m_mode = StockMode;
    StockFilter m_filter;
    DeviceTexts m_deviceTexts;

    QTreeWidget* m_tree;
    CatalogTreeBinding* m_binding;
    QWidget* m_chips;
    QLabel* m_chipText[StockFilter::ChipCount];
    QToolButton* m_chipClose[StockFilter::ChipCount];
    QButtonGroup* m_tabs;
    QToolButton* m_tabButtons[3];
    QTableView* m_grid;
    DatasetModel* m_model;
    QToolButton* m_open;
    QToolButton* m_writeOff;
    QToolButton* m_apply;
    QToolButton* m_clear;
    QToolButton* m_refresh;
    QToolButton* m_movementsButton;
    QLabel* m_count;
    QTableWidget* m_movements;
    QToolButton* m_receive;
    QToolButton* m_fit;
    TReceiveSparepartForm* m_dialog;
};

} // namespace mendora
