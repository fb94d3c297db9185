/*
 * Shows the progress of the mass SMS sender in seven labels and a cancel button. bind() wires the
 * sender's signals to them. A queued message shows the strip and colours the four run labels, and
 * the balance signals fill the three balance labels before and after each message. The sender's
 * timer signal starts or stops a one-second clock whose tick shows the time since the batch start.
 * Cancelling clears the run labels and finishing gives them the finished colour, while the
 * balances stay. bind() must come before any sender signal, because messageQueued reads m_sender
 * without a check.
 */
#include "sms/widgets/sms_status_strip.h"

#include "locale/text_registration.h"
#include "sms/mass_sms.h"
#include "ui/accessibility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QToolButton>

namespace mendora {

namespace {
const QColor Running(0x82, 0xA8, 0xF7);
const QColor Finished(0x49, 0x4C, 0x4D);

// Makes one named label at least 48 pixels wide; only a non-empty hint is passed on as its
// accessible caption.
QLabel* field(QWidget* parent, const char* name, QStringView hint)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(48);
    if (!hint.isEmpty())
        SetAccessibleCaption(label, hint);
    return label;
}
} // namespace

TSmsStatusStrip::TSmsStatusStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SmsStatusStrip"));
    m_time = field(this, "SmsTime", u"Час відправки");
    m_percent = field(this, "SmsPercent", u"Виконано");
    m_count = field(this, "SmsCount", u"Повідомлень у відправці");
    m_phone = field(this, "SmsPhone", u"Номер");
    m_balance = field(this, "SmsBalance", u"Поточний баланс");
    m_available = field(this, "SmsAvailable", u"Доступно для розсилок");
    m_reserved = field(this, "SmsReserved", u"Зарезервовано");
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("SmsCancelButton"));
    m_cancel->setText(QStringLiteral("×"));
    SetAccessibleCaption(m_cancel, u"Перервати відправку");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    for (QLabel* label : {m_time, m_percent, m_count, m_phone, m_balance, m_available, m_reserved})
        layout->addWidget(label);
    layout->addWidget(m_cancel);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TSmsStatusStrip::tick);
    // Stays hidden until messageQueued shows it, so an idle sender leaves no empty strip.
    hide();
}

void TSmsStatusStrip::bind(TMassSmsKyivstar& sender)
{
    m_sender = &sender;
    connect(&sender, &TMassSmsKyivstar::messageQueued, this, &TSmsStatusStrip::messageQueued);
    connect(&sender, &TMassSmsKyivstar::balanceRead, this, [this](const TShortMessage& m) {
        showBalances(m.before.balance, m.before.available, m.before.reserved);
    });
    connect(&sender, &TMassSmsKyivstar::messageDone, this, [this](const TShortMessage& m) {
        m_count->setText(QString::number(m_sender->RunningCount()));
        showBalances(m.after.balance, m.after.available, m.after.reserved);
    });
    connect(&sender, &TMassSmsKyivstar::progress, this, [this](int percentage, int) {
        m_percent->setText(QString::number(percentage) + u'%');
    });
    // Ticking at once writes the current elapsed time instead of leaving the old text for the
    // first second.
    connect(&sender, &TMassSmsKyivstar::timer, this, [this](bool on) {
        if (on) {
            tick();
            m_clock->start();
        } else {
            m_clock->stop();
        }
    });
    connect(&sender, &TMassSmsKyivstar::allCancelled, this, [this] {
        for (QLabel* label : {m_time, m_percent, m_count, m_phone})
            label->clear();
    });
    connect(&sender, &TMassSmsKyivstar::allFinished, this, [this] { setRunningColour(false); });
    connect(m_cancel, &QToolButton::clicked, &sender, &TMassSmsKyivstar::Cancel);
}

// With nothing running, the time resets to 00:00:00 before the clock's first tick. The count shows
// one more than RunningCount(), so 2 running shows 3.
void TSmsStatusStrip::messageQueued(const TShortMessage& message)
{
    if (m_sender->RunningCount() == 0)
        m_time->setText(QStringLiteral("00:00:00"));
    m_count->setText(QString::number(m_sender->RunningCount() + 1));
    m_phone->setText(message.phoneNumber);
    setRunningColour(true);
    show();
}

void TSmsStatusStrip::showBalances(double balance, double available, double reserved)
{
    const QLocale locale;
    m_balance->setText(locale.toString(balance));
    m_available->setText(locale.toString(available));
    m_reserved->setText(locale.toString(reserved));
}

void TSmsStatusStrip::setRunningColour(bool running)
{
    for (QLabel* label : {m_time, m_percent, m_count, m_phone}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, running ? Running : Finished);
        label->setPalette(palette);
    }
}

// Elapsed whole seconds since the sender's batch start, never below 0; with no sender or no valid
// start it shows 00:00:00. 3725 seconds gives 01:02:05, and hours past 99 widen the field.
void TSmsStatusStrip::tick()
{
    const QDateTime start = m_sender ? m_sender->batchStart() : QDateTime();
    const qint64 seconds =
        start.isValid() ? qMax<qint64>(0, start.secsTo(QDateTime::currentDateTime())) : 0;
    m_time->setText(QStringLiteral("%1:%2:%3")
                        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

} // namespace mendora
