/*
 * Two fixed-size panels of captioned boxes for the order card: one for the selected works row,
 * with a guarantee-days menu, and one for the selected fitted part. The constructors stack rows
 * top to bottom with AddBoxRow, which advances y. bindData then attaches MoneyBox and ShownValue
 * objects that tie each box to a field of an orders-module dataset. The guarantee menu writes
 * through SetGuaranteeDays under RunReported, so a menu choice does nothing until TWorksCostsForm
 * is bound.
 */
#include "orders/works_costs_form.h"

#include "catalogues/catalogues_module.h"
#include "clients/clients_module.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "locale/text_registration.h"
#include "orders/order_costs.h"
#include "orders/orders_desk_data.h"
#include "orders/orders_module.h"
#include "orders/widgets/cost_panel_kit.h"
#include "orders/widgets/money_box.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "users/session.h"
#include "users/users_module.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace mendora {

using namespace cost_panel_kit;

namespace {

// The menu's items by their days.
QString daysCaption(int days)
{
    // The translated count message is filled in with the days for each menu item.
    return Locales().TranslateMessage(messages::DaysCount).arg(days);
}

} // namespace

TWorksCostsForm::TWorksCostsForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorksCostsPanel"));
    int y = 0;
    // AddBoxRow adds a row at y and moves y down, so the order of these calls sets both the layout
    // and the final height.
    m_worksCost = AddBoxRow(this, y, QStringLiteral("WorkCostBox"), u"Вартість робіт");
    m_guarantee = AddBoxRow(this, y, QStringLiteral("GuaranteeDaysBox"), u"Днів гарантії");
    m_guarantee->setReadOnly(true);
    // The box is narrowed by 24 to leave room for the 22-wide button at its right edge.
    m_guarantee->resize(BoxWidth - 24, m_guarantee->height());
    m_guaranteeButton = new QToolButton(this);
    m_guaranteeButton->setObjectName(QStringLiteral("GuaranteeDaysButton"));
    m_guaranteeButton->setText(QStringLiteral("…"));
    // y has already moved past the guarantee row, so y - RowHeight is that row's top.
    m_guaranteeButton->setGeometry(CaptionWidth + BoxWidth - 22, y - RowHeight, 22, 21);
    m_guaranteeButton->setPopupMode(QToolButton::InstantPopup);
    SetAccessibleCaption(m_guaranteeButton, u"Вибрати кількість днів гарантії");
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("GuaranteeDaysMenu"));
    // A TextRegistration local to this constructor; the menu items and captions are handed to it.
    TextRegistration texts;
    for (const int days : GuaranteeDayChoices) {
        QAction* item = m_menu->addAction(daysCaption(days));
        item->setObjectName(QStringLiteral("GuaranteeDays%1").arg(days));
        texts.menuItem(item);
        // days is captured by value, so each item keeps its own choice.
        connect(item, &QAction::triggered, this, [this, days] { chooseGuaranteeDays(days); });
    }
    m_guaranteeButton->setMenu(m_menu);
    m_estimate = AddBoxRow(this, y, QStringLiteral("WorksEstimateBox"), u"Орієнтовна вартість");
    m_parts = AddBoxRow(this, y, QStringLiteral("WorksPartsCostBox"), u"Вартість запчастин");
    m_technician = AddBoxRow(this, y, QStringLiteral("WorksTechnicianBox"), u"Майстер");
    // The technician box runs on to the panel's right edge.
    m_technician->resize(PanelWidth - CaptionWidth, m_technician->height());
    // After the last AddBoxRow, y is the total height of the rows.
    resize(PanelWidth, y);

    QWidget* order[] = {m_worksCost, m_guarantee, m_guaranteeButton,
                        m_estimate,  m_parts,     m_technician};
    // Chains tab order through the six widgets in array order, so the guarantee button comes
    // between the guarantee and estimate boxes.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QLineEdit* box : {m_worksCost, m_guarantee, m_estimate, m_parts, m_technician})
        texts.label(CaptionOf(this, box));
    // Only the works cost box is filtered, for the Enter rule below.
    m_worksCost->installEventFilter(this);
}

// Enter in the works cost takes the amount and moves on to the guarantee days.
bool TWorksCostsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_worksCost && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad Enter carries KeypadModifier, so that modifier is masked off. Enter with Shift,
        // Ctrl or Alt goes on to the box.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            m_guarantee->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TWorksCostsForm::bindData(OrdersDeskData& data, QuestionService& questions)
{
    m_orders = &data.orders;
    m_questions = &questions;
    OrdersModule& orders = data.orders;
    // The works cost is the only editable box. MoneyBox ties it to costworks of the works dataset
    // and is given the question service.
    new MoneyBox(m_worksCost, orders.works(), QStringLiteral("costworks"), &questions, this);
    // The other boxes only show values. The guarantee and technician are shown as text, while the
    // estimate and parts total come from the cycle as amounts.
    new ShownValue(m_guarantee, orders.works(), ShownValue::text(QStringLiteral("guarantytherm")),
                   this);
    new ShownValue(m_estimate, orders.cycles(), ShownValue::amount(QStringLiteral("costaproxim")),
                   this);
    new ShownValue(m_parts, orders.cycles(), ShownValue::amount(QStringLiteral("costspareparts")),
                   this);
    new ShownValue(m_technician, orders.worksTechnician(), ShownValue::text(QStringLiteral("name")),
                   this);
}

void TWorksCostsForm::chooseGuaranteeDays(int days)
{
    if (!m_orders)
        return;
    // Failures are reported to the question service as save failures.
    RunReported(*m_questions, failures::Save, [&] { SetGuaranteeDays(*m_orders, days); });
}

TPartsCostsForm::TPartsCostsForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PartsCostsPanel"));
    int y = 0;
    m_partCost = AddBoxRow(this, y, QStringLiteral("PartCostBox"), u"Вартість запчастини");
    m_parts = AddBoxRow(this, y, QStringLiteral("PartsTotalBox"), u"Вартість запчастин");
    m_technician = AddBoxRow(this, y, QStringLiteral("PartsTechnicianBox"), u"Майстер");
    m_technician->resize(PanelWidth - CaptionWidth, m_technician->height());
    resize(PanelWidth, y);
    // Captions are registered as on the works panel.
    TextRegistration texts;
    for (QLineEdit* box : {m_partCost, m_parts, m_technician})
        texts.label(CaptionOf(this, box));
}

// Nothing here is editable, so no question service is taken. The parts total reads the same cycles
// field as the works panel.
void TPartsCostsForm::bindData(OrdersDeskData& data)
{
    OrdersModule& orders = data.orders;
    new ShownValue(m_partCost, orders.fittedParts(),
                   ShownValue::amount(QStringLiteral("costtotal")), this);
    new ShownValue(m_parts, orders.cycles(), ShownValue::amount(QStringLiteral("costspareparts")),
                   this);
    new ShownValue(m_technician, orders.fittedParts(),
                   ShownValue::text(QStringLiteral("jobbername")), this);
}

} // namespace mendora
