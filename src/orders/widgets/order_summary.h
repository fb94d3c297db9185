#pragma once

#include <functional>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace mendora {

class OrdersModule;
class TextRegistration;

// The summary of the current order above the order grid: read-only boxes for the model, the
// IMEI, the client, the document number, the dates, the amount to pay, the technician, the
// contacts (the order's own, or those stored with the client of a group) and the type; the
// mark "Серв. обслуг." while the service charge applies; the SMS button.
class OrderSummary : public QWidget
{
    Q_OBJECT

public:
    explicit OrderSummary(QWidget* parent = nullptr);

    void bindData(OrdersModule& orders);
    void registerTexts(TextRegistration& texts);

    // Opens the SMS window for the number and the date of the last notification; the button
    // is shown only while there is such a window.
    std::function<void(const QString& number, const QString& lastNotified)> sendSms;
    void setSmsAvailable(bool available);
    QToolButton* smsButton() const { return m_sms; }

    QLineEdit* box(const QString& field) const;

private:
    void show(bool hasClientGroup);

    OrdersModule* m_orders = nullptr;
    QList<QLabel*> m_captions;
    QList<QLineEdit*> m_boxes;
    QLabel* m_serviceCharge;
    QToolButton* m_sms;
};

} // namespace mendora
