#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

namespace mendora {

class TMassSmsKyivstar;
struct TShortMessage;

// The main window's strip of the mass SMS sender: the time since the batch started, the
// percentage, the number of messages being sent, the number of the last one queued, the
// account's balances, and the button that cancels the sending. Hidden until a message is
// queued.
class TSmsStatusStrip : public QWidget
{
    Q_OBJECT

public:
    explicit TSmsStatusStrip(QWidget* parent = nullptr);

    void bind(TMassSmsKyivstar& sender);

    QLabel* timeLabel() const { return m_time; }
    QLabel* percentLabel() const { return m_percent; }
    QLabel* countLabel() const { return m_count; }
    QLabel* phoneLabel() const { return m_phone; }
    QLabel* balanceLabel() const { return m_balance; }
    QLabel* availableLabel() const { return m_available; }
    QLabel* reservedLabel() const { return m_reserved; }
    QToolButton* cancelButton() const { return m_cancel; }

private:
    void messageQueued(const TShortMessage& message);
    void showBalances(double balance, double available, double reserved);
    void setRunningColour(bool running);
    void tick();

    TMassSmsKyivstar* m_sender = nullptr;
    QLabel* m_time;
    QLabel* m_percent;
    QLabel* m_count;
    QLabel* m_phone;
    QLabel* m_balance;
    QLabel* m_available;
    QLabel* m_reserved;
    QToolButton* m_cancel;
    QTimer* m_clock;
};

} // namespace mendora
