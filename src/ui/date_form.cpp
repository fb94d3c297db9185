#include "ui/date_form.h"

#include "locale/date_locale.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/drop_down_placement.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"
#include "ui/window_mover.h"

#include <algorithm>
#include <QCalendarWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace mendora {

TDateForm::TDateForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("DateForm"));
    setWindowTitle(QStringLiteral("Календар"));
    resize(DesignedSize);
    m_chrome = new TWindowChrome(this, {WindowMove::Manual, WindowSnap::WorkArea, false});
    m_chrome->layout();

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setSelectedDate(QDate::currentDate());
    // Small enough that all seven columns fit the designed width.
    QFont font = skin::MessageFont();
    font.setPixelSize(10);
    m_calendar->setFont(font);
    // The calendar sits inside the skin's frame below the title strip.
    m_calendar->setGeometry(2, TitleStripHeight, DesignedSize.width() - 4,
                            DesignedSize.height() - TitleStripHeight - 2);
    QPalette palette = m_calendar->palette();
    palette.setColor(QPalette::Highlight, skin::CurrentRow);
    palette.setColor(QPalette::HighlightedText, skin::ActiveTabText);
    palette.setColor(QPalette::AlternateBase, skin::WindowBlue);
    palette.setColor(QPalette::ButtonText, skin::TitleText);
    m_calendar->setPalette(palette);
    applyLocale();

    SetAccessibleCaption(m_calendar, u"Календар", false);
    // The calendar's own arrows and day table come without names.
    const std::pair<const char*, QStringView> parts[] = {
        {"qt_calendar_prevmonth", u"Попередній місяць"},
        {"qt_calendar_nextmonth", u"Наступний місяць"},
        {"qt_calendar_calendarview", u"Календар"}};
    for (const auto& [name, caption] : parts) {
        if (auto* part = m_calendar->findChild<QWidget*>(QString::fromLatin1(name)))
            SetAccessibleCaption(part, caption, name != parts[2].first);
    }
    // Enter on a day picks it as a double-click does.
    connect(m_calendar, &QCalendarWidget::activated, this, &TDateForm::choose);

    TextRegistration().windowTitle(this);
    RegisterProgramWindow(this);
}

void TDateForm::PlaceUnder(const QWidget* button)
{
    move(DropDownPointUnder(button, size()));
}

void TDateForm::ShowCalendar()
{
    applyLocale();
    show();
    raise();
    activateWindow();
    m_calendar->setFocus();
}

// Month and day names in the language of the dates; the day names shortened to a letter
// where their short form would not fit a column.
void TDateForm::applyLocale()
{
    const QLocale locale = DatesLocale();
    if (m_calendar->locale() != locale)
        m_calendar->setLocale(locale);
    // Measured bold, as a title row may be drawn, with a margin each side.
    QFont font = m_calendar->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int column = m_calendar->width() / 7 - 6;
    int widest = 0;
    for (int day = 1; day <= 7; ++day)
        widest = std::max(
            widest, metrics.horizontalAdvance(locale.standaloneDayName(day, QLocale::ShortFormat)));
    m_calendar->setHorizontalHeaderFormat(widest <= column ? QCalendarWidget::ShortDayNames
                                                           : QCalendarWidget::SingleLetterDayNames);
}

void TDateForm::choose(QDate date)
{
    QLineEdit* target = m_target;
    close();
    if (target) {
        target->setText(DatesLocale().toString(date, QLocale::ShortFormat));
        // The field's own window takes the keys again, not whichever window the desktop picks.
        target->activateWindow();
        target->setFocus();
    }
}

bool TDateForm::event(QEvent* event)
{
    // Clicking anywhere else closes the calendar, as a drop-down does.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

void TDateForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mendora
