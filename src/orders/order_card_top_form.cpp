/*
 * Builds the top of the order card: client, contacts, document and date boxes, the device model,
 * type and IMEI, accessory check boxes with serial numbers, and a clickable device history line.
 * bindData ties the line edits to fields of the orders list through FieldBinding and the
 * accessories to bits of the order's accessories. It also fills the identifyImei, openImeiList and
 * ensureDevicePath hooks; the other std::function hooks are left to the owner and are tested
 * before each call. An event filter routes Enter along enterOrder() and PageDown to the box's
 * picker button, and layOut() places every widget at fixed coordinates.
 */
#include "orders/order_card_top_form.h"

#include "catalogues/catalogues_module.h"
#include "catalogues/device_catalogue.h"
#include "catalogues/imei_identification.h"
#include "catalogues/imei_part_form.h"
#include "catalogues/widgets/imei_check_mark.h"
#include "clients/client_catalogue.h"
#include "clients/client_group_cache.h"
#include "clients/clients_module.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/order_states.h"
#include "data/widgets/check_box_bit_field.h"
#include "data/widgets/field_binding.h"
#include "data/widgets/focus_next.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/text_registration.h"
#include "orders/device_history.h"
#include "orders/order_card_entry.h"
#include "orders/order_messages.h"
#include "orders/orders_desk_data.h"
#include "orders/orders_module.h"
#include "orders/widgets/page_kit.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/list_box_form.h"
#include "ui/question_service.h"
#include "ui/skin_palette.h"
#include "users/role_masks.h"
#include "users/session.h"
#include "users/users_module.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace mendora {

using namespace page_kit;

namespace {

constexpr int BoxHeight = 22;
constexpr int CaptionHeight = 16;
constexpr int ButtonWidth = 18;
constexpr int AddButtonWidth = 24;
constexpr int Gap = 8;
// The three rows: captions over boxes, then the accessories.
constexpr int FirstRow = 2;
// The first row's boxes end at 2 + 16 + 22 = 40, so the second row starts 4 pixels lower. Its
// boxes end at 82, 10 pixels above the accessories at 92; these end at 114, 4 pixels above the
// history line at 118.
constexpr int SecondRow = 44;
constexpr int AccessoryRow = 92;
constexpr int HistoryRow = 118;
constexpr int SerialWidth = 96;

// Editable and read-only boxes differ only by style sheet; styleBox picks one, and showContacts
// switches the contacts box between them.
const QString EditableStyle =
    QStringLiteral("QLineEdit { background: #00294F; color: #FFFFFF; border: 1px solid #062056;"
                   " padding: 0 3px; selection-background-color: #3D7AF7; }");
const QString ReadOnlyStyle =
    QStringLiteral("QLineEdit { background: #24272B; color: #D6E2FC; border: 1px solid #062056;"
                   " padding: 0 3px; }");

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// Return and the keypad's Enter both count; only Shift, Control and Alt are checked, so the keypad
// modifier on keypad Enter does not stop it.
bool isPlainEnter(const QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return enter && held == Qt::NoModifier;
}

} // namespace

TOrderCardTop::TOrderCardTop(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardTop"));
    Fill(this, PageColour);

    // The group box is read-only and shows the default group text until showOrder writes a group
    // name.
    m_groupBox = addBox("ClientGroupBox", u"Група клієнта", true);
    m_groupBox->setText(messages::DefaultClientGroup.toString());
    m_groupButton = addPicker("ClientGroupButton", u"Скинути групу клієнта");
    m_clientBox = addBox("ClientBox", u"Клієнт", false);
    m_clientButton = addPicker("ClientButton", u"Вибрати клієнта");
    m_saveClientButton = new QToolButton(this);
    m_saveClientButton->setObjectName(QStringLiteral("SaveClientButton"));
    m_saveClientButton->setText(QStringLiteral("+"));
    m_saveClientButton->setFocusPolicy(Qt::TabFocus);
    SetAccessibleCaption(m_saveClientButton, u"Зберегти клієнта в каталозі клієнтів");
    // Stays off until showOrder enables it for a user who may edit clients.
    m_saveClientButton->setEnabled(false);
    m_contactsBox = addBox("ContactsBox", u"Контакти", false);
    m_smsButton = addPicker("SmsButton", u"Надіслати SMS");
    // Enabled by the main window once the SMS sender is bound to it.
    m_smsButton->setEnabled(false);
    m_numberBox = addBox("NumberBox", u"Документ №", true);
    m_receivedBox = addBox("ReceivedBox", u"Прийнято", true);
    m_repairedBox = addBox("RepairedBox", u"Ремонт", true);
    m_issuedBox = addBox("IssuedBox", u"Видано", true);

    m_modelBox = addBox("ModelBox", u"Модель", false);
    m_addButton = new QToolButton(this);
    m_addButton->setObjectName(QStringLiteral("AddToCatalogueButton"));
    m_addButton->setText(QStringLiteral("+"));
    SetAccessibleCaption(m_addButton, u"Додати до каталогу");
    // Shown only by updateAddButton, while editing, for a type and model that OffersAddToCatalogue
    // accepts.
    m_addButton->hide();
    m_modelButton = addPicker("ModelButton", u"Вибрати модель");
    m_typeBox = addBox("TypeBox", u"Тип", false);
    m_typeButton = addPicker("TypeButton", u"Вибрати тип пристрою");
    m_imeiBox = addBox("ImeiBox", u"IMEI", false);
    m_imeiButton = addPicker("ImeiButton", u"Вибрати модель за IMEI");
    // Digits only; what older desks stored ("невідомий", other text) is still shown.
    m_imeiBox->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,20}")), m_imeiBox));
    // The check mark follows the IMEI box; layOut places it after the IMEI button.
    m_imeiCheck = new ImeiCheckMark(this);
    m_imeiCheck->follow(m_imeiBox);

    m_historyLine = new QPushButton(this);
    m_historyLine->setObjectName(QStringLiteral("DeviceHistoryLine"));
    m_historyLine->setFlat(true);
    m_historyLine->setCursor(Qt::PointingHandCursor);
    m_historyLine->setFocusPolicy(Qt::TabFocus);
    m_historyLine->setFont(skin::MessageFont());
    m_historyLine->setStyleSheet(QStringLiteral(
        "QPushButton { color: #063EBD; border: 1px solid transparent; text-align: left;"
        " padding: 0 2px; text-decoration: underline; }"
        " QPushButton:focus { border: 1px dotted #063EBD; }"));
    // Hidden until refreshHistory has text for it; the full text lives in its accessible name and
    // tooltip, while layOut shows a cut copy.
    m_historyLine->hide();

    m_battery = addAccessory("BatteryBox", u"батарея");
    m_batterySerial = addSerial("BatterySerialBox", u"Серійний номер батареї");
    m_backCover = addAccessory("BackCoverBox", u"задня кришка");
    m_memoryCard = addAccessory("MemoryCardBox", u"карта пам'яті");
    m_memoryCardSerial = addSerial("MemoryCardSerialBox", u"Серійний номер карти пам'яті");
    m_charger = addAccessory("ChargerBox", u"зарядний пристрій");
    m_chargerSerial = addSerial("ChargerSerialBox", u"Серійний номер зарядного пристрою");
    m_userData = addAccessory("UserDataBox", u"дані користувача");

    // Tab follows the rows; Enter follows the walk of enterOrder().
    const QList<QWidget*> tabOrder{
        m_groupBox,      m_groupButton, m_clientBox,  m_clientButton,     m_saveClientButton,
        m_contactsBox,   m_smsButton,   m_numberBox,  m_receivedBox,      m_repairedBox,
        m_issuedBox,     m_modelBox,    m_addButton,  m_modelButton,      m_typeBox,
        m_typeButton,    m_imeiBox,     m_imeiButton, m_historyLine,      m_battery,
        m_batterySerial, m_backCover,   m_memoryCard, m_memoryCardSerial, m_charger,
        m_chargerSerial, m_userData};
    // Each consecutive pair is linked: 26 links for the 27 widgets.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The filter lets eventFilter see Enter, PageDown and focus changes of these widgets; the
    // group, number and date boxes are left out, so their keys work as usual.
    for (QWidget* box : {static_cast<QWidget*>(m_clientBox), static_cast<QWidget*>(m_contactsBox),
                         static_cast<QWidget*>(m_modelBox), static_cast<QWidget*>(m_typeBox),
                         static_cast<QWidget*>(m_imeiBox), static_cast<QWidget*>(m_batterySerial),
                         static_cast<QWidget*>(m_memoryCardSerial),
                         static_cast<QWidget*>(m_chargerSerial), static_cast<QWidget*>(m_battery),
                         static_cast<QWidget*>(m_backCover), static_cast<QWidget*>(m_memoryCard),
                         static_cast<QWidget*>(m_charger), static_cast<QWidget*>(m_userData)})
        box->installEventFilter(this);

    // The picker hooks are std::function members the owner may leave empty, in which case a click
    // does nothing.
    connect(m_groupButton, &QToolButton::clicked, this, [this] {
        if (openGroupReset)
            openGroupReset(m_groupButton);
    });
    connect(m_clientButton, &QToolButton::clicked, this, [this] {
        if (openClientPick)
            openClientPick(m_clientButton);
    });
    connect(m_saveClientButton, &QToolButton::clicked, this, &TOrderCardTop::saveClient);
    connect(m_smsButton, &QToolButton::clicked, this, [this] {
        if (openSms)
            openSms(m_contactsBox->text());
    });
    connect(m_modelButton, &QToolButton::clicked, this, [this] {
        if (openDevicePicker)
            openDevicePicker();
    });
    connect(m_typeButton, &QToolButton::clicked, this, &TOrderCardTop::showTypeList);
    connect(m_imeiButton, &QToolButton::clicked, this, [this] {
        if (openImeiList)
            openImeiList();
    });
    connect(m_addButton, &QToolButton::clicked, this, &TOrderCardTop::addToCatalogue);
    // m_historyOrder holds the latest earlier order found by refreshHistory, and is 0 when there
    // is none or the lookup failed.
    connect(m_historyLine, &QPushButton::clicked, this, [this] {
        if (openOrder && m_historyOrder > 0)
            openOrder(m_historyOrder);
    });
    // An initial size and layout give every widget its place before the owner resizes the card.
    resize(1000, DesignedHeight);
    layOut();
}

// m_orders is set only by bindData. The module gets an empty list in place of this card's
// accessory check boxes, which are destroyed with the card.
TOrderCardTop::~TOrderCardTop()
{
    if (m_orders)
        m_orders->BindAccessoryBoxes({});
}

QLineEdit* TOrderCardTop::addBox(const char* name, QStringView caption, bool readOnly)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(skin::MessageFont());
    box->setReadOnly(readOnly);
    styleBox(box, readOnly);
    // The caption's object name is the box's name plus "Caption"; layOut finds it by that name to
    // put it above the box, and m_captions feeds translation and resizing.
    QLabel* label = MakeCaption(this, caption, skin::TitleNavy, false);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    label->setBuddy(box);
    m_captions << label;
    return box;
}

QToolButton* TOrderCardTop::addPicker(const char* name, QStringView purpose)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("▾"));
    // Tab focus only, so a mouse click on the picker leaves focus in the box beside it.
    button->setFocusPolicy(Qt::TabFocus);
    SetAccessibleCaption(button, purpose, false);
    return button;
}

QCheckBox* TOrderCardTop::addAccessory(const char* name, QStringView caption)
{
    auto* box = new QCheckBox(caption.toString(), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(skin::MessageFont());
    SetTextColour(box, skin::TitleNavy);
    return box;
}

// Serial boxes have no caption label, so layOut's caption lookup finds none and the accessible
// caption names them instead.
QLineEdit* TOrderCardTop::addSerial(const char* name, QStringView purpose)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(skin::MessageFont());
    styleBox(box, false);
    SetAccessibleCaption(box, purpose);
    return box;
}

void TOrderCardTop::styleBox(QLineEdit* box, bool readOnly)
{
    box->setStyleSheet(readOnly ? ReadOnlyStyle : EditableStyle);
}

void TOrderCardTop::bindData(OrdersDeskData& data, QuestionService& questions)
{
    m_data = &data;
    m_orders = &data.orders;
    m_questions = &questions;
    OrdersModule& orders = data.orders;
    // Binds each line edit to a field of the orders list's current row, using the pairs below.
    m_fields = new FieldBinding(orders.list(), this);
    const std::pair<QLineEdit*, const char*> fields[] = {
        {m_clientBox, "client"},      {m_contactsBox, "contacts"},
        {m_numberBox, "docnum"},      {m_modelBox, "devicename"},
        {m_typeBox, "devicetype"},    {m_imeiBox, "imei"},
        {m_batterySerial, "bserial"}, {m_memoryCardSerial, "kimemorycardserial"},
        {m_chargerSerial, "chserial"}};
    for (const auto& [box, field] : fields)
        m_fields->bind(box, QString::fromLatin1(field));
    // On each row shown, the unbound date boxes and the contacts are refreshed too, since contacts
    // may come from the client rather than the row.
    connect(m_fields, &FieldBinding::rowShown, this, [this] {
        showReadOnlyFields();
        showContacts();
        // A box shows the start of its text until the user goes into it.
        for (QLineEdit* box : findChildren<QLineEdit*>()) {
            if (!box->hasFocus())
                box->setCursorPosition(0);
        }
    });

    // The accessories "батарея" to "дані користувача" are bits 2 to 32: tags 2 to 6.
    m_accessoryBoxes = new CheckBoxBitField(
        {m_battery, m_backCover, m_memoryCard, m_charger, m_userData}, this, 2);
    // The orders module gets the same check boxes the bit field uses, in the same order.
    orders.BindAccessoryBoxes(m_accessoryBoxes->boxes());
    m_accessoryBoxes->connectTo(orders.accessories());
    // After the bit is written.
    connect(m_userData, &QCheckBox::clicked, this, &TOrderCardTop::userDataClicked);

    connect(m_imeiBox, &QLineEdit::textEdited, this, &TOrderCardTop::imeiEdited);

    // The IMEI identification, its list of models and the catalogue's growth.
    m_imeiList = new TImeiPartForm(this);
    m_imeiList->setQuestions(&questions);
    // Fills the IMEI list with the matches for the current order and returns their count, which
    // imeiEdited uses to decide whether to open the list.
    identifyImei = [this] {
        const QList<ImeiMatch> found = IdentifyOrderDevice(m_data->dm.connection(), this->orders());
        m_imeiList->setMatches(found);
        return int(found.size());
    };
    // Read failures from the lookup go through RunReported with the card's question service
    // instead of leaving the lambda.
    openImeiList = [this] {
        RunReported(*m_questions, failures::Read, [this] {
            m_imeiList->LookUpAndShow(m_data->dm.connection(), m_imeiBox->text(), m_imeiButton,
                                      &this->orders(), QStringLiteral("devicename"), m_modelBox);
        });
    };
    // Returns whether a path was added; addToCatalogue shows its message only when one was.
    ensureDevicePath = [this](const QString& type, const QString& brand, const QString& model) {
        return EnsureDevicePath(m_data->dm.connection(), type, brand, model);
    };
    connect(&orders, &OrdersModule::currentOrderChanged, this, &TOrderCardTop::currentOrderChanged);
    // The contacts box follows the client contacts dataset as it opens, closes or changes.
    Dataset* contacts = orders.clientContacts();
    connect(contacts, &Dataset::afterOpen, this, &TOrderCardTop::showContacts);
    connect(contacts, &Dataset::afterClose, this, &TOrderCardTop::showContacts);
    connect(contacts, &Dataset::dataChanged, this, &TOrderCardTop::showContacts);
    // Fills the date boxes and contacts for whatever row is current at bind time.
    showReadOnlyFields();
    showContacts();
}

void TOrderCardTop::registerTexts(TextRegistration& texts)
{
    for (QLabel* caption : std::as_const(m_captions))
        texts.label(caption);
    texts.checkBox(m_battery)
        .checkBox(m_backCover)
        .checkBox(m_memoryCard)
        .checkBox(m_charger)
        .checkBox(m_userData);
    for (const QStringView text : OrderCardMessages())
        texts.message(text);
    for (const QStringView text : DeviceHistoryMessages())
        texts.message(text);
    // The picker buttons' hint.
    const auto hint = [this](const QString& text) {
        for (QToolButton* button : {m_groupButton, m_clientButton, m_smsButton, m_modelButton,
                                    m_typeButton, m_imeiButton})
            button->setToolTip(text);
    };
    texts.caption(
        this, [] { return messages::PickerHint.toString(); }, hint);
    hint(translated(messages::PickerHint));
    texts.caption(
        m_groupBox, [] { return messages::DefaultClientGroup.toString(); },
        [this](const QString& text) {
            // The translated default replaces the box text only while no open order has a client
            // group above 0, so a real group name is not overwritten.
            if (!m_data || !m_data->orders.list()->isOpen() ||
                m_data->orders.list()->value(QStringLiteral("clntstate")).toInt() <= 0)
                m_groupBox->setText(text);
        });
    // Captions are resized before layOut, and the dates and history line are rebuilt in the new
    // language.
    texts.onLanguageChange(this, [this] {
        for (QLabel* caption : std::as_const(m_captions))
            caption->adjustSize();
        showReadOnlyFields();
        refreshHistory();
        layOut();
    });
}

void TOrderCardTop::closeDropDowns()
{
    if (m_imeiList)
        m_imeiList->close();
}

void TOrderCardTop::setListBox(TListBoxForm* listBox)
{
    m_listBox = listBox;
}

void TOrderCardTop::setFaultsMemo(QWidget* memo)
{
    m_faultsMemo = memo;
    memo->installEventFilter(this);
}

QList<QWidget*> TOrderCardTop::enterOrder() const
{
    // The Enter walk skips the type box and the picker buttons, and chargerSerial comes after
    // userData, unlike in the tab order.
    QList<QWidget*> order{m_clientBox,        m_contactsBox,   m_modelBox,  m_imeiBox,
                          m_battery,          m_batterySerial, m_backCover, m_memoryCard,
                          m_memoryCardSerial, m_charger,       m_userData,  m_chargerSerial};
    if (estimateBox) {
        if (QWidget* estimate = estimateBox()) {
            // Seen by the walk too once it exists.
            estimate->removeEventFilter(const_cast<TOrderCardTop*>(this));
            estimate->installEventFilter(const_cast<TOrderCardTop*>(this));
            order << estimate;
        }
    }
    if (m_faultsMemo)
        order << m_faultsMemo.data();
    return order;
}

// Keys --------------------------------------------------------------------------------------

bool TOrderCardTop::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QWidget::eventFilter(watched, event);
    // Leaving the model or type box decides whether to offer the add button; returning false lets
    // the focus change go on normally.
    if (event->type() == QEvent::FocusOut && (widget == m_modelBox || widget == m_typeBox)) {
        updateAddButton();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isPlainEnter(key)) {
        if (widget == m_typeBox)
            return true;
        // With no model yet, Enter in the IMEI box goes to enterInImei, which may mark the IMEI
        // unknown and then moves to the model box.
        if (widget == m_imeiBox && m_modelBox->text().isEmpty()) {
            enterInImei();
            return true;
        }
        if (enterOrder().contains(widget)) {
            walkOn(widget);
            return true;
        }
        return false;
    }
    // PageDown without modifiers opens the box's picker; pageDown returns false for a box without
    // one, so the key goes on.
    if (key->key() == Qt::Key_PageDown && key->modifiers() == Qt::NoModifier)
        return pageDown(widget);
    return QWidget::eventFilter(watched, event);
}

void TOrderCardTop::walkOn(QWidget* from)
{
    const QList<QWidget*> order = enterOrder();
    const qsizetype at = order.indexOf(from);
    if (at < 0)
        return;
    // The next widget wraps, so from the last entry it goes back to the client box; the owner's
    // reveal hook gets that widget before FocusNext moves focus.
    QWidget* next = order[(at + 1) % order.size()];
    if (reveal)
        reveal(next);
    FocusNext(from, order);
}

bool TOrderCardTop::pageDown(QWidget* from)
{
    QToolButton* button = from == m_clientBox     ? m_clientButton
                          : from == m_contactsBox ? m_smsButton
                          : from == m_modelBox    ? m_modelButton
                          : from == m_imeiBox     ? m_imeiButton
                                                  : nullptr;
    if (!button)
        return false;
    // The key is consumed even when the button is disabled, as the SMS button is until the main
    // window enables it.
    if (button->isEnabled())
        button->click();
    return true;
}

// Enter in the IMEI while the model is not known: an empty IMEI is marked unknown, and the
// model is asked for next.
void TOrderCardTop::enterInImei()
{
    // Only an order row with an empty IMEI gets the translated unknown text, and showRow puts it
    // into the box; focus moves to the model either way.
    if (isBeingEdited() && m_imeiBox->text().isEmpty()) {
        RunReported(*m_questions, failures::Save, [this] {
            orders().setValue(QStringLiteral("imei"), translated(messages::UnknownImei));
        });
        m_fields->showRow();
    }
    m_modelBox->setFocus();
}

// Data --------------------------------------------------------------------------------------

Dataset& TOrderCardTop::orders() const
{
    return *m_data->orders.list();
}

bool TOrderCardTop::hasOrder() const
{
    // m_fields is created together with m_data in bindData, so testing m_data first keeps this
    // usable before binding.
    return m_data && m_fields->hasRow();
}

// The card's boxes are open for entry whenever there is an order to write to: the first key
// puts it into edit mode.
bool TOrderCardTop::isBeingEdited() const
{
    return hasOrder();
}

void TOrderCardTop::imeiEdited()
{
    // Identification and history only run while the order row is in edit mode.
    if (!m_data || !orders().isEditing())
        return;
    // The device is identified only while its model is not known.
    const QString imei = m_imeiBox->text();
    int found = 0;
    if (m_modelBox->text().isEmpty() && identifyImei && LooksUpImeiAutomatically(imei)) {
        RunReported(*m_questions, failures::Read, [&] { found = identifyImei(); });
        // The model written while editing is not shown by itself.
        m_fields->showRow();
    }
    refreshHistory();
    // The list opens by itself only for a 15-character IMEI with more than one match; found stays
    // 0 when no lookup ran or the lookup failed.
    if (imei.size() == 15 && found > 1 && openImeiList)
        openImeiList();
}

void TOrderCardTop::applyPickedType(const QString& type)
{
    if (!hasOrder())
        return;
    // The value is set and posted inside one RunReported call; the device variant below also
    // writes brand and model joined by JoinDeviceName.
    RunReported(*m_questions, failures::Save, [&] {
        orders().setValue(QStringLiteral("devicetype"), type);
        orders().post();
    });
}

void TOrderCardTop::applyPickedDevice(const QString& type, const QString& brand,
                                      const QString& model)
{
    if (!hasOrder())
        return;
    RunReported(*m_questions, failures::Save, [&] {
        orders().setValue(QStringLiteral("devicetype"), type);
        orders().setValue(QStringLiteral("devicename"), JoinDeviceName(brand, model));
        orders().post();
    });
}

void TOrderCardTop::showTypeList()
{
    if (!m_listBox || !hasOrder())
        return;
    Dataset* types = m_data->catalogues.topDevices();
    // The type list is reopened before each showing, and a read failure stops here with no list
    // shown.
    if (!RunReported(*m_questions, failures::Read, [types] {
            types->close();
            types->open();
        }))
        return;
    const QPoint at = m_typeBox->mapToGlobal(QPoint(0, m_typeBox->height()));
    // The list spans the type box and its button: a 110-pixel box and an 18-pixel button give 127
    // from the box's left edge to the button's last pixel.
    const int width = m_typeButton->geometry().right() - m_typeBox->x();
    m_listBox->ShowDatasetList(
        at, this,
        [this](Dataset* source) { applyPickedType(source->text(QStringLiteral("name"))); },
        {QStringLiteral("name")}, types, width);
}

// The add-to-catalogue button is offered for a device typed in full: a type, and a name with
// a brand and a model.
void TOrderCardTop::updateAddButton()
{
    if (!m_data || !orders().isEditing())
        return;
    // Only while editing; when offered, the model box narrows to leave room for the add button at
    // its right end.
    const bool offered = OffersAddToCatalogue(m_typeBox->text(), m_modelBox->text());
    m_addButton->setVisible(offered);
    m_modelBox->resize(offered ? NarrowModelBoxWidth : ModelBoxWidth, BoxHeight);
}

void TOrderCardTop::hideAddButton()
{
    m_addButton->hide();
    m_modelBox->resize(ModelBoxWidth, BoxHeight);
}

void TOrderCardTop::addToCatalogue()
{
    const QString type = m_typeBox->text();
    const QString name = m_modelBox->text();
    // The type and name are checked again at click time, since the boxes may have changed after
    // the button appeared.
    if (!ensureDevicePath || !OffersAddToCatalogue(type, name))
        return;
    bool added = false;
    if (!RunReported(*m_questions, failures::Save,
                     [&] {
                         added =
                             ensureDevicePath(type, DeviceBrandPart(name), DeviceModelPart(name));
                     }) ||
        !added)
        return;
    // Reached only when the save ran and a path was added; the button then goes and the user is
    // told the quoted type and name.
    hideAddButton();
    m_questions->ask(
        FormatMessage(translated(messages::DeviceAdded), {QuotedName(type + u' ' + name)}),
        MessageKind::Information, OkButton);
}

void TOrderCardTop::saveClient()
{
    // The button follows the user shown the card; the right is looked at again here.
    if (!hasOrder() || !mayEditClients())
        return;
    RunReported(*m_questions, failures::Save, [&] { SaveCardClient(orders(), *m_questions); });
}

// "дані користувача" keeps its line in the notes of the current cycle.
void TOrderCardTop::userDataClicked()
{
    if (!m_data)
        return;
    Dataset& cycles = *m_data->orders.cycles();
    // Needs an open cycles dataset with a row, or one being entered.
    if (!cycles.isOpen() || (cycles.isEmpty() && !cycles.isEditing()))
        return;
    const bool wanted = m_userData->isChecked();
    RunReported(*m_questions, failures::Save, [&] {
        const QString notes = cycles.text(QStringLiteral("memos"));
        const QString changed =
            NotesWithLine(notes, translated(messages::SaveUserDataNote), wanted);
        // Unchanged notes are not written back, as when the box is ticked and the line is already
        // there.
        if (changed == notes)
            return;
        cycles.setValue(QStringLiteral("memos"), changed);
        cycles.post();
    });
}

void TOrderCardTop::currentOrderChanged()
{
    hideAddButton();
    showContacts();
    // While the row is being edited, the date boxes and history are left alone; the history is
    // looked up only when the card is visible.
    if (!orders().isEditing()) {
        showReadOnlyFields();
        if (isVisible())
            refreshHistory();
    }
}

void TOrderCardTop::showOrder()
{
    if (!m_data)
        return;
    m_fields->showRow();
    const Dataset& list = orders();
    // The group name comes from the client group cache for a group above 0; no group shows the
    // default text.
    const int group =
        list.isOpen() && !list.isEmpty() ? list.value(QStringLiteral("clntstate")).toInt() : 0;
    showClientGroupName(group > 0 ? ClientGroupName(m_data->clients.groupCache(), group, QString())
                                  : QString());
    hideAddButton();
    // The right is checked each time an order is shown, so a change of user takes effect on the
    // next order.
    m_saveClientButton->setEnabled(mayEditClients());
    refreshHistory();
}

bool TOrderCardTop::mayEditClients() const
{
    // Only a logged-in administrator may save a client to the catalogue.
    return m_data && m_data->session.isLoggedIn() &&
           m_data->session.user().HasRole(roles::Administrator);
}

void TOrderCardTop::showClientGroupName(const QString& name)
{
    m_groupBox->setText(name.isEmpty() ? translated(messages::DefaultClientGroup) : name);
    m_groupBox->setCursorPosition(0);
}

void TOrderCardTop::showReadOnlyFields()
{
    const bool shown = hasOrder();
    const std::pair<QLineEdit*, const char*> dates[] = {
        {m_receivedBox, "daterec"}, {m_repairedBox, "daterep"}, {m_issuedBox, "datecomp"}};
    for (const auto& [box, field] : dates) {
        // No order, or a value that is no date, clears the box; dates show as dd.MM.yyyy.
        const QDate date = shown ? orders().value(QString::fromLatin1(field)).toDate() : QDate();
        box->setText(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    }
}

// Without a client group the contacts are the order's own and editable; with one they are
// the contacts stored with the client, read-only.
void TOrderCardTop::showContacts()
{
    if (!m_data)
        return;
    // Any client group other than 0 counts as a catalogue client here.
    const bool fromClient = hasOrder() && orders().value(QStringLiteral("clntstate")).toInt() != 0;
    if (fromClient) {
        const Dataset& stored = *m_data->orders.clientContacts();
        const QString text = stored.isOpen() && !stored.isEmpty()
                                 ? stored.text(QStringLiteral("contacts"))
                                 : QString();
        if (m_contactsBox->text() != text)
            m_contactsBox->setText(text);
    } else if (m_contactsFromClient) {
        m_fields->showRow();
    }
    // The read-only state and style change only when the mode or the box disagrees with it, not on
    // every call.
    if (fromClient != m_contactsFromClient || m_contactsBox->isReadOnly() != fromClient) {
        m_contactsFromClient = fromClient;
        m_contactsBox->setReadOnly(fromClient);
        styleBox(m_contactsBox, fromClient);
    }
}

void TOrderCardTop::refreshHistory()
{
    // Cleared first so that a failed or empty lookup leaves the line with no order to open.
    m_historyOrder = 0;
    QString text;
    if (hasOrder()) {
        const Dataset& list = orders();
        const DeviceKey key{
            list.text(QStringLiteral("imei")), list.value(QStringLiteral("clntstate")).toInt(),
            list.text(QStringLiteral("client")), list.text(QStringLiteral("devicename"))};
        RunReported(*m_questions, failures::Read, [&] {
            // The order's own id is passed so that it is not counted among its device's earlier
            // orders.
            const DeviceHistory history = FindDeviceHistory(
                m_data->dm.connection(), key, list.value(QStringLiteral("id")).toInt());
            text = DeviceHistoryText(history, QDate::currentDate());
            m_historyOrder = history.lastOrderId;
        });
    }
    m_historyLine->setToolTip(text);
    m_historyLine->setAccessibleName(text);
    m_historyLine->setVisible(!text.isEmpty());
    // layOut re-cuts the new text to the line's width.
    layOut();
}

// Layout ------------------------------------------------------------------------------------

void TOrderCardTop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TOrderCardTop::layOut()
{
    // Places a box under its caption and returns its right edge: a box at x 8 with width 150
    // returns 158.
    const auto place = [this](QLineEdit* box, int x, int row, int width) {
        box->setGeometry(x, row + CaptionHeight, width, BoxHeight);
        if (auto* caption = findChild<QLabel*>(box->objectName() + QStringLiteral("Caption")))
            caption->move(x, row);
        return x + width;
    };
    const auto button = [](QToolButton* b, int x, int row) {
        b->setGeometry(x, row + CaptionHeight, ButtonWidth, BoxHeight);
        return x + ButtonWidth;
    };
    // The first row starts at x 8. The group box runs to 157 and its button to 175. The client box
    // starts at 184 and is 202 wide, so box and button make 220, and the save button ends at 421.
    // Contacts start at 430, the number at 596, and the dates at 676, 768 and 860, the last ending
    // at 943.
    int x = Gap;
    x = button(m_groupButton, place(m_groupBox, x, FirstRow, 150), FirstRow) + Gap;
    x = button(m_clientButton, place(m_clientBox, x, FirstRow, 220 - ButtonWidth), FirstRow);
    x = button(m_saveClientButton, x, FirstRow) + Gap;
    x = button(m_smsButton, place(m_contactsBox, x, FirstRow, 140), FirstRow) + Gap;
    x = place(m_numberBox, x, FirstRow, 72) + Gap;
    x = place(m_receivedBox, x, FirstRow, 84) + Gap;
    x = place(m_repairedBox, x, FirstRow, 84) + Gap;
    place(m_issuedBox, x, FirstRow, 84);

    x = Gap;
    const bool narrow = m_addButton->isVisible();
    place(m_modelBox, x, SecondRow, narrow ? NarrowModelBoxWidth : ModelBoxWidth);
    // The add button fills the last AddButtonWidth pixels of the full model width, and the model
    // button follows the full width, so narrowing the box moves nothing after it.
    m_addButton->setGeometry(x + ModelBoxWidth - AddButtonWidth, SecondRow + CaptionHeight,
                             AddButtonWidth, BoxHeight);
    x = button(m_modelButton, x + ModelBoxWidth, SecondRow) + Gap;
    x = button(m_typeButton, place(m_typeBox, x, SecondRow, 110), SecondRow) + Gap;
    x = button(m_imeiButton, place(m_imeiBox, x, SecondRow, 140), SecondRow) + Gap;
    m_imeiCheck->adjustSize();
    // Vertically centred on the IMEI box.
    m_imeiCheck->move(x, SecondRow + CaptionHeight + (BoxHeight - m_imeiCheck->height()) / 2);

    x = Gap;
    // Each check box takes its size-hint width plus 4 pixels before the next widget. Each serial
    // box is 96 wide with 16 pixels after it, and the back cover, which has no serial, adds a gap
    // of 8.
    const auto accessory = [this](QCheckBox* box, int x) {
        box->adjustSize();
        box->setGeometry(x, AccessoryRow, box->sizeHint().width(), BoxHeight);
        return x + box->width() + 4;
    };
    const auto serial = [](QLineEdit* box, int x) {
        box->setGeometry(x, AccessoryRow, SerialWidth, BoxHeight);
        return x + SerialWidth + 2 * Gap;
    };
    x = serial(m_batterySerial, accessory(m_battery, x));
    x = accessory(m_backCover, x) + Gap;
    x = serial(m_memoryCardSerial, accessory(m_memoryCard, x));
    x = serial(m_chargerSerial, accessory(m_charger, x));
    accessory(m_userData, x);

    // Starts 2 pixels left of the boxes and spans the card's width less both gaps, never below 0.
    m_historyLine->setGeometry(Gap - 2, HistoryRow, std::max(0, width() - 2 * Gap), BoxHeight - 2);
    // Too narrow a window cuts the line on the screen; its name and hint keep it whole.
    m_historyLine->setText(m_historyLine->fontMetrics().elidedText(
        m_historyLine->accessibleName(), Qt::ElideRight, std::max(0, m_historyLine->width() - 8)));
}

} // namespace mendora
