#pragma once

#include <functional>
#include <optional>
#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

namespace mendora {

class QuestionService;
class TDateForm;
class TSkinButton;
class TWindowChrome;

// The deadline picker: a date box with the calendar drop-down, an hour box and a minute box
// with their up and down buttons, "Ок" and "Скасувати". It proposes today at the next whole
// hour; a deadline before now is refused with a warning and counts as cancelled.
class TDateTimePickerForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDateTimePickerForm(QuestionService& questions, QWidget* parent = nullptr);

    // Shows the picker modally; the deadline chosen, or nothing when cancelled or refused.
    std::optional<QDateTime> AskDeadline();

    // The clock the picker reads (tests set it).
    std::function<QDateTime()> now = &QDateTime::currentDateTime;

    // Fills the boxes with the proposal for now.
    void propose();
    // "Ок": reads the boxes; a date that is no date is reported and the picker stays open.
    void ok();
    // The up and down buttons: a step of the hour (0-23) or the minute (0-59), wrapping.
    void stepHour(int step);
    void stepMinute(int step);
    void showCalendar();

    QLineEdit* dateBox() const { return m_date; }
    QLineEdit* hourBox() const { return m_hour; }
    QLineEdit* minuteBox() const { return m_minute; }
    QToolButton* calendarButton() const { return m_calendarButton; }
    TSkinButton* okButton() const { return m_okButton; }
    TSkinButton* cancelButton() const { return m_cancelButton; }
    TDateForm* calendar() const { return m_calendar; }
    std::optional<QDateTime> answer() const { return m_answer; }

private:
    QToolButton* stepButton(const QString& name, QStringView purpose, bool up);

    QuestionService& m_questions;
    TWindowChrome* m_chrome;
    QLineEdit* m_date;
    QLineEdit* m_hour;
    QLineEdit* m_minute;
    QToolButton* m_calendarButton;
    TSkinButton* m_okButton = nullptr;
    TSkinButton* m_cancelButton = nullptr;
    TDateForm* m_calendar;
    std::optional<QDateTime> m_answer;
};

} // namespace mendora
