/*
 * Builds the from and to date fields of a statistics period, each with a calendar button, plus an
 * optional menu that sets today, this month or this year. The presets and setPeriod write short
 * date-locale text into the boxes, and period() parses whatever the boxes hold, so typed and
 * preset dates go through the same path.
 */
#include "statistics/widgets/period_fields.h"

#include "locale/date_locale.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/date_form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QToolButton>

namespace mendora {

PeriodFields::PeriodFields(std::function<TDateForm*()> calendar, bool withPresets, QWidget* parent)
    : QWidget(parent), m_calendar(std::move(calendar))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Each call adds a fixed-width box and its calendar button to the layout; the click hands both
    // to pickDate, so the shared calendar knows which box to fill and where to open.
    const auto dateBox = [this, layout](const QString& name, QStringView caption) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setFixedWidth(80);
        SetAccessibleCaption(box, caption, false);
        layout->addWidget(box);
        auto* button = new QToolButton(this);
        // The button is named after its box plus "Calendar", e.g. PeriodFromCalendar.
        button->setObjectName(name + QStringLiteral("Calendar"));
        button->setText(QStringLiteral("…"));
        button->setFixedSize(20, 20);
        SetAccessibleCaption(button, u"Календар");
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, box, button] { pickDate(box, button); });
        return std::pair{box, button};
    };
    std::tie(m_from, m_fromButton) = dateBox(QStringLiteral("PeriodFrom"), u"Період з");
    std::tie(m_to, m_toButton) = dateBox(QStringLiteral("PeriodTo"), u"Період по");
    if (withPresets) {
        m_presets = new QToolButton(this);
        m_presets->setObjectName(QStringLiteral("PeriodPresets"));
        m_presets->setText(QStringLiteral("▾"));
        m_presets->setFixedSize(20, 20);
        m_presets->setPopupMode(QToolButton::InstantPopup);
        SetAccessibleCaption(m_presets, u"Період");
        m_presetMenu = new QMenu(this);
        m_presetMenu->setObjectName(QStringLiteral("PeriodPresetMenu"));
        connect(m_presetMenu->addAction(QStringLiteral("Сьогодні")), &QAction::triggered, this,
                [this] { setToday(); });
        connect(m_presetMenu->addAction(QStringLiteral("Місяць")), &QAction::triggered, this,
                [this] { setMonth(); });
        connect(m_presetMenu->addAction(QStringLiteral("Рік")), &QAction::triggered, this,
                [this] { setYear(); });
        m_presets->setMenu(m_presetMenu);
        layout->addWidget(m_presets);
        // The items are registered once all three exist, so each menu text is known to the
        // catalogue.
        TextRegistration texts;
        for (QAction* action : m_presetMenu->actions())
            texts.menuItem(action);
    }
    layout->addStretch(1);
}

void PeriodFields::setPeriod(QDate from, QDate to)
{
    // An invalid date empties its box, e.g. setPeriod(QDate(), to) fills only the to field.
    const QLocale locale = DatesLocale();
    m_from->setText(from.isValid() ? locale.toString(from, QLocale::ShortFormat) : QString());
    m_to->setText(to.isValid() ? locale.toString(to, QLocale::ShortFormat) : QString());
}

void PeriodFields::setToday(QDate today)
{
    setPeriod(today, today);
}

void PeriodFields::setMonth(QDate today)
{
    // The last day is the day before the first of the next month, so a day in February of a leap
    // year gives the 1st to the 29th.
    const QDate first(today.year(), today.month(), 1);
    setPeriod(first, first.addMonths(1).addDays(-1));
}

void PeriodFields::setYear(QDate today)
{
    setPeriod(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
}

StatsPeriod PeriodFields::period() const
{
    return StatsPeriod::FromTexts(m_from->text(), m_to->text());
}

void PeriodFields::pickDate(QLineEdit* box, QToolButton* button)
{
    // Without a provider, or when it returns null, the button does nothing. The calendar is
    // shared, so its target is set before it is placed and shown.
    TDateForm* calendar = m_calendar ? m_calendar() : nullptr;
    if (!calendar)
        return;
    calendar->setTarget(box);
    calendar->PlaceUnder(button);
    calendar->ShowCalendar();
}

} // namespace mendora
