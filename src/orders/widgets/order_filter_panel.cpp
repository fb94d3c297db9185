/*
 * Builds the order list's filter panel as a five-column grid of fourteen rows. Each row has a
 * check box that puts a condition in force and one or two line edits, some with a "…" button that
 * calls one of the Picker functions the page assigns. The add helpers create the widgets and
 * record them in m_checks, m_boxes and m_buttons, while the boxes reach the pointer members
 * through reference parameters. values and setValues move the whole state to and from
 * OrderFilterValues, finding each check box by the name it was given at construction. Enter in any
 * box is caught by eventFilter and turned into applyRequested.
 */
#include "orders/widgets/order_filter_panel.h"

#include "catalogues/device_types.h"
#include "locale/text_registration.h"
#include "orders/widgets/page_kit.h"
#include "ui/accessibility.h"
#include "ui/skin_check_box.h"
#include "ui/skin_palette.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace mendora {

namespace {

// The property the pickers write the chosen group's or user's id into.
constexpr const char* PickedIdProperty = "chosenId";
// Shown in the group box until a group is picked; registerTexts retranslates it on a language
// change only while the box's picked id is still 0.
constexpr QStringView ClientGroupDefault = u"Клієнт";

// Captions of the panel that are no check box's.
constexpr QStringView AccessibleTexts[] = {u"Документ від",
                                           u"Документ до",
                                           u"Прийнято від",
                                           u"Прийнято до",
                                           u"Ремонт від",
                                           u"Ремонт до",
                                           u"Видано від",
                                           u"Видано до",
                                           u"Вартість від",
                                           u"Вартість до",
                                           u"Вибрати дату",
                                           u"Група клієнтів",
                                           u"Вибрати групу",
                                           u"Клієнт",
                                           u"Вибрати клієнта",
                                           u"Тип пристрою",
                                           u"Вибрати тип",
                                           u"Модель",
                                           u"Вибрати модель",
                                           u"IMEI",
                                           u"Контакти",
                                           u"Прийняв",
                                           u"Вибрати користувача",
                                           u"Майстер",
                                           u"Серійний номер батареї"};

} // namespace

OrderFilterPanel::OrderFilterPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FilterPanel"));
    page_kit::Fill(this, page_kit::PageColour);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 4, 4, 4);
    m_grid->setHorizontalSpacing(3);
    m_grid->setVerticalSpacing(3);
    // Columns 1 and 3 share the spare width equally, so a range's from and to boxes grow together;
    // column 0 holds the check boxes, and columns 2 and 4 hold the picker buttons.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);

    // Each row's name becomes the prefix of its widgets' object names (DocumentCheck, DocumentFrom
    // and so on); values, setValues and setUserRights find the check boxes by the same names, so a
    // name changed here must change there too.
    addRange(0, QStringLiteral("Document"), u"Документ", u"Документ від", u"Документ до", false,
             m_documentFrom, m_documentTo);
    addRange(1, QStringLiteral("Accepted"), u"Прийнято", u"Прийнято від", u"Прийнято до", true,
             m_acceptedFrom, m_acceptedTo);
    addRange(2, QStringLiteral("Repaired"), u"Ремонт", u"Ремонт від", u"Ремонт до", true,
             m_repairedFrom, m_repairedTo);
    addRange(3, QStringLiteral("Issued"), u"Видано", u"Видано від", u"Видано до", true,
             m_issuedFrom, m_issuedTo);
    // Group and type are read-only: they change only through their pickers or setValues, and they
    // start with a default text.
    addText(4, QStringLiteral("Group"), {}, u"Група клієнтів", m_group, u"Вибрати групу",
            &pickClientGroup, true);
    // Only the text is set and no id property, so pickedId reads 0 for this default.
    m_group->setText(ClientGroupDefault.toString());
    addText(5, QStringLiteral("Client"), {}, u"Клієнт", m_client, u"Вибрати клієнта", &pickClient);
    addText(6, QStringLiteral("Type"), {}, u"Тип пристрою", m_type, u"Вибрати тип", &pickDeviceType,
            true);
    m_type->setText(messages::DefaultDeviceTypeName.toString());
    addText(7, QStringLiteral("Model"), {}, u"Модель", m_model, u"Вибрати модель", &pickModel);
    addText(8, QStringLiteral("Imei"), u"IMEI", u"IMEI", m_imei);
    addText(9, QStringLiteral("Contacts"), u"Контакти", u"Контакти", m_contacts);
    addText(10, QStringLiteral("AcceptedBy"), u"Прийнято", u"Прийняв", m_acceptedBy,
            u"Вибрати користувача", &pickUser, true);
    // Must follow its addText immediately: last() is the button just added for this row, kept so
    // setUserRights can hide it.
    m_acceptedByPicker = m_buttons.last();
    addText(11, QStringLiteral("Technician"), u"Майстер", u"Майстер", m_technician,
            u"Вибрати користувача", &pickUser, true);
    m_technicianPicker = m_buttons.last();
    addRange(12, QStringLiteral("Cost"), u"Вартість", u"Вартість від", u"Вартість до", false,
             m_costFrom, m_costTo);
    addText(13, QStringLiteral("Battery"), u"Батарея", u"Серійний номер батареї", m_battery);
    // The empty row below the last one takes all spare height, keeping the rows packed at the top.
    m_grid->setRowStretch(14, 1);
}

// A check box with a visible caption is identified by that caption; only caption-less ones (the
// group, client, type and model rows) get the accessible name instead. The object name set here is
// what check looks up.
QCheckBox* OrderFilterPanel::addCheck(const QString& name, QStringView caption,
                                      QStringView accessibleName)
{
    auto* box = new TSkinCheckBox(this);
    box->setObjectName(name + QStringLiteral("Check"));
    box->setText(caption.toString());
    box->setTextColor(skin::TitleNavy);
    if (caption.isEmpty())
        SetAccessibleCaption(box, accessibleName, false);
    m_checks << box;
    return box;
}

// Every box gets the panel as its event filter and joins m_boxes; eventFilter handles Enter only
// for boxes in that list.
QLineEdit* OrderFilterPanel::addBox(const QString& name, QStringView accessibleName, bool readOnly)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    box->setMinimumWidth(40);
    SetAccessibleCaption(box, accessibleName, false);
    box->installEventFilter(this);
    m_boxes << box;
    return box;
}

QToolButton* OrderFilterPanel::addPicker(QLineEdit* box, QStringView purpose, const Picker* picker)
{
    auto* button = new QToolButton(this);
    button->setObjectName(box->objectName() + QStringLiteral("Pick"));
    button->setText(QStringLiteral("…"));
    button->setFocusPolicy(Qt::StrongFocus);
    SetAccessibleCaption(button, purpose);
    // The lambda keeps a pointer to the panel's Picker member and tests it at click time, so a
    // picker assigned after construction is used, and an unset one leaves the button doing
    // nothing.
    connect(button, &QToolButton::clicked, this, [box, button, picker] {
        if (*picker)
            (*picker)(box, button);
    });
    m_buttons << button;
    return button;
}

void OrderFilterPanel::addRange(int row, const QString& name, QStringView caption,
                                QStringView fromName, QStringView toName, bool dates,
                                QLineEdit*& from, QLineEdit*& to)
{
    m_grid->addWidget(addCheck(name, caption, caption), row, 0);
    from = addBox(name + QStringLiteral("From"), fromName);
    to = addBox(name + QStringLiteral("To"), toName);
    // Without dates, from spans columns 1–2 and to spans 3–4, taking the places the picker buttons
    // would hold.
    if (!dates) {
        m_grid->addWidget(from, row, 1, 1, 2);
        m_grid->addWidget(to, row, 3, 1, 2);
        return;
    }
    // Date ranges get a calendar button after each box, and each button calls pickDate with its
    // own box.
    m_grid->addWidget(from, row, 1);
    m_grid->addWidget(addPicker(from, u"Вибрати дату", &pickDate), row, 2);
    m_grid->addWidget(to, row, 3);
    m_grid->addWidget(addPicker(to, u"Вибрати дату", &pickDate), row, 4);
}

void OrderFilterPanel::addText(int row, const QString& name, QStringView caption,
                               QStringView accessibleName, QLineEdit*& box, QStringView purpose,
                               const Picker* picker, bool readOnly)
{
    m_grid->addWidget(addCheck(name, caption, accessibleName), row, 0);
    box = addBox(name + QStringLiteral("Box"), accessibleName, readOnly);
    // With no picker the box spans columns 1 to 4; otherwise it spans columns 1 to 3, leaving
    // column 4 for the button.
    if (!picker) {
        m_grid->addWidget(box, row, 1, 1, 4);
        return;
    }
    m_grid->addWidget(box, row, 1, 1, 3);
    m_grid->addWidget(addPicker(box, purpose, picker), row, 4);
}

// Returns null when no check box carries that name; the callers in this file use the result
// without a test, so they must pass a name the constructor registered.
QCheckBox* OrderFilterPanel::check(const QString& name) const
{
    return findChild<QCheckBox*>(name + QStringLiteral("Check"));
}

// The id is stored as a dynamic property on the box itself, so it stays with the box and needs no
// separate field per row.
void OrderFilterPanel::setPickedId(QLineEdit* box, int id, const QString& name)
{
    box->setProperty(PickedIdProperty, id);
    box->setText(name);
}

int OrderFilterPanel::pickedId(const QLineEdit* box)
{
    // A box never given an id has no such property; the invalid QVariant converts to 0, which
    // registerTexts takes to mean nothing is picked.
    return box->property(PickedIdProperty).toInt();
}

OrderFilterValues OrderFilterPanel::values() const
{
    OrderFilterValues v;
    const auto on = [this](const char* name) {
        return check(QString::fromLatin1(name))->isChecked();
    };
    v.document = {on("Document"), m_documentFrom->text(), m_documentTo->text()};
    v.accepted = {on("Accepted"), m_acceptedFrom->text(), m_acceptedTo->text()};
    v.repaired = {on("Repaired"), m_repairedFrom->text(), m_repairedTo->text()};
    v.issued = {on("Issued"), m_issuedFrom->text(), m_issuedTo->text()};
    // Group and type keep their on flag and value in separate fields; group and the two user rows
    // also read the id setPickedId stored in their box.
    v.groupOn = on("Group");
    v.groupId = pickedId(m_group);
    v.groupName = m_group->text();
    v.client = {on("Client"), m_client->text()};
    v.typeOn = on("Type");
    v.type = m_type->text();
    v.model = {on("Model"), m_model->text()};
    v.imei = {on("Imei"), m_imei->text()};
    v.contacts = {on("Contacts"), m_contacts->text()};
    v.acceptedBy = {on("AcceptedBy"), pickedId(m_acceptedBy), m_acceptedBy->text()};
    v.technician = {on("Technician"), pickedId(m_technician), m_technician->text()};
    v.cost = {on("Cost"), m_costFrom->text(), m_costTo->text()};
    v.battery = {on("Battery"), m_battery->text()};
    return v;
}

// Mirrors values row by row; the group and user boxes go through setPickedId so their id and shown
// name are restored together, while the type box gets only its text.
void OrderFilterPanel::setValues(const OrderFilterValues& v)
{
    const auto set = [this](const char* name, bool on) {
        check(QString::fromLatin1(name))->setChecked(on);
    };
    const auto range = [&](const char* name, const OrderFilterValues::Range& r, QLineEdit* from,
                           QLineEdit* to) {
        set(name, r.on);
        from->setText(r.from);
        to->setText(r.to);
    };
    const auto text = [&](const char* name, const OrderFilterValues::Text& t, QLineEdit* box) {
        set(name, t.on);
        box->setText(t.text);
    };
    range("Document", v.document, m_documentFrom, m_documentTo);
    range("Accepted", v.accepted, m_acceptedFrom, m_acceptedTo);
    range("Repaired", v.repaired, m_repairedFrom, m_repairedTo);
    range("Issued", v.issued, m_issuedFrom, m_issuedTo);
    set("Group", v.groupOn);
    setPickedId(m_group, v.groupId, v.groupName);
    text("Client", v.client, m_client);
    set("Type", v.typeOn);
    m_type->setText(v.type);
    text("Model", v.model, m_model);
    text("Imei", v.imei, m_imei);
    text("Contacts", v.contacts, m_contacts);
    set("AcceptedBy", v.acceptedBy.on);
    setPickedId(m_acceptedBy, v.acceptedBy.id, v.acceptedBy.name);
    set("Technician", v.technician.on);
    setPickedId(m_technician, v.technician.id, v.technician.name);
    range("Cost", v.cost, m_costFrom, m_costTo);
    text("Battery", v.battery, m_battery);
}

void OrderFilterPanel::setUserRights(const UserFilterRights& rights)
{
    // A user row's check box and box are shown or hidden together; the picker shows only when the
    // row is shown and a picker is allowed.
    const auto row = [this](const char* name, QLineEdit* box, QToolButton* picker, bool shown,
                            bool withPicker, bool locked) {
        QCheckBox* box_check = check(QString::fromLatin1(name));
        box_check->setVisible(shown);
        box->setVisible(shown);
        picker->setVisible(shown && withPicker);
        // Locking disables only the check box, so the condition cannot be switched on or off,
        // while the box keeps its enabled state.
        box_check->setEnabled(!locked);
    };
    row("AcceptedBy", m_acceptedBy, m_acceptedByPicker, rights.acceptedByShown,
        rights.acceptedByPicker, rights.acceptedByLocked);
    row("Technician", m_technician, m_technicianPicker, rights.technicianShown,
        rights.technicianPicker, rights.technicianLocked);
}

void OrderFilterPanel::registerTexts(TextRegistration& texts)
{
    // Check boxes without a caption are skipped here; their names come in through AccessibleTexts
    // instead.
    for (QCheckBox* box : std::as_const(m_checks)) {
        if (!box->text().isEmpty())
            texts.checkBox(box);
    }
    for (const QStringView text : AccessibleTexts)
        texts.message(text);
    texts.message(ClientGroupDefault);
    // Retranslates the default group caption only while no group is picked; a picked group's name
    // is data and is left as it is.
    texts.onLanguageChange(this, [this] {
        if (pickedId(m_group) == 0)
            m_group->setText(Locales().TranslateMessage(ClientGroupDefault));
    });
}

bool OrderFilterPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_boxes.contains(watched)) {
            auto* box = static_cast<QLineEdit*>(watched);
            // Enter first takes a completion as it stands; then it applies.
            if (box->hasSelectedText()) {
                box->deselect();
                // end(false) moves the cursor to the end without selecting, so the accepted
                // completion stays as typed text.
                box->end(false);
                return true;
            }
            // Both branches consume the key, so Enter goes no further than this filter.
            Q_EMIT applyRequested();
            return true;
        }
    }
    // Other events, and keys in widgets outside m_boxes, go to the base filter.
    return QWidget::eventFilter(watched, event);
}

} // namespace mendora
