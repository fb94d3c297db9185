/*
 * Builds and runs the modal deadline dialog: a date box with a calendar drop-down, hour and minute
 * boxes with step buttons, and skinned Ок and Скасувати buttons. AskDeadline fills the boxes from
 * ProposedDeadline for the injected clock, clears m_answer and runs exec(). ok() parses the three
 * boxes, checks the result with IsDeadlineAcceptable and stores it in m_answer before closing.
 * Step buttons and the calendar only rewrite box text, so every returned deadline passes through
 * ok().
 */
#include "orders/date_time_picker_form.h"

#include "data/conversion_error.h"
#include "data/field_info.h"
#include "locale/date_locale.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "orders/order_deadline.h"
#include "orders/order_messages.h"
#include "ui/accessibility.h"
#include "ui/date_form.h"
#include "ui/question_service.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace mendora {

namespace {

// The dialog's size; the bottom button row is placed from its height, at 150 - 34 = 116.
constexpr QSize DesignedSize{232, 150};

// Pads to at least two digits: 7 gives "07" and 23 stays "23"; a wider value such as 123 is not
// cut.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Brings any value, negative ones included, into 0..count-1: wrapped(24, 24) is 0 and wrapped(-1,
// 24) is (-1 + 24) % 24 = 23, where a bare % would leave -1.
int wrapped(int value, int count)
{
    return ((value % count) + count) % count;
}

} // namespace

TDateTimePickerForm::TDateTimePickerForm(QuestionService& questions, QWidget* parent)
    : QDialog(parent), m_questions(questions)
{
    setObjectName(QStringLiteral("DateTimePickerForm"));
    setWindowTitle(QStringLiteral("Термін виконання"));
    setModal(true);
    resize(DesignedSize);
    m_chrome = new TWindowChrome(this, {WindowMove::System, WindowSnap::Windows, false});
    m_chrome->layout();

    // Every row is measured from just below the title strip: captions at top + 24, boxes and
    // buttons at top + 42.
    const int top = TitleStripHeight + 6;
    auto* prompt = new QLabel(QStringLiteral("Виберіть дату та час:"), this);
    prompt->setObjectName(QStringLiteral("PromptLabel"));
    prompt->setGeometry(10, top, 212, 18);
    auto* dateCaption = new QLabel(QStringLiteral("Дата"), this);
    dateCaption->setObjectName(QStringLiteral("DateLabel"));
    dateCaption->setGeometry(10, top + 24, 90, 16);
    auto* timeCaption = new QLabel(QStringLiteral("Час"), this);
    timeCaption->setObjectName(QStringLiteral("TimeLabel"));
    timeCaption->setGeometry(130, top + 24, 90, 16);
    for (QLabel* label : {prompt, dateCaption, timeCaption}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, skin::TitleText);
        label->setPalette(palette);
    }

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("DateBox"));
    m_date->setGeometry(10, top + 42, 86, 22);
    dateCaption->setBuddy(m_date);
    m_calendarButton = new QToolButton(this);
    m_calendarButton->setObjectName(QStringLiteral("CalendarButton"));
    m_calendarButton->setText(QStringLiteral("…"));
    m_calendarButton->setGeometry(98, top + 42, 22, 22);
    SetAccessibleCaption(m_calendarButton, u"Календар");

    m_hour = new QLineEdit(this);
    m_hour->setObjectName(QStringLiteral("HourBox"));
    m_hour->setGeometry(130, top + 42, 28, 22);
    // The validators bound typed input to 0-23 and 0-59; the step buttons already stay in range
    // because they wrap.
    m_hour->setValidator(new QIntValidator(0, 23, m_hour));
    SetAccessibleCaption(m_hour, u"Година", false);
    timeCaption->setBuddy(m_hour);
    m_minute = new QLineEdit(this);
    m_minute->setObjectName(QStringLiteral("MinuteBox"));
    m_minute->setGeometry(178, top + 42, 28, 22);
    m_minute->setValidator(new QIntValidator(0, 59, m_minute));
    SetAccessibleCaption(m_minute, u"Хвилина", false);

    // Each pair sits beside its box, the up arrow over the down arrow, 11 pixels each in one
    // 22-pixel column.
    QToolButton* hourUp = stepButton(QStringLiteral("HourUp"), u"Наступна година", true);
    QToolButton* hourDown = stepButton(QStringLiteral("HourDown"), u"Попередня година", false);
    QToolButton* minuteUp = stepButton(QStringLiteral("MinuteUp"), u"Наступна хвилина", true);
    QToolButton* minuteDown = stepButton(QStringLiteral("MinuteDown"), u"Попередня хвилина", false);
    hourUp->setGeometry(159, top + 42, 16, 11);
    hourDown->setGeometry(159, top + 53, 16, 11);
    minuteUp->setGeometry(207, top + 42, 16, 11);
    minuteDown->setGeometry(207, top + 53, 16, 11);
    // Steps act on whatever the box holds; text that is not a number reads as 0, so stepping it up
    // gives "01".
    connect(hourUp, &QToolButton::clicked, this, [this] { stepHour(1); });
    connect(hourDown, &QToolButton::clicked, this, [this] { stepHour(-1); });
    connect(minuteUp, &QToolButton::clicked, this, [this] { stepMinute(1); });
    connect(minuteDown, &QToolButton::clicked, this, [this] { stepMinute(-1); });

    QList<QWidget*> places;
    // Placeholders are made in the order Ок, Скасувати, and the first two skinned buttons returned
    // are taken as Ок and Скасувати in that same order.
    for (const QStringView caption : {QStringView(u"Ок"), QStringView(u"Скасувати")}) {
        QWidget* place = SkinButtonPlaceholder(this, caption.toString());
        place->resize(96, 24);
        places << place;
    }
    // At 96 pixels wide the buttons span x 14-109 and 122-217 inside the 232-pixel window.
    places[0]->move(14, DesignedSize.height() - 34);
    places[1]->move(122, DesignedSize.height() - 34);
    QList<TSkinButton*> buttons;
    CreateSkinButtons(places, 0, SkinCaptionStyle, CommandButtonColors,
                      &skin::CommandButtonImages(), buttons);
    m_okButton = buttons[0];
    m_cancelButton = buttons[1];
    // Ок goes through ok(), which may keep the dialog open; Скасувати rejects directly and leaves
    // m_answer as AskDeadline cleared it.
    connect(m_okButton, &TSkinButton::clicked, this, &TDateTimePickerForm::ok);
    connect(m_cancelButton, &TSkinButton::clicked, this, &QDialog::reject);

    m_calendar = new TDateForm(this);
    connect(m_calendarButton, &QToolButton::clicked, this, &TDateTimePickerForm::showCalendar);

    // Keyboard: date, calendar, hour, its steps, minute, its steps, "Ок", "Скасувати".
    QWidget* order[] = {m_date,
                        m_calendarButton,
                        m_hour,
                        hourUp,
                        hourDown,
                        m_minute,
                        minuteUp,
                        minuteDown,
                        m_okButton->panel(),
                        m_cancelButton->panel()};
    // Links each widget to the next: nine links for ten widgets, with the skinned buttons taking
    // part through their panels.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    TextRegistration()
        .windowTitle(this)
        .labels({prompt, dateCaption, timeCaption})
        .skinnedButton(m_okButton)
        .skinnedButton(m_cancelButton);
    RegisterProgramWindow(this);
}

// Auto-repeat makes a held button emit clicked again and again, so holding it runs the hour or
// minute on, wrapping at the ends.
QToolButton* TDateTimePickerForm::stepButton(const QString& name, QStringView purpose, bool up)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    button->setAutoRepeat(true);
    SetAccessibleCaption(button, purpose);
    return button;
}

// The date is written in the DatesLocale short format, the same locale ok() parses it with; hour
// and minute get two digits.
void TDateTimePickerForm::propose()
{
    const DeadlineProposal proposal = ProposedDeadline(now());
    m_date->setText(DatesLocale().toString(proposal.date, QLocale::ShortFormat));
    m_hour->setText(twoDigits(proposal.hour));
    m_minute->setText(twoDigits(proposal.minute));
}

// m_answer is cleared before exec(), so an earlier answer is not returned after a cancel; exec()
// blocks until the dialog is accepted or rejected.
std::optional<QDateTime> TDateTimePickerForm::AskDeadline()
{
    propose();
    m_answer.reset();
    m_date->setFocus();
    exec();
    return m_answer;
}

// Stepping 23 up gives wrapped(24, 24) = 0, shown as "00", and stepping "00" down gives "23"; the
// minute wraps the same way at 60.
void TDateTimePickerForm::stepHour(int step)
{
    m_hour->setText(twoDigits(wrapped(m_hour->text().toInt() + step, 24)));
}

void TDateTimePickerForm::stepMinute(int step)
{
    m_minute->setText(twoDigits(wrapped(m_minute->text().toInt() + step, 60)));
}

void TDateTimePickerForm::showCalendar()
{
    m_calendar->setTarget(m_date);
    m_calendar->PlaceUnder(m_calendarButton);
    m_calendar->ShowCalendar();
}

// A ConversionError from either parse is shown as an error and focus returns to the date box; the
// dialog stays open with m_answer untouched.
void TDateTimePickerForm::ok()
{
    QDate date;
    QTime time;
    try {
        date = parseDateText(m_date->text(), DatesLocale());
        // The hour goes in as a plain number and the minute as two digits: hour box "7" and minute
        // box "5" give "7:05:00", and an empty box reads as 0.
        time = parseTimeText(QStringLiteral("%1:%2:00")
                                 .arg(m_hour->text().toInt())
                                 .arg(twoDigits(m_minute->text().toInt())));
    } catch (const ConversionError& error) {
        m_questions.ask(error.message(), MessageKind::Error, OkButton);
        m_date->setFocus();
        return;
    }
    const QDateTime deadline(date, time);
    // A refused deadline is warned about and the dialog rejects, so AskDeadline returns nothing,
    // just as it does after a cancel.
    if (!IsDeadlineAcceptable(deadline, now())) {
        m_questions.ask(Locales().TranslateMessage(messages::DeadlineInPast), MessageKind::Warning,
                        OkButton);
        m_answer.reset();
        reject();
        return;
    }
    // m_answer gets a value only here, just before accept() ends exec().
    m_answer = deadline;
    accept();
}

} // namespace mendora
