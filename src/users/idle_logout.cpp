#include "users/idle_logout.h"

#include "locale/locales.h"
#include "locale/program_messages.h"

namespace mendora {

QString TIdleLogout::EntryCaption(int index)
{
    return Locales()
        .TranslateMessage(messages::MinutesCount)
        .arg(Minutes.at(static_cast<std::size_t>(index)));
}

TIdleLogout::TIdleLogout(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // Minutes long: a coarse timer would round the count to whole seconds.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TIdleLogout::timedOut);
}

void TIdleLogout::setEnabled(bool enabled)
{
    m_enabled = enabled;
    updateInterval();
}

void TIdleLogout::chooseIndex(int index)
{
    m_index = index >= 0 && index < static_cast<int>(Minutes.size()) ? index : 0;
    updateInterval();
}

void TIdleLogout::updateInterval()
{
    m_interval = m_enabled ? Minutes.at(static_cast<std::size_t>(m_index)) * 60000 : 0;
}

void TIdleLogout::arm()
{
    m_timer.stop();
    if (m_interval >= 1)
        m_timer.start(m_interval);
}

void TIdleLogout::disarm()
{
    m_timer.stop();
}

void TIdleLogout::activity()
{
    // Only an armed timer restarts: activity while nobody is logged in must not start one.
    if (m_timer.isActive() && m_interval >= 1)
        m_timer.start(m_interval);
}

} // namespace mendora
