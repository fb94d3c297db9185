/*
 * Read-only summary boxes for the current order, built from the Fields table and refreshed from
 * the orders module's list dataset. The constructor creates one caption and box pair per table
 * entry, and show walks the boxes by the same index, so m_boxes and Fields must stay in step.
 * bindData connects current-order changes and the list's close to show. Before bindData, m_orders
 * is null and show must not run. box() finds a box again by the object name built from its field
 * name.
 */
#include "orders/widgets/order_summary.h"

#include "data/dataset.h"
#include "data/money.h"
#include "data/order_states.h"
#include "locale/text_registration.h"
#include "orders/orders_module.h"
#include "orders/widgets/page_kit.h"
#include "ui/accessibility.h"
#include "ui/skin_palette.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace mendora {

namespace {

// One summary entry: the dataset field name, also used in object names, its caption, and the
// stretch for its grid column.
struct SummaryField
{
    const char* field;
    QStringView caption;
    int stretch;
};
// In two rows of boxes.
const SummaryField Fields[] = {
    {"devicename", u"Модель", 3}, {"imei", u"IMEI", 2},         {"client", u"Клієнт", 3},
    {"docnum", u"Документ", 1},   {"contacts", u"Контакти", 2}, {"devicetype", u"Тип", 1},
    {"daterec", u"Прийнято", 1},  {"daterep", u"Ремонт", 1},    {"datecomp", u"Видано", 1},
    {"cost3", u"До сплати", 1},   {"master", u"Майстер", 2},
};
// With six fields per row, the 11 entries fill the first row and leave five in the second, so grid
// column 10 of the second row pair is free.
constexpr int PerRow = 6;

} // namespace

OrderSummary::OrderSummary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrderSummary"));
    page_kit::Fill(this, page_kit::PageColour);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    int i = 0;
    for (const SummaryField& f : Fields) {
        const QString field = QString::fromLatin1(f.field);
        QLabel* caption = page_kit::MakeCaption(this, f.caption, skin::TitleNavy, false);
        caption->setObjectName(QStringLiteral("Summary_%1_Caption").arg(field));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Summary_%1").arg(field));
        box->setReadOnly(true);
        box->setMinimumWidth(30);
        caption->setBuddy(box);
        // Each field takes two grid rows, caption above box, in every other column. For example, i
        // = 7 ("daterep") gives row 1 and column 2, so its caption goes at grid (2,2) and its box
        // at (3,2).
        const int row = i / PerRow, column = (i % PerRow) * 2;
        grid->addWidget(caption, row * 2, column);
        grid->addWidget(box, row * 2 + 1, column);
        // Stretch is set per column, so the later entry in a column wins. Column 0 ends with the
        // stretch of "daterec" (1), not "devicename" (3).
        grid->setColumnStretch(column, f.stretch);
        m_captions << caption;
        m_boxes << box;
        ++i;
    }
    m_serviceCharge = page_kit::MakeCaption(this, u"Серв. обслуг.", QColor(0xFF, 0, 0), true);
    m_serviceCharge->setObjectName(QStringLiteral("ServiceChargeLabel"));
    m_serviceCharge->hide();
    // The service-charge mark and the SMS button use the free column 10 of the second row pair.
    grid->addWidget(m_serviceCharge, 2, 10);
    m_sms = new QToolButton(this);
    m_sms->setObjectName(QStringLiteral("SmsButton"));
    m_sms->setText(QStringLiteral("SMS"));
    SetAccessibleCaption(m_sms, u"Надіслати SMS");
    m_sms->hide();
    grid->addWidget(m_sms, 3, 10);
    connect(m_sms, &QToolButton::clicked, this, [this] {
        // The number sent is the box's shown text, which may be the client group's contacts rather
        // than the order's own.
        if (sendSms && m_orders)
            sendSms(box(QStringLiteral("contacts"))->text(),
                    m_orders->list()->text(QStringLiteral("datelastsms")));
    });
}

void OrderSummary::setSmsAvailable(bool available)
{
    m_sms->setVisible(available);
}

QLineEdit* OrderSummary::box(const QString& field) const
{
    // The lookup goes by object name, so a field not in Fields gives null.
    return findChild<QLineEdit*>(QStringLiteral("Summary_%1").arg(field));
}

void OrderSummary::bindData(OrdersModule& orders)
{
    m_orders = &orders;
    connect(&orders, &OrdersModule::currentOrderChanged, this, &OrderSummary::show);
    // On close, show(false) finds the dataset not open and blanks every box.
    connect(orders.list(), &Dataset::afterClose, this, [this] { show(false); });
}

void OrderSummary::show(bool hasClientGroup)
{
    const Dataset& order = *m_orders->list();
    // A closed or empty list blanks every box and hides the service-charge mark.
    const bool any = order.isOpen() && !order.isEmpty();
    for (int i = 0; i < m_boxes.size(); ++i) {
        const QString field = QString::fromLatin1(Fields[i].field);
        QString text;
        if (any) {
            const QVariant value = order.value(field);
            // Dates are formatted by value type, whatever the field, as two-digit day and month
            // and four-digit year, separated by dots.
            if (value.metaType().id() == QMetaType::QDate)
                text = value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            else if (field == QLatin1String("cost3"))
                text = order.isNull(field)
                           ? QString()
                           : moneyText(moneyFromSqlText(order.text(field)).value_or(Money()));
            else
                text = order.text(field);
            // With a client group, contacts come from the client contacts dataset when it has a
            // row. Otherwise the order's own contacts stay.
            if (field == QLatin1String("contacts") && hasClientGroup &&
                m_orders->clientContacts()->isOpen() && !m_orders->clientContacts()->isEmpty())
                text = m_orders->clientContacts()->text(QStringLiteral("contacts"));
        }
        m_boxes[i]->setText(text);
        // Cursor at 0 so long values show their start rather than their end.
        m_boxes[i]->setCursorPosition(0);
    }
    // stateextended is a bit set, and the mark shows only while its ServiceCharge bit is set.
    m_serviceCharge->setVisible(any && (order.value(QStringLiteral("stateextended")).toLongLong() &
                                        order::flag::ServiceCharge));
}

void OrderSummary::registerTexts(TextRegistration& texts)
{
    for (QLabel* caption : std::as_const(m_captions))
        texts.label(caption);
    texts.label(m_serviceCharge);
    // The SMS button's accessible caption is registered as a message, not as a label.
    texts.message(u"Надіслати SMS");
}

} // namespace mendora
