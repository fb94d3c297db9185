#pragma once

#include <QWidget>

class QLineEdit;
class QMenu;
class QToolButton;

namespace mendora {

struct OrdersDeskData;
class OrdersModule;
class QuestionService;

// The money of the selected works row on the card's repair sub-page: its cost (editable), its
// guarantee days (chosen from a menu: 0, 14, 30 or 90 days; nothing happens while the row is
// not saved), the cycle's estimate and parts total, and the row's technician. Enter in the
// works cost moves on to the guarantee days.
class TWorksCostsForm : public QWidget
{
    Q_OBJECT

public:
    explicit TWorksCostsForm(QWidget* parent = nullptr);

    void bindData(OrdersDeskData& data, QuestionService& questions);

    QLineEdit* worksCostBox() const { return m_worksCost; }
    QLineEdit* guaranteeBox() const { return m_guarantee; }
    QToolButton* guaranteeButton() const { return m_guaranteeButton; }
    QMenu* guaranteeMenu() const { return m_menu; }
    QLineEdit* estimateBox() const { return m_estimate; }
    QLineEdit* partsBox() const { return m_parts; }
    QLineEdit* technicianBox() const { return m_technician; }

    // A choice of the guarantee-days menu.
    void chooseGuaranteeDays(int days);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrdersModule* m_orders = nullptr;
    QuestionService* m_questions = nullptr;
    QLineEdit* m_worksCost;
    QLineEdit* m_guarantee;
    QToolButton* m_guaranteeButton;
    QMenu* m_menu;
    QLineEdit* m_estimate;
    QLineEdit* m_parts;
    QLineEdit* m_technician;
};

// The money of the selected fitted part on the card's parts sub-page: the part's total, the
// cycle's parts total and the technician who fitted it.
class TPartsCostsForm : public QWidget
{
    Q_OBJECT

public:
    explicit TPartsCostsForm(QWidget* parent = nullptr);

    void bindData(OrdersDeskData& data);

    QLineEdit* partCostBox() const { return m_partCost; }
    QLineEdit* partsBox() const { return m_parts; }
    QLineEdit* technicianBox() const { return m_technician; }

private:
    QLineEdit* m_partCost;
    QLineEdit* m_parts;
    QLineEdit* m_technician;
};

} // namespace mendora
