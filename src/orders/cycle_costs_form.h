#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;

namespace mendora {

class CheckBoxBitField;
struct OrdersDeskData;
class MoneyBox;
class QuestionService;
class TCardDeadlineForm;
class TSkinCheckBox;

// The money and the flags of the selected cycle on the card's faults sub-page: the estimate,
// the paid amount (administrators edit it), the amount to pay, the works and parts totals,
// the new cost and the service charge with their boxes, the guarantee, not-done, refused and
// parts-needed flags, the issue date, who accepted the cycle, and the deadline panel.
class TCycleCostsForm : public QWidget
{
    Q_OBJECT

public:
    explicit TCycleCostsForm(QWidget* parent = nullptr);
    ~TCycleCostsForm() override;

    void bindData(OrdersDeskData& data, QuestionService& questions);

    QLineEdit* estimateBox() const { return m_estimate; }
    QLineEdit* paidBox() const { return m_paid; }
    QLineEdit* toPayBox() const { return m_toPay; }
    QLineEdit* worksBox() const { return m_works; }
    QLineEdit* partsBox() const { return m_parts; }
    QLineEdit* newCostBox() const { return m_newCost; }
    QLineEdit* serviceChargeBox() const { return m_serviceCharge; }
    QLineEdit* issuedBox() const { return m_issued; }
    QLineEdit* acceptedByBox() const { return m_acceptedBy; }
    // The flag boxes in the order of the cycle's flag bits 1, 2, 4, 8, 16, 32, 64.
    const QList<TSkinCheckBox*>& flagBoxes() const { return m_flagBoxes; }
    TSkinCheckBox* serviceChargeCheck() const { return m_flagBoxes.value(4); }
    TCardDeadlineForm* deadlinePanel() const { return m_deadline; }

    // The service charge box: its caption's colour and whether its amount box shows.
    void serviceChargeChanged();
    // Administrators alone edit the paid amount.
    void applyRights();

private:
    QLineEdit* m_estimate;
    QLineEdit* m_paid;
    QLineEdit* m_toPay;
    QLineEdit* m_works;
    QLineEdit* m_parts;
    QLineEdit* m_newCost;
    QLineEdit* m_serviceCharge;
    QLineEdit* m_issued;
    QLineEdit* m_acceptedBy;
    QList<TSkinCheckBox*> m_flagBoxes;
    TCardDeadlineForm* m_deadline;
    CheckBoxBitField* m_bitBoxes = nullptr;
};

} // namespace mendora
