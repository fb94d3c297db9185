/*
 * Builds the deadline panel at fixed geometry and, once bindData supplies the orders module and
 * question service, shows the current order's dateterm and timeterm. Module signals and the change
 * button run DeadlineBoxClicked or DeadlineChangeClicked under RunReported, then redraw. Before
 * bindData both handlers return at once.
 */
#include "orders/card_deadline_form.h"

#include "data/dataset.h"
#include "data/order_states.h"
#include "locale/date_locale.h"
#include "locale/text_registration.h"
#include "orders/date_time_picker_form.h"
#include "orders/order_deadline.h"
#include "orders/orders_module.h"
#include "orders/widgets/page_kit.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/skin_check_box.h"
#include "ui/skin_palette.h"

#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace mendora {

TCardDeadlineForm::TCardDeadlineForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardDeadlinePanel"));
    resize(250, 48);
    m_box = new TSkinCheckBox(this);
    m_box->setObjectName(QStringLiteral("DeadlineCheckBox"));
    m_box->setText(QStringLiteral("термін виконання"));
    m_box->setTextColor(skin::TitleNavy);
    m_box->setGeometry(0, 0, 140, 20);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("DeadlineDate"));
    m_date->setReadOnly(true);
    m_date->setGeometry(0, 24, 84, 21);
    SetAccessibleCaption(m_date, u"Дата", false);
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("DeadlineTime"));
    m_time->setReadOnly(true);
    m_time->setGeometry(88, 24, 48, 21);
    SetAccessibleCaption(m_time, u"Час", false);
    m_change = new QToolButton(this);
    m_change->setObjectName(QStringLiteral("DeadlineChangeButton"));
    m_change->setText(QStringLiteral("…"));
    m_change->setGeometry(140, 24, 22, 21);
    SetAccessibleCaption(m_change, u"Змінити термін виконання");
    // Only the check box caption goes to the catalogue.
    TextRegistration().checkBox(m_box);
}

void TCardDeadlineForm::bindData(OrdersModule& orders, QuestionService& questions)
{
    m_orders = &orders;
    m_questions = &questions;
    // The picker's parent is the top-level window, not this panel.
    m_picker = new TDateTimePickerForm(questions, window());
    // Defaults to the picker; a test may replace it after bindData.
    ask = [this] { return m_picker->AskDeadline(); };
    connect(&orders, &OrdersModule::deadlineChanged, this, &TCardDeadlineForm::deadlineChanged);
    connect(&orders, &OrdersModule::currentOrderChanged, this, &TCardDeadlineForm::showDeadline);
    connect(m_change, &QToolButton::clicked, this, &TCardDeadlineForm::changeClicked);
    showDeadline();
}

void TCardDeadlineForm::deadlineChanged()
{
    if (!m_orders)
        return;
    // While cycleFlags is updating, the box is being set from the data, so the change is only
    // shown and nothing is asked or written.
    if (!m_orders->cycleFlags()->updating()) {
        RunReported(*m_questions, failures::Save, [this] { DeadlineBoxClicked(*m_orders, ask); });
    }
    showDeadline();
}

void TCardDeadlineForm::changeClicked()
{
    if (!m_orders)
        return;
    RunReported(*m_questions, failures::Save, [this] { DeadlineChangeClicked(*m_orders, ask); });
    showDeadline();
}

void TCardDeadlineForm::showDeadline()
{
    const Dataset* list = m_orders ? m_orders->list() : nullptr;
    // An order is there when the list is open and either being edited or not empty; with none,
    // state 0 is used, which the header's states 1 and 2 exclude.
    const bool hasOrder = list && list->isOpen() && (list->isEditing() || !list->isEmpty());
    const int state = hasOrder ? list->value(QStringLiteral("statemain")).toInt() : 0;
    setVisible(state == order::Accepted || state == order::InRepair);
    // The box decides whether date and time show; a null field leaves its box empty even when
    // checked.
    const bool checked = m_box->isChecked();
    const QVariant date = hasOrder ? list->value(QStringLiteral("dateterm")) : QVariant();
    const QVariant time = hasOrder ? list->value(QStringLiteral("timeterm")) : QVariant();
    m_date->setText(checked && !date.isNull()
                        ? DatesLocale().toString(date.toDate(), QLocale::ShortFormat)
                        : QString());
    m_time->setText(checked && !time.isNull() ? time.toTime().toString(QStringLiteral("HH:mm"))
                                              : QString());
    m_date->setVisible(checked);
    m_time->setVisible(checked);
}

} // namespace mendora
