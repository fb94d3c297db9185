#pragma once

#include <functional>
#include <optional>
#include <QDateTime>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace mendora {

class OrdersModule;
class QuestionService;
class TDateTimePickerForm;
class TSkinCheckBox;

// The deadline panel of the order card: the deadline's date and time, the button that changes
// it and the box "термін виконання" (cycle flag 64, bound with the other flag boxes of the
// card). It exists for orders waiting for or in repair only.
class TCardDeadlineForm : public QWidget
{
    Q_OBJECT

public:
    explicit TCardDeadlineForm(QWidget* parent = nullptr);

    void bindData(OrdersModule& orders, QuestionService& questions);

    // Asks for a deadline; the picker unless a test puts something else here.
    std::function<std::optional<QDateTime>()> ask;

    TSkinCheckBox* deadlineBox() const { return m_box; }
    QToolButton* changeButton() const { return m_change; }
    QLineEdit* dateBox() const { return m_date; }
    QLineEdit* timeBox() const { return m_time; }
    TDateTimePickerForm* picker() const { return m_picker; }

    // The deadline handler: while the boxes are set from the data it only shows the deadline;
    // after a click on the box it clears, or asks for and writes, the deadline.
    void deadlineChanged();
    void changeClicked();
    // Shows the order's deadline while the box is checked, and the panel for states 1 and 2.
    void showDeadline();

private:
    OrdersModule* m_orders = nullptr;
    QuestionService* m_questions = nullptr;
    TSkinCheckBox* m_box;
    QToolButton* m_change;
    QLineEdit* m_date;
    QLineEdit* m_time;
    TDateTimePickerForm* m_picker = nullptr;
};

} // namespace mendora
