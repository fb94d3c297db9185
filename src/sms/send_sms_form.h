#pragma once

#include "sms/notification_templates.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace mendora {

class QuestionService;
class SmsModule;
class TWindowChrome;

// The order a message is written for, as the order view shows it.
struct TSmsOrderTarget
{
    QString id;       // empty: no order
    QString contacts; // the order's number
    TSmsOrder order;  // what its template is filled from
    QString lastNotified;
};

// The small window that writes an SMS to a client: the number, the text prepared from the
// order's template, and the button that hands it to the sender. It stays made and keeps
// what an opening does not set.
class TSendSmsForm : public QWidget
{
    Q_OBJECT

public:
    TSendSmsForm(SmsModule& sms, QuestionService& questions, QWidget* parent = nullptr);

    // From the contacts box of the order card: only the number is set.
    void ShowForNumber(const TSmsOrderTarget& target, const QString& number, QPoint at);
    // From the order view's notification icon: the number, the date of the last message and
    // the text of the order's template.
    void ShowForOrder(const TSmsOrderTarget& target, QPoint at);
    // Hands the message to the sender and closes; a message without a number or a text is
    // refused with a word why.
    void Send();
    bool transliterates() const { return m_transliterate; }

    QLineEdit* numberBox() const { return m_number; }
    QPlainTextEdit* messageBox() const { return m_message; }
    QToolButton* clearButton() const { return m_clear; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* transliterationButton() const { return m_translit; }
    QLabel* statusLabel() const { return m_status; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAt(QPoint at);
    void setTransliteration(bool on);
    void showLastNotified(const QString& date);

    SmsModule& m_sms;
    QuestionService& m_questions;
    TWindowChrome* m_chrome;
    TSmsOrderTarget m_target;
    QLabel* m_numberLabel;
    QLineEdit* m_number;
    QToolButton* m_clear;
    QLabel* m_messageLabel;
    QPlainTextEdit* m_message;
    QPushButton* m_translit;
    QPushButton* m_send;
    QLabel* m_status;
    bool m_transliterate = true;
};

} // namespace mendora
