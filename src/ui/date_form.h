#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;

namespace mendora {

class TWindowChrome;

// The calendar that drops down from a date field's calendar button. One is made at start-up
// and reused: the caller sets the field that receives the day, places the calendar under its
// button and shows it. A double-click on a day writes it into the field in the short date
// format; closing the calendar any other way leaves the field as it was. The calendar is set
// to today only when made, so it opens again on the day shown last.
class TDateForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize DesignedSize{166, 173};

    explicit TDateForm(QWidget* parent = nullptr);

    void setTarget(QLineEdit* target) { m_target = target; }
    QLineEdit* target() const { return m_target; }
    // Places the calendar under `button`, or above it near the bottom of the work area.
    void PlaceUnder(const QWidget* button);
    // Shows the calendar without blocking, active so that clicking elsewhere closes it.
    void ShowCalendar();

    QCalendarWidget* calendar() const { return m_calendar; }
    TWindowChrome* chrome() const { return m_chrome; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(QDate date);
    void applyLocale();

    TWindowChrome* m_chrome;
    QCalendarWidget* m_calendar;
    QPointer<QLineEdit> m_target;
};

} // namespace mendora
