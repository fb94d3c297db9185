/*
 * Lays the cycle cost panel out top to bottom with a running y, then in bindData ties each box to
 * a field of the cycles dataset: editable MoneyBoxes, read-only ShownValues, and seven flag boxes
 * driven as bits of the cycle flags through a CheckBoxBitField. The deadline panel's box is the
 * seventh flag and shares the bit field, tab chain and binding. The service charge box sets its
 * caption colour and its amount's visibility, and rights are reapplied on each open, refresh and
 * scroll of the cycles dataset.
 */
#include "orders/cycle_costs_form.h"

#include "catalogues/catalogues_module.h"
#include "clients/clients_module.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/widgets/check_box_bit_field.h"
#include "locale/text_registration.h"
#include "orders/card_deadline_form.h"
#include "orders/orders_desk_data.h"
#include "orders/orders_module.h"
#include "orders/widgets/cost_panel_kit.h"
#include "orders/widgets/money_box.h"
#include "ui/accessibility.h"
#include "ui/skin_check_box.h"
#include "ui/skin_palette.h"
#include "users/role_masks.h"
#include "users/session.h"
#include "users/users_module.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace mendora {

using namespace cost_panel_kit;

namespace {

// Caption colours of the service charge box when checked and when unchecked.
const QColor ServiceChargeOn{0xB5, 0xB5, 0xB5};
const QColor ServiceChargeOff{0x4E, 0x4E, 0x4E};

} // namespace

TCycleCostsForm::TCycleCostsForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CycleCostsPanel"));
    int y = 0;
    m_estimate = AddBoxRow(this, y, QStringLiteral("EstimateBox"), u"Орієнтовна вартість");
    m_paid = AddBoxRow(this, y, QStringLiteral("PaidBox"), u"Сплачено");
    m_toPay = AddBoxRow(this, y, QStringLiteral("ToPayBox"), u"До сплати");
    m_works = AddBoxRow(this, y, QStringLiteral("WorksCostBox"), u"Вартість робіт");
    m_parts = AddBoxRow(this, y, QStringLiteral("PartsCostBox"), u"Вартість запчастин");

    const auto flagBox = [this](const QString& name, QStringView caption) {
        auto* box = new TSkinCheckBox(this);
        box->setObjectName(name);
        box->setText(caption.toString());
        box->setTextColor(skin::TitleNavy);
        return box;
    };
    TSkinCheckBox* guarantee =
        flagBox(QStringLiteral("GuaranteeCheck"), u"Гарантійне обслуговування");
    TSkinCheckBox* newCost = flagBox(QStringLiteral("NewCostCheck"), u"Нова вартість");
    TSkinCheckBox* notDone = flagBox(QStringLiteral("NotDoneCheck"), u"Ремонт не виконано");
    TSkinCheckBox* refused = flagBox(QStringLiteral("RefusedCheck"), u"Відмова від ремонту");
    TSkinCheckBox* service = flagBox(QStringLiteral("ServiceChargeCheck"), u"Вартість обслугов.");
    TSkinCheckBox* parts = flagBox(QStringLiteral("PartsCheck"), u"Необхідна заміна запчастин");

    // The new cost and the service charge: a box with its amount beside it.
    for (TSkinCheckBox* box : {newCost, service}) {
        // The box takes the caption column and its amount box sits to the right at CaptionWidth.
        box->setGeometry(0, y + 2, CaptionWidth - 4, 18);
        auto* amount = new QLineEdit(this);
        amount->setGeometry(CaptionWidth, y, BoxWidth, 21);
        (box == newCost ? m_newCost : m_serviceCharge) = amount;
        y += RowHeight;
    }
    m_newCost->setObjectName(QStringLiteral("NewCostBox"));
    m_serviceCharge->setObjectName(QStringLiteral("ServiceChargeBox"));
    SetAccessibleCaption(m_newCost, u"Нова вартість", false);
    SetAccessibleCaption(m_serviceCharge, u"Вартість обслугов.", false);
    for (TSkinCheckBox* box : {guarantee, notDone, refused, parts}) {
        box->setGeometry(0, y + 2, PanelWidth, 18);
        // Plain flag rows are 4 pixels shorter than box rows; the 4 added after the loop spaces
        // the next row.
        y += RowHeight - 4;
    }
    y += 4;
    m_issued = AddBoxRow(this, y, QStringLiteral("IssuedBox"), u"Видано");
    m_acceptedBy = AddBoxRow(this, y, QStringLiteral("AcceptedByBox"), u"Прийнято");
    m_deadline = new TCardDeadlineForm(this);
    // Placed 2 pixels down; the panel's height (48 from its constructor) closes the form's height.
    m_deadline->move(0, y + 2);
    y += m_deadline->height() + 2;
    resize(PanelWidth, y);

    // Order matters: index i carries bit 1<<i, so guarantee is 1, the service charge 16 (index 4,
    // as serviceChargeCheck reads) and the deadline box 64.
    m_flagBoxes = {guarantee, newCost, notDone, refused, service, parts, m_deadline->deadlineBox()};

    // Keyboard: down the panel in the order it reads.
    QWidget* order[] = {m_estimate,
                        m_paid,
                        m_toPay,
                        m_works,
                        m_parts,
                        newCost,
                        m_newCost,
                        service,
                        m_serviceCharge,
                        guarantee,
                        notDone,
                        refused,
                        parts,
                        m_issued,
                        m_acceptedBy,
                        m_deadline->deadlineBox(),
                        m_deadline->changeButton()};
    // Chains each widget to the next; the 17 entries give 16 links, and i + 1 avoids unsigned
    // underflow.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    TextRegistration texts;
    for (QLineEdit* box : {m_estimate, m_paid, m_toPay, m_works, m_parts, m_issued, m_acceptedBy})
        texts.label(CaptionOf(this, box));
    // mid(0, 6) leaves out the deadline box, which TCardDeadlineForm registers itself.
    for (TSkinCheckBox* box : m_flagBoxes.mid(0, 6))
        texts.checkBox(box);
    // Sets the colour and amount visibility from the box's state before any data is bound.
    serviceChargeChanged();
}

TCycleCostsForm::~TCycleCostsForm() = default;

void TCycleCostsForm::bindData(OrdersDeskData& data, QuestionService& questions)
{
    OrdersModule& orders = data.orders;
    Dataset* cycles = orders.cycles();
    const std::pair<QLineEdit*, const char*> editable[] = {{m_estimate, "costaproxim"},
                                                           {m_paid, "costpayed"},
                                                           {m_newCost, "costconfirm"},
                                                           {m_serviceCharge, "costservice"}};
    // Each MoneyBox and ShownValue is parented to this form, which keeps no pointer to it.
    for (const auto& [box, field] : editable)
        new MoneyBox(box, cycles, QString::fromLatin1(field), &questions, this);
    const std::pair<QLineEdit*, const char*> shown[] = {
        {m_toPay, "costrepair"}, {m_works, "costworks"}, {m_parts, "costspareparts"}};
    for (const auto& [box, field] : shown)
        new ShownValue(box, cycles, ShownValue::amount(QString::fromLatin1(field)), this);
    new ShownValue(m_issued, cycles, ShownValue::date(QStringLiteral("dateissue")), this);
    new ShownValue(m_acceptedBy, orders.acceptedBy(), ShownValue::text(QStringLiteral("name")),
                   this);

    // CheckBoxBitField takes QCheckBox pointers, so the skin boxes are copied into a list of that
    // type, in bit order.
    QList<QCheckBox*> boxes;
    for (TSkinCheckBox* box : m_flagBoxes)
        boxes << box;
    m_bitBoxes = new CheckBoxBitField(boxes, this);
    // The deadline panel binds first, so its deadlineChanged connection exists before the module
    // gets the flag boxes and the bit field connects to cycleFlags.
    m_deadline->bindData(orders, questions);
    orders.BindCycleFlagBoxes(m_bitBoxes->boxes());
    m_bitBoxes->connectTo(orders.cycleFlags());
    connect(&orders, &OrdersModule::serviceChargeChanged, this,
            &TCycleCostsForm::serviceChargeChanged);
    // The rights are those of whoever is logged in when the card shows a cycle.
    connect(cycles, &Dataset::afterOpen, this, &TCycleCostsForm::applyRights);
    connect(cycles, &Dataset::afterRefresh, this, &TCycleCostsForm::applyRights);
    connect(cycles, &Dataset::afterScroll, this, &TCycleCostsForm::applyRights);
    // Applied once for the state at binding; signals and dataset events repeat it afterwards.
    serviceChargeChanged();
    applyRights();
}

void TCycleCostsForm::serviceChargeChanged()
{
    TSkinCheckBox* box = serviceChargeCheck();
    const bool checked = box->isChecked();
    box->setTextColor(checked ? ServiceChargeOn : ServiceChargeOff);
    m_serviceCharge->setVisible(checked);
}

void TCycleCostsForm::applyRights()
{
    // Anyone without the administrator role gets a read-only paid box; the check is against
    // CurrentUser at each call.
    m_paid->setReadOnly(!CurrentUser().HasRole(roles::Administrator));
}

} // namespace mendora
