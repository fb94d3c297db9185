#pragma once

#include "sms/sms_log.h"

#include <functional>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace mendora {

class Connection;
class QuestionService;
class SmsModule;
struct TSmsOrderTarget;

// The order card's list of the SMS sent for the order: when, to which number, what, and
// whether the portal confirmed it (or why not); a chosen message can be sent again.
class TSmsLogForm : public QWidget
{
    Q_OBJECT

public:
    explicit TSmsLogForm(QWidget* parent = nullptr);

    // `target` gives the order shown now (its id empty when none).
    void bind(SmsModule& sms, Connection& connection, QuestionService& questions,
              std::function<TSmsOrderTarget()> target);
    // Reads the order's log again.
    void refresh();
    // Sends the chosen message again, to the same number.
    void sendAgain();

    QTableWidget* table() const { return m_table; }
    QPushButton* sendAgainButton() const { return m_again; }
    const QList<SmsLogEntry>& entries() const { return m_entries; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    SmsModule* m_sms = nullptr;
    Connection* m_connection = nullptr;
    QuestionService* m_questions = nullptr;
    std::function<TSmsOrderTarget()> m_target;
    QLabel* m_caption;
    QTableWidget* m_table;
    QPushButton* m_again;
    QList<SmsLogEntry> m_entries;
    int m_orderId = 0;
};

} // namespace mendora
