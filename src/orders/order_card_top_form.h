#pragma once

#include <functional>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QLabel;
class QLineEdit;
class QToolButton;

namespace mendora {

class CheckBoxBitField;
class Dataset;
struct OrdersDeskData;
class FieldBinding;
class OrdersModule;
class QuestionService;
class ImeiCheckMark;
class TImeiPartForm;
class TListBoxForm;
class TextRegistration;

// The top of the order card, where the front desk types in an order: the client group and
// the client, the contacts, the device (model, type, IMEI), the order's number and dates, the
// accessories handed over with their serial numbers, and a line with the device's earlier
// repairs. Every box is bound to the current order. Enter walks the boxes (and on into the
// estimate and the declared faults below), PageDown opens the picker of the box as its button
// does.
//
// The pickers of other windows are reached through the hooks below, which the card page sets.
class TOrderCardTop : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignedHeight = 142;
    // The model box, full and beside the add-to-catalogue button.
    static constexpr int ModelBoxWidth = 98;
    static constexpr int NarrowModelBoxWidth = 72;

    explicit TOrderCardTop(QWidget* parent = nullptr);
    // The accessory boxes leave the bit field, which may outlive them.
    ~TOrderCardTop() override;

    void bindData(OrdersDeskData& data, QuestionService& questions);
    void registerTexts(TextRegistration& texts);
    // The drop-down list of the device types.
    void setListBox(TListBoxForm* listBox);
    // Closes the IMEI list (at log-out).
    void closeDropDowns();

    // The card is shown for the current order: the group, the read-only boxes, the contacts
    // and the device history are shown again.
    void showOrder();
    void showClientGroupName(const QString& name);

    // The boxes in the order Enter walks them, the estimate and the declared faults last.
    QList<QWidget*> enterOrder() const;
    // What the type picker chose, and what the device picker hands back: the order gets the
    // type (and brand and model) and is posted.
    void applyPickedType(const QString& type);
    void applyPickedDevice(const QString& type, const QString& brand, const QString& model);
    // Hides the add-to-catalogue button and gives the model box its full width.
    void hideAddButton();

    // Hooks: the page sets those of other windows (clients, device picker, SMS); the card sets
    // the IMEI and catalogue ones itself when bound. Each button (and PageDown on its box)
    // calls its hook; without one it does nothing.
    std::function<void(QWidget* button)> openGroupReset; // clients window, group reset
    std::function<void(QWidget* button)> openClientPick; // clients window, client pick
    std::function<void(const QString& number)> openSms;  // SMS window with the number
    std::function<void()> openDevicePicker;              // device picker under the model box
    std::function<void()> openImeiList;                  // models of the IMEI's prefix
    // Identifies the device from the order's IMEI as it is typed; the number of models found.
    std::function<int()> identifyImei;
    // Adds type, brand and model to the device catalogue; true when anything was added.
    std::function<bool(const QString& type, const QString& brand, const QString& model)>
        ensureDevicePath;
    // The estimate box of the faults sub-page, when it exists.
    std::function<QWidget*()> estimateBox;
    // Makes a box below the card's top visible (selects its sub-page) before it gets the focus.
    std::function<void(QWidget* box)> reveal;
    // A click on the device history line: the earlier order with this id is to be shown.
    std::function<void(int orderId)> openOrder;

    // The declared faults, where the walk ends.
    void setFaultsMemo(QWidget* memo);

    QLineEdit* groupBox() const { return m_groupBox; }
    QLineEdit* clientBox() const { return m_clientBox; }
    QLineEdit* contactsBox() const { return m_contactsBox; }
    QLineEdit* modelBox() const { return m_modelBox; }
    QLineEdit* typeBox() const { return m_typeBox; }
    QLineEdit* imeiBox() const { return m_imeiBox; }
    QLineEdit* numberBox() const { return m_numberBox; }
    QLineEdit* receivedBox() const { return m_receivedBox; }
    QLineEdit* repairedBox() const { return m_repairedBox; }
    QLineEdit* issuedBox() const { return m_issuedBox; }
    QLineEdit* batterySerialBox() const { return m_batterySerial; }
    QLineEdit* memoryCardSerialBox() const { return m_memoryCardSerial; }
    QLineEdit* chargerSerialBox() const { return m_chargerSerial; }
    QCheckBox* batteryBox() const { return m_battery; }
    QCheckBox* backCoverBox() const { return m_backCover; }
    QCheckBox* memoryCardBox() const { return m_memoryCard; }
    QCheckBox* chargerBox() const { return m_charger; }
    QCheckBox* userDataBox() const { return m_userData; }
    QToolButton* groupButton() const { return m_groupButton; }
    QToolButton* clientButton() const { return m_clientButton; }
    // Saves the order's client into the client catalogue with a new card (SaveCardClient);
    // enabled for users who may edit the clients (administrators).
    QToolButton* saveClientButton() const { return m_saveClientButton; }
    QToolButton* smsButton() const { return m_smsButton; }
    QToolButton* modelButton() const { return m_modelButton; }
    QToolButton* typeButton() const { return m_typeButton; }
    QToolButton* imeiButton() const { return m_imeiButton; }
    ImeiCheckMark* imeiCheckMark() const { return m_imeiCheck; }
    QToolButton* addButton() const { return m_addButton; }
    QPushButton* historyLine() const { return m_historyLine; }
    TImeiPartForm* imeiList() const { return m_imeiList; }

    void layOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* addBox(const char* name, QStringView caption, bool readOnly);
    QToolButton* addPicker(const char* name, QStringView purpose);
    QCheckBox* addAccessory(const char* name, QStringView caption);
    QLineEdit* addSerial(const char* name, QStringView purpose);
    void styleBox(QLineEdit* box, bool readOnly);

    void walkOn(QWidget* from);
    bool pageDown(QWidget* from);
    void imeiEdited();
    void enterInImei();
    void updateAddButton();
    void addToCatalogue();
    void saveClient();
    bool mayEditClients() const;
    void userDataClicked();
    void showTypeList();
    void showReadOnlyFields();
    void showContacts();
    void currentOrderChanged();
    void refreshHistory();
    bool isBeingEdited() const;
    bool hasOrder() const;
    Dataset& orders() const;

    OrdersDeskData* m_data = nullptr;
    QPointer<OrdersModule> m_orders;
    QuestionService* m_questions = nullptr;
    QPointer<TListBoxForm> m_listBox;
    FieldBinding* m_fields = nullptr;
    CheckBoxBitField* m_accessoryBoxes = nullptr;
    QPointer<QWidget> m_faultsMemo;
    QList<QLabel*> m_captions;

    QLineEdit* m_groupBox = nullptr;
    QLineEdit* m_clientBox = nullptr;
    QLineEdit* m_contactsBox = nullptr;
    QLineEdit* m_numberBox = nullptr;
    QLineEdit* m_receivedBox = nullptr;
    QLineEdit* m_repairedBox = nullptr;
    QLineEdit* m_issuedBox = nullptr;
    QLineEdit* m_modelBox = nullptr;
    QLineEdit* m_typeBox = nullptr;
    QLineEdit* m_imeiBox = nullptr;
    QLineEdit* m_batterySerial = nullptr;
    QLineEdit* m_memoryCardSerial = nullptr;
    QLineEdit* m_chargerSerial = nullptr;
    QCheckBox* m_battery = nullptr;
    QCheckBox* m_backCover = nullptr;
    QCheckBox* m_memoryCard = nullptr;
    QCheckBox* m_charger = nullptr;
    QCheckBox* m_userData = nullptr;
    QToolButton* m_groupButton = nullptr;
    QToolButton* m_clientButton = nullptr;
    QToolButton* m_saveClientButton = nullptr;
    QToolButton* m_smsButton = nullptr;
    QToolButton* m_modelButton = nullptr;
    QToolButton* m_typeButton = nullptr;
    QToolButton* m_imeiButton = nullptr;
    ImeiCheckMark* m_imeiCheck = nullptr;
    QToolButton* m_addButton = nullptr;
    QPushButton* m_historyLine = nullptr;
    TImeiPartForm* m_imeiList = nullptr;
    int m_historyOrder = 0;
    bool m_contactsFromClient = false;
};

} // namespace mendora
