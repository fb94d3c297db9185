/*
 * Shows the deadline of the orders list's current row in a small panel, and hides the panel when
 * the row has no deadline flag or is neither Accepted nor InRepair. recompute() does all the work.
 * It runs on bindData, on each current-order change, on the one-minute timer, on a language change
 * and after the mode button flips the stored view mode.
 */
#include "orders/list_deadline_form.h"

#include "data/dataset.h"
#include "data/order_states.h"
#include "locale/date_locale.h"
#include "locale/text_registration.h"
#include "orders/order_deadline.h"
#include "orders/orders_module.h"
#include "orders/time_left.h"
#include "orders/widgets/page_kit.h"
#include "settings/application_settings.h"
#include "ui/accessibility.h"
#include "ui/skin_palette.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QToolButton>

namespace mendora {

namespace {

constexpr int ButtonWidth = 20;
constexpr int Height = 20;
const QColor DeadlineAhead{0x93, 0x5F, 0x2D};
const QColor DeadlinePassed{0xFF, 0x00, 0x00};

} // namespace

TListDeadlineForm::TListDeadlineForm(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ListDeadlinePanel"));
    resize(TimeLeftRight + 4, Height);
    m_label = page_kit::MakeCaption(this, u"", DeadlineAhead, true);
    m_label->setObjectName(QStringLiteral("DeadlineLabel"));
    m_mode = new QToolButton(this);
    m_mode->setObjectName(QStringLiteral("DeadlineModeButton"));
    m_mode->setText(QStringLiteral("⇄"));
    m_mode->resize(ButtonWidth, Height);
    SetAccessibleCaption(m_mode, u"Показати залишок часу або дату терміну");
    SetAccessibleCaption(m_label, u"Термін виконання", false);
    connect(m_mode, &QToolButton::clicked, this, &TListDeadlineForm::switchMode);
    // Once a minute, so the time left and the overdue colour follow the clock even without an
    // order change.
    m_timer->setInterval(60 * 1000);
    connect(m_timer, &QTimer::timeout, this, &TListDeadlineForm::recompute);
    m_timer->start();
    TextRegistration().onLanguageChange(this, [this] { recompute(); });
    // The panel starts hidden; recompute() shows it only when there is a deadline to show.
    hide();
}

void TListDeadlineForm::bindData(OrdersModule& orders)
{
    m_orders = &orders;
    connect(&orders, &OrdersModule::currentOrderChanged, this, &TListDeadlineForm::recompute);
    recompute();
}

void TListDeadlineForm::switchMode()
{
    ApplicationSettings().TermTimeLeftViewMode = !ApplicationSettings().TermTimeLeftViewMode;
    recompute();
}

void TListDeadlineForm::recompute()
{
    const Dataset* list = m_orders ? m_orders->list() : nullptr;
    // A row being edited counts even in an empty list, so a new order being entered is covered
    // too.
    const bool hasOrder = list && list->isOpen() && (list->isEditing() || !list->isEmpty());
    const int state = hasOrder ? list->value(QStringLiteral("statemain")).toInt() : 0;
    const bool flagged = hasOrder && (list->value(QStringLiteral("stateextended")).toLongLong() &
                                      order::flag::Deadline) != 0;
    // Shown only when the deadline flag bit is set on an order that is Accepted or InRepair; every
    // other case hides the panel.
    if (!flagged || (state != order::Accepted && state != order::InRepair)) {
        hide();
        return;
    }
    const QDateTime deadline = OrderDeadline(*m_orders);
    const QDateTime moment = now();
    QString text;
    // An invalid deadline gives empty text in either mode, and the label keeps the DeadlineAhead
    // colour.
    if (ApplicationSettings().TermTimeLeftViewMode) {
        text = deadline.isValid() ? TimeLeftText(deadline, moment) : QString();
    } else if (deadline.isValid()) {
        text = DatesLocale().toString(deadline.date(), QLocale::ShortFormat) + u' ' +
               deadline.time().toString(QStringLiteral("HH:mm"));
    }
    page_kit::SetTextColour(m_label, deadline.isValid() && IsOverdue(deadline, moment)
                                         ? DeadlinePassed
                                         : DeadlineAhead);
    m_label->setText(text);
    m_label->adjustSize();
    // Centres the label in the 20-pixel height: a 16-pixel label gets top 2.
    const int top = (Height - m_label->height()) / 2;
    // In time-left mode the label ends at x 659 and the button ends 2 pixels before the label
    // starts; in date mode the button is fixed at 532 and the label starts at 554.
    if (ApplicationSettings().TermTimeLeftViewMode) {
        m_label->move(TimeLeftRight - m_label->width(), top);
        m_mode->move(m_label->x() - 2 - ButtonWidth, 0);
    } else {
        m_mode->move(DateModeButtonLeft, 0);
        m_label->move(DateModeButtonLeft + ButtonWidth + 2, top);
    }
    // The width covers the label's right edge plus 4: a 150-pixel label at 554 ends at 703, giving
    // 708, while time-left mode always gives 664.
    resize(std::max(TimeLeftRight, m_label->geometry().right() + 1) + 4, Height);
    show();
}

} // namespace mendora
