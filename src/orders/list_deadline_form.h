#pragma once

#include <functional>
#include <QDateTime>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

namespace mendora {

class OrdersModule;

// The deadline of the current order on the order list page, for orders waiting for or in
// repair with a deadline set: the time left to it or its date and time, as the view-mode button
// switches (kept in the setting "TermTimeLeftViewMode"). Recomputed when the current order
// changes and once a minute. The panel spans the page's width from x = 0, so that its places
// are the page's: in the time-left mode the text ends at x = 660 with the button 2 pixels left
// of it; otherwise the button stands at x = 532 with the date and time after it.
class TListDeadlineForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TimeLeftRight = 660;
    static constexpr int DateModeButtonLeft = 532;

    explicit TListDeadlineForm(QWidget* parent = nullptr);

    void bindData(OrdersModule& orders);

    // The clock (tests set it).
    std::function<QDateTime()> now = &QDateTime::currentDateTime;

    QLabel* label() const { return m_label; }
    QToolButton* modeButton() const { return m_mode; }
    QTimer* timer() const { return m_timer; }

    // Switches between the time left and the date and time, and stores the choice.
    void switchMode();
    void recompute();

private:
    OrdersModule* m_orders = nullptr;
    QLabel* m_label;
    QToolButton* m_mode;
    QTimer* m_timer;
};

} // namespace mendora
