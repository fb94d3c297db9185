#pragma once

#include <array>
#include <QObject>
#include <QString>
#include <QTimer>

namespace mendora {

// Auto-logout: the idle time chosen in the login window, armed at login and disarmed at
// logout; any key or mouse activity while armed makes the full interval count again.
class TIdleLogout : public QObject
{
    Q_OBJECT

public:
    // The idle-time menu: the minutes of each entry, by index (LogoutTimeIndex).
    static constexpr std::array<int, 4> Minutes{5, 15, 30, 45};
    // The caption of an entry, "5 хв.".
    static QString EntryCaption(int index);

    explicit TIdleLogout(QObject* parent = nullptr);

    // The "Автовихід" tick box: on sets the interval from the chosen entry, off sets it to 0.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Chooses an entry of the idle-time menu; an index outside the list reads as 0.
    void chooseIndex(int index);
    int chosenIndex() const { return m_index; }
    // The idle interval in milliseconds; 0 when auto-logout is off.
    int idleInterval() const { return m_interval; }

    // At login: starts counting when the interval is at least 1 ms.
    void arm();
    // At logout.
    void disarm();
    bool isArmed() const { return m_timer.isActive(); }
    // Milliseconds until the logout; -1 when not armed.
    int remainingTime() const { return m_timer.remainingTime(); }
    // Key press, key release or mouse movement anywhere in the program.
    void activity();

    // Sets the interval directly (the setting's minutes are too long for some uses).
    void setIdleInterval(int milliseconds) { m_interval = milliseconds; }

Q_SIGNALS:
    // The interval passed without activity: Logout runs.
    void timedOut();

private:
    void updateInterval();

    QTimer m_timer;
    bool m_enabled = false;
    int m_index = 0;
    int m_interval = 0;
};

} // namespace mendora
