#pragma once

#include "catalogues/device_catalogue.h"

#include <functional>
#include <QWidget>

class QSplitter;
class QTableView;
class QToolButton;

namespace mendora {

class CataloguesModule;
class QuestionService;
class TWindowChrome;

// The device catalogue window. In the picker mode it drops down beside a field and hands
// back the chosen type, brand and model; in the two stock modes the stock window adds its
// side (the spare-part category tree left of the device lists and the stock area under them)
// to the same frame.
//
// The device area: the type panel (collapsed to the current type's name, or showing the type
// list too), the brands of the current type, the first letters of the brand's models and the
// models of the current letter. The lists follow the catalogue's datasets and keep their
// current rows between uses; Tab goes from list to list. In the stock modes a thin bar between
// the upper area (the category tree and the device area) and the stock area hides and shows
// the upper area, and the splitter between them lays the upper area out anew as it moves.
class TPhonesForm : public QWidget
{
    Q_OBJECT

public:
    enum class Mode
    {
        Picker = 1,     // the device picker
        Stock = 2,      // the spare parts stock
        OrderStock = 3, // the stock for the current repair order
    };

    // Called after the picker has closed itself, with the type, brand and model names (the
    // model is empty when a brand was chosen).
    using DeviceSelectedHandler = std::function<void(TPhonesForm* picker, const QString& type,
                                                     const QString& brand, const QString& model)>;

    // The picker's width while its lists need no more; it grows to fit the names it shows, up
    // to the width of the work area.
    static constexpr int PickerWidth = 420;
    static constexpr int PickerHeight = 320;
    // The device area's least width, right of the category tree in the stock modes; it takes
    // what the window has beyond the tree.
    static constexpr int DeviceAreaWidth = 256;
    static constexpr int CategoryTreeWidth = 231;
    // The sizes of the stock modes when they are first shown; each mode keeps its own size.
    static constexpr int StockWidth = CategoryTreeWidth + DeviceAreaWidth + 4;
    static constexpr int OrderStockWidth = 499;
    static constexpr int StockHeight = 560;
    static constexpr int CollapsedTypePanelHeight = 24;
    static constexpr int FirstTypePanelHeight = 113;
    static constexpr int BrandListWidth = 103;
    static constexpr int GroupListWidth = 53;
    // The bar between the upper area and the stock area that hides and shows the upper area.
    static constexpr int UpperToggleHeight = 10;

    TPhonesForm(CataloguesModule& catalogues, QuestionService& questions,
                QWidget* parent = nullptr);

    // Forgets the handler (and lets the stock side forget its own, see aboutToChangeMode),
    // then arranges the window for the mode, at the size it had when that mode last ended (its
    // first size the first time).
    void SetMode(Mode mode);
    Mode mode() const { return m_mode; }

    // Opens the picker with its top-left corner at a screen point; when `flipOffset` is not 0
    // and the picker would end below the work area, its top becomes y + flipOffset − height.
    // The handler lives until the next SetMode.
    void PopupAt(QPoint at, DeviceSelectedHandler handler, int flipOffset);
    // The picker for a field: at the field's bottom-left corner, or just above the field near
    // the bottom of the work area.
    void PopupUnder(const QWidget* field, DeviceSelectedHandler handler);

    // The places the stock side fills in the stock modes; hidden in the picker mode.
    QWidget* categoryArea() const { return m_categoryArea; }
    QWidget* stockArea() const { return m_stockArea; }
    QSplitter* splitter() const { return m_splitter; }
    // The category tree and the device lists above the stock area.
    QWidget* upperArea() const { return m_upper; }
    QToolButton* upperAreaToggle() const { return m_upperToggle; }
    bool upperAreaShown() const { return !m_upper->isHidden(); }
    void setUpperAreaShown(bool shown);

    bool typesShown() const { return m_typesShown; }
    void setTypesShown(bool shown);

    QTableView* typeList() const { return m_typeList; }
    QTableView* brandList() const { return m_brandList; }
    QTableView* groupList() const { return m_groupList; }
    QTableView* modelList() const { return m_modelList; }
    QToolButton* typeNameButton() const { return m_typeName; }
    QToolButton* showTypesButton() const { return m_showTypes; }
    QToolButton* hideTypesButton() const { return m_hideTypes; }
    QToolButton* deleteTypeButton() const { return m_deleteType; }
    QToolButton* deleteBrandButton() const { return m_deleteBrand; }
    QToolButton* deleteModelButton() const { return m_deleteModel; }
    TWindowChrome* chrome() const { return m_chrome; }

Q_SIGNALS:
    // Before the mode changes: the stock side forgets its handlers.
    void aboutToChangeMode();
    // After the window was arranged for a mode.
    void modeChanged(TPhonesForm::Mode mode);
    // In the stock modes, a double-click or Enter in the brand list (withModel false) or in
    // the model list (withModel true).
    void stockDeviceChosen(bool withModel);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableView* makeList(const QString& name, QStringView caption, const QString& field);
    QToolButton* makeButton(const QString& name, QStringView text, QStringView purpose);
    void layoutDeviceArea();
    void layoutFrame();
    void layoutUpper();
    void layoutLower();
    void updateTypeName();
    void updateUpperToggle();
    // The width of the widest text of a list, with the room its cells and scroll bar take.
    int listWidthFor(const QTableView* list) const;
    int brandColumnWidth(int areaWidth) const;
    // The picker's width for its current lists, within the work area at a screen point.
    int fittingPickerWidth(QPoint at) const;
    // Widens the showing picker when a list was read again with longer names.
    void widenPickerToFit();
    // The least size of the window in the current mode.
    QSize leastSize() const;
    // Gives the window and the stock area their least sizes for the current mode.
    void updateLeastSize();
    void applyUpperHeight();
    // A brand (withModel false) or a model was chosen by a double-click or Enter.
    void deviceChosen(bool withModel);
    // Closes the window, then hands the choice to the handler, if there is one.
    void choose(bool withModel, bool closeWithoutHandler);
    void deleteEntry(DeviceLevel level);
    // The delete under the model area: the letter group or the model, by the list in focus.
    void deleteFromModelArea();

    CataloguesModule& m_catalogues;
    QuestionService& m_questions;
    Mode m_mode = Mode::Picker;
    DeviceSelectedHandler m_handler;
    bool m_asking = false;
    bool m_typesShown = false;
    int m_typePanelHeight = FirstTypePanelHeight;
    int m_upperHeight = FirstTypePanelHeight * 2; // the upper area's height in the stock modes
    bool m_arranged = false;                      // a mode was arranged and has a size to keep
    QSize m_modeSizes[3];                         // the size each mode ended with

    TWindowChrome* m_chrome;
    QSplitter* m_splitter;
    QWidget* m_upper;
    QWidget* m_lower;
    QToolButton* m_upperToggle;
    QWidget* m_categoryArea;
    QWidget* m_deviceArea;
    QWidget* m_stockArea;
    QWidget* m_typePanel;
    QToolButton* m_typeName;
    QToolButton* m_showTypes;
    QToolButton* m_hideTypes;
    QTableView* m_typeList;
    QToolButton* m_deleteType;
    QTableView* m_brandList;
    QTableView* m_groupList;
    QTableView* m_modelList;
    QToolButton* m_deleteBrand;
    QToolButton* m_deleteModel;
};

} // namespace mendora
