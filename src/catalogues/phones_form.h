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
// current rows between uses.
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

    static constexpr int DeviceAreaWidth = 256;
    static constexpr int CategoryTreeWidth = 231;
    static constexpr int PickerWidth = DeviceAreaWidth + 4;
    static constexpr int PickerHeight = 320;
    static constexpr int CollapsedTypePanelHeight = 24;
    static constexpr int FirstTypePanelHeight = 113;
    static constexpr int BrandListWidth = 103;
    static constexpr int GroupListWidth = 53;

    TPhonesForm(CataloguesModule& catalogues, QuestionService& questions,
                QWidget* parent = nullptr);

    // Forgets the handler (and lets the stock side forget its own, see aboutToChangeMode),
    // then arranges the window for the mode.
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

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableView* makeList(const QString& name, QStringView caption, const QString& field);
    QToolButton* makeButton(const QString& name, const QString& text, QStringView purpose);
    void layoutDeviceArea();
    void layoutFrame();
    void updateTypeName();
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
    int m_upperHeight = 0; // the upper area's height in the stock modes; 0 before the first

    TWindowChrome* m_chrome;
    QSplitter* m_splitter;
    QWidget* m_upper;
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
